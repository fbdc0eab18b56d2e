#pragma once

// What a typed record name may be: a plain file name of the user-data directory, used exactly as
// typed (spaces and case kept).

#include <optional>
#include <string>
#include <string_view>

namespace tavrin::app {

inline constexpr const char* NOTICE_EMPTY_NAME = "Please insert record name.";
inline constexpr const char* NOTICE_NAME_SEPARATOR = "A record name cannot contain / or \\.";
inline constexpr const char* NOTICE_NAME_CONTROL =
    "A record name cannot contain control characters.";
inline constexpr const char* NOTICE_NAME_TOO_LONG = "The record name is too long.";
inline constexpr const char* NOTICE_NAME_DOT = "A record name cannot start with a dot.";

// The notice that refuses `name` (its file name being name + `extension`), or nullopt when it
// can be used.
std::optional<std::string> refuse_record_name(std::string_view name, std::string_view extension);

}  // namespace tavrin::app
