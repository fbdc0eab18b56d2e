/*
 * Finds the finished takes in a folder and words their size, length and date for display.
 * list_record_files() filters the folder's names, pairs each take with its MIDI file and reads
 * what it can from the WAV header; the text functions work on those values alone and share no
 * state with it.
 */
#include "scenes/recorder/record_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/audio/format/wav_file.h"
#include "platform/storage/folder_files.h"
#include "platform/storage/user_data_dir.h"
#include "scenes/global/global.h"

namespace tavrin::app {

bool is_listed_record_name(std::string_view name) {
  // A name that is nothing but the extension has no title to show, and dot files are hidden. The
  // loop's own mix is left out further down, though its name may otherwise fit.
  if (name.size() <= RECORD_EXTENSION.size() || name.front() == '.') return false;
  if (!name.ends_with(RECORD_EXTENSION)) return false;
  return name != RECORDED_LOOP_FILE;
}

std::filesystem::path midi_path_of(const std::filesystem::path& take) {
  std::filesystem::path midi = take;
  return midi.replace_extension(MIDI_EXTENSION);
}

std::optional<std::vector<RecordFile>> list_record_files(const std::filesystem::path& dir) {
  const storage::FolderFiles folder(dir);
  // No value means the folder could not be opened; a folder without takes gives an empty list
  // instead.
  if (!folder.is_open()) return std::nullopt;

  std::vector<RecordFile> files;
  const storage::UserDataDir data(dir);
  // One walk of the folder for the takes and their MIDI files; the names come sorted.
  const std::vector<std::string> names = folder.list("");
  std::string midi;
  for (const std::string& name : names) {
    if (!is_listed_record_name(name)) continue;
    RecordFile f;
    f.path = data.file(name);
    f.file_name = name.substr(0, name.size() - RECORD_EXTENSION.size());
    midi = f.file_name;
    midi += MIDI_EXTENSION;
    // The binary search relies on the sorted order of the whole list, which also holds the names
    // skipped above.
    f.has_midi = std::binary_search(names.begin(), names.end(), midi);
    // The descriptor belongs to this loop and has to be closed on the open path, whether or not
    // the header could be read.
    const storage::FolderFiles::Opened file = folder.open(name);
    if (file.fd >= 0) {
      f.file_size = file.size;
      f.modified = file.modified;
      // A WAV of any format shows its length, even one the player refuses (said when chosen).
      if (auto format = audio::read_wav_format(file.fd, nullptr)) f.file_length = format->seconds();
      ::close(file.fd);
    } else {
      // A take that cannot be opened is still listed, with size and time asked from the folder and
      // no length.
      f.file_size = folder.size_of(name).value_or(0);
      f.modified = folder.modified_of(name);
    }
    files.push_back(std::move(f));
  }
  return files;
}

std::string file_size_converter(uint64_t bytes) {
  struct Unit {
    uint64_t size;
    const char* name;
  };
  static constexpr Unit UNITS[] = {
      {uint64_t{1} << 30, "gb"}, {uint64_t{1} << 20, "mb"}, {uint64_t{1} << 10, "kb"}, {1, "b"}};
  if (bytes == 0) return "0b";
  // Largest unit first, so the first one that fits is used: 1536 bytes pass over gb and mb and
  // become 1.5kb.
  for (const Unit& u : UNITS) {
    if (bytes < u.size) continue;
    // Hundredths in whole numbers, so a half rounds up exactly: 1048575 bytes give 1024kb.
    const uint64_t whole = bytes / u.size;
    const uint64_t rest = bytes % u.size;
    uint64_t hundredths = whole * 100 + (rest * 100 + u.size / 2) / u.size;
    if (u.size == 1) hundredths = whole * 100;
    std::string text = std::to_string(hundredths / 100);
    const uint64_t frac = hundredths % 100;
    if (frac != 0) {
      text += '.';
      // Both digits are placed by hand, so 5 hundredths become ".05", while 50 become ".5" without
      // the closing zero.
      text += char('0' + frac / 10);
      if (frac % 10 != 0) text += char('0' + frac % 10);
    }
    return text + u.name;
  }
  return "0b";
}

std::string record_length_text(const std::optional<double>& seconds) {
  return seconds ? Global::sec_to_min(*seconds) : "--:--";
}

std::string record_date_text(const std::optional<int64_t>& seconds) {
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!seconds) return "";
  const std::time_t t = std::time_t(*seconds);
  std::tm local{};
  // Uses the device's time zone, so the same take can show another hour after the zone changes.
  if (!::localtime_r(&t, &local)) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%d %s %d %02d:%02d", local.tm_mday, MONTHS[local.tm_mon],
                local.tm_year + 1900, local.tm_hour, local.tm_min);
  return text;
}

}  // namespace tavrin::app
