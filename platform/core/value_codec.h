#pragma once

// A compact binary form of a value tree, for the save files. Every type survives the round trip
// as it was: an integer stays an integer and a real stays a real, key order is kept.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace tavrin {

std::string encode_value(const Value& value);

// nullopt with a reason when the bytes are not a value this codec wrote (unknown version or
// tag, truncated, trailing bytes, nesting past the limit, more than PARSED_MAX_KEYS keys).
std::optional<Value> decode_value(std::string_view bytes, std::string* error = nullptr);

constexpr int VALUE_CODEC_MAX_DEPTH = PARSED_MAX_DEPTH;

}  // namespace tavrin
