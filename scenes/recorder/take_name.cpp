#include "scenes/recorder/take_name.h"

#include "scenes/widgets/typed_name.h"

namespace tavrin::app {

namespace {

// The longest file name the file systems we run on accept, in bytes.
constexpr size_t MAX_FILE_NAME_BYTES = 255;

bool has_control_character(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F, encoded C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < s.size()) {
      const auto next = static_cast<unsigned char>(s[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> refuse_record_name(std::string_view name, std::string_view extension) {
  // Spaces alone would make a take named ".wav" or "   .wav", listed as a blank line.
  if (blank_name(name)) return NOTICE_EMPTY_NAME;
  if (name.find_first_of("/\\") != std::string_view::npos) return NOTICE_NAME_SEPARATOR;
  if (has_control_character(name)) return NOTICE_NAME_CONTROL;
  // A hidden file would never show in the recordings list.
  if (name.front() == '.') return NOTICE_NAME_DOT;
  if (name.size() + extension.size() > MAX_FILE_NAME_BYTES) return NOTICE_NAME_TOO_LONG;
  return std::nullopt;
}

}  // namespace tavrin::app
