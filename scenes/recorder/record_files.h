#pragma once

// The takes of the user-data directory as the recordings list shows them: which files are
// listed, their length read from the WAV headers alone, when they were written, whether their
// MIDI file is beside them, and the texts for length, size and date.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::app {

// The looper's own file: kept in the same directory, never listed.
inline constexpr std::string_view RECORDED_LOOP_FILE = "recorded_loop_sound.wav";
inline constexpr std::string_view RECORD_EXTENSION = ".wav";
// A take's notes, NAME.mid beside NAME.wav: renamed, deleted and shared with it.
inline constexpr std::string_view MIDI_EXTENSION = ".mid";

struct RecordFile {
  std::filesystem::path path;
  std::string file_name;              // the file name less its ".wav"
  std::optional<double> file_length;  // seconds; none when the file is not a WAV (of any format)
  uint64_t file_size = 0;             // bytes
  std::optional<int64_t> modified;    // its last write, seconds since 1970; none when unknown
  bool has_midi = false;              // NAME.mid lies beside it
};

// NAME.mid beside the take NAME.wav.
std::filesystem::path midi_path_of(const std::filesystem::path& take);

// A file name the list shows: ending exactly in ".wav" (not ".WAV"), not hidden, not the loop.
bool is_listed_record_name(std::string_view name);

// Main thread. The listed takes, by name; none when the directory cannot be opened.
std::optional<std::vector<RecordFile>> list_record_files(const std::filesystem::path& dir);

// The size as the list writes it: bytes, kb, mb or gb, rounded to the nearest hundredth (halves
// up) without trailing zeros; "0b" for nothing.
std::string file_size_converter(uint64_t bytes);
// The length as the list writes it: minutes and seconds, or "--:--" for a file that cannot be
// read as a WAV.
std::string record_length_text(const std::optional<double>& seconds);
// When the take was written, in local time: "4 Jan 2027 14:05"; "" when unknown.
std::string record_date_text(const std::optional<int64_t>& seconds);

}  // namespace tavrin::app
