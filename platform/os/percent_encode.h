#pragma once

#include <string>
#include <string_view>

namespace tavrin::os {

// Every byte of `text` outside the unreserved characters of an address (letters, digits,
// "-._~") and outside `also_plain` as "%XX" (upper-case hex); UTF-8 goes byte by byte.
std::string percent_encode(std::string_view text, std::string_view also_plain = {});

}  // namespace tavrin::os
