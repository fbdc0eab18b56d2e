#pragma once

// Preset files as `tavrin --apply-preset --preset-file` reads them: the JSON text of one object
// from effect name to its parameters.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace tavrin::app {

// The preset a file holds; nullopt with a reason that names the file (what could not be read,
// the JSON error and where, or that it is not an object). A file that is not regular or is
// larger than storage::PRESET_FILE_MAX_BYTES is refused without waiting on it.
std::optional<Value> read_preset_file(const std::filesystem::path& path, std::string* error);

// The same for text already read, the reason headed by `name`.
std::optional<Value> parse_preset_text(std::string_view text, const std::string& name,
                                       std::string* error);

}  // namespace tavrin::app
