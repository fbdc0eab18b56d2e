#pragma once

// A stored preset as text for people (one line per effect) and how it is handed on: to the
// clipboard, and through the messaging app's send link where the system can open it.

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace tavrin::app {

// One line per group in stored order: "Effect":{"key":value, ...} with the keys in ascending
// code-point order and each value as number text (null when not finite), each line ending in a
// line feed. Names are JSON strings, so each line in braces reads back as a JSON object.
std::string preset_data_to_string(const Value& preset);

// The messaging app's send link carrying `text` in its query, percent-encoded.
std::string preset_send_link(std::string_view text);

inline constexpr std::string_view PRESET_TEXT_COPIED =
    "The preset text is copied to the clipboard.";
// Said once the system's handler for the link has answered.
inline constexpr std::string_view PRESET_TEXT_SENT =
    "The preset text is copied to the clipboard and handed to WhatsApp.";
inline constexpr std::string_view PRESET_TEXT_OPENED = "The preset text is handed to WhatsApp.";
inline constexpr std::string_view PRESET_TEXT_NOT_SHARED = "The preset text could not be shared.";

// Puts the text on the clipboard, opens the send link where the system has a handler for it,
// and shows a notice of what was done once the handler has answered.
void share_preset_text(std::string_view text);

}  // namespace tavrin::app
