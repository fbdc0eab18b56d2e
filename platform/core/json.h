#pragma once

// JSON text for value trees: documents shown to people, preset files read from them.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace tavrin {

// Pretty-printed with a 2-space indent, keys in stored order. Integers have no decimal point;
// reals are written in their shortest round-trip form, always with a decimal point or exponent,
// so they read back as reals. A Vec2 is written as {"vec2": [x, y]}. Non-finite reals become null.
std::string to_json(const Value& value);

// The same values in a layout for long tables read by people: dictionaries less than
// broken_dict_depth deep and lists of dictionaries put one item on each line, everything else
// stays on one line ({"a": 1, "b": [2, 3]}), so each record of a table reads as one line.
struct JsonTableLayout {
  int broken_dict_depth = 2;
};
std::string to_json(const Value& value, const JsonTableLayout& layout);

// A text as a JSON string, quotes included: quotes, backslashes and control characters (NUL too)
// escaped, and a byte that is not UTF-8 written as the replacement character, so the result is
// valid UTF-8 whatever the text held.
std::string json_quoted(std::string_view text);

// Strict JSON (RFC 8259) with a nesting limit. Integers stay integers (one beyond 64 bits becomes
// a real), numbers with a fraction or exponent become reals, and an object holding only
// "vec2": [x, y] becomes a Vec2. A repeated key keeps its first position and its last value.
// On failure: nullopt, and error says what is wrong and where ("line 3, column 7: ...").
std::optional<Value> parse_json(std::string_view text, std::string* error = nullptr);

// Nesting deeper than this is refused, so hostile input cannot exhaust the stack; so is a text
// with more than PARSED_MAX_KEYS keys in all.
constexpr int JSON_MAX_DEPTH = PARSED_MAX_DEPTH;

}  // namespace tavrin
