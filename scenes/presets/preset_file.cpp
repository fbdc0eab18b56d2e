/*
 * Turns preset JSON, from a file or from text in memory, into a Value whose top level is a
 * dictionary; both ways end in parse_preset_text.
 */
#include "scenes/presets/preset_file.h"

#include "platform/core/json.h"
#include "platform/storage/file_reader.h"

namespace tavrin::app {

// On failure the reason is written through error unchecked, so it must not be null; on success it
// is left untouched.
std::optional<Value> read_preset_file(const std::filesystem::path& path, std::string* error) {
  std::string read_error;
  const std::optional<std::string> text =
      storage::read_whole_file(path, storage::PRESET_FILE_MAX_BYTES, &read_error);
  if (!text) {
    *error = "cannot read " + path.string() + ": " + read_error;
    return std::nullopt;
  }
  return parse_preset_text(*text, path.string(), error);
}

std::optional<Value> parse_preset_text(std::string_view text, const std::string& name,
                                       std::string* error) {
  std::string parse_error;
  std::optional<Value> preset = parse_json(text, &parse_error);
  if (!preset) {
    *error = name + ": " + parse_error;
    return std::nullopt;
  }
  // A list or a bare number is valid JSON too.
  if (!preset->is_dict()) {
    *error = name + ": a preset is a JSON object from effect name to its parameters";
    return std::nullopt;
  }
  return preset;
}

}  // namespace tavrin::app
