#pragma once

#include <filesystem>
#include <string>

namespace tavrin::test {

struct Ran {
  int status = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

// Runs the built tavrin with the arguments (each quoted for the shell), in `dir`, with extra
// environment assignments ("NAME=value ...") and an optional wrapper command in front.
Ran run_tavrin(const std::string& args, const std::filesystem::path& dir,
               const std::string& env = {}, const std::string& wrapper = {});

std::string quoted(const std::string& s);
std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

}  // namespace tavrin::test
