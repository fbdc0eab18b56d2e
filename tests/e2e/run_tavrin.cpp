/*
 * Runs the program through the shell for the end-to-end tests, catching its output in two
 * temporary files that are read back and removed.
 */
#include "tests/e2e/run_tavrin.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tavrin::test {

std::string quoted(const std::string& s) {
  std::string q = "'";
  // A quote inside closes the string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

Ran run_tavrin(const std::string& args, const std::filesystem::path& dir, const std::string& env,
               const std::string& wrapper) {
  auto out = dir / ".stdout", err = dir / ".stderr";
  // Only paths are quoted; env, wrapper and args are left for the shell to split and expand.
  std::string cmd = "cd " + quoted(dir.string()) + " && env " + env + " " + wrapper + " " +
                    quoted(TAVRIN_EXE) + " " + args + " >" + quoted(out.string()) + " 2>" +
                    quoted(err.string());
  int raw = std::system(cmd.c_str());
  Ran r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace tavrin::test
