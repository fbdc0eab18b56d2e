#pragma once

// Giving a saved take another name: the same names a new take may have, never over a file that
// is there, and its MIDI file (NAME.mid beside NAME.wav) renamed with it.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin::app {

inline constexpr const char* NOTICE_RENAME_FAILED = "The take could not be renamed";

struct RenamedTake {
  bool ok = false;
  std::filesystem::path path;  // the take's path now (its old one when nothing moved)
  std::string notice;          // what the user is told; empty when all went as asked
};

// Main thread. Renames the take at `take` to `name` + ".wav" in its folder, with its MIDI file.
// Refused, with the notice a new take's name gets, for a name a take may not have or one that a
// take, a MIDI file or the loop already has; the same name changes nothing.
RenamedTake rename_take(const std::filesystem::path& take, std::string_view name);

}  // namespace tavrin::app
