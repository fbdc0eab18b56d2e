/*
 * Copies plain bytes through and writes each other byte as a percent sign and two hex digits, so a
 * space (0x20) becomes %20.
 */
#include "platform/os/percent_encode.h"

namespace tavrin::os {

std::string percent_encode(std::string_view text, std::string_view also_plain) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so bytes from 0x80 up still give table indexes of 0..15.
  for (unsigned char ch : text) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                       (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '_' ||
                       ch == '~' ||
                       (ch != 0 && also_plain.find(char(ch)) != std::string_view::npos);
    if (plain) {
      out += char(ch);
    } else {
      out += '%';
      out += HEX[ch >> 4];
      out += HEX[ch & 15];
    }
  }
  return out;
}

}  // namespace tavrin::os
