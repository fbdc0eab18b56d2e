/*
 * Turns a Value tree into a byte string and back. encode walks the tree depth first, so a
 * container's children follow its count directly and no offsets are stored. Decoder reads in the
 * same order through one cursor and checks each text length or element count against the bytes
 * left before using it. Both halves share the tags and payload forms, so a change to one needs the
 * matching change in the other.
 */
#include "platform/core/value_codec.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tavrin {

namespace {

// Layout: one version byte, then the value. Each value is a tag byte and its payload; lengths and
// counts are unsigned LEB128, integers zig-zag LEB128, reals 8 bytes little-endian IEEE 754.
constexpr uint8_t CODEC_VERSION = 1;

enum Tag : uint8_t {
  TAG_NULL = 0,
  TAG_FALSE = 1,
  TAG_TRUE = 2,
  TAG_INT = 3,
  TAG_REAL = 4,
  TAG_TEXT = 5,
  TAG_VEC2 = 6,
  TAG_LIST = 7,
  TAG_DICT = 8,
};

// Writes seven bits per byte, lowest group first, with the high bit saying that more follow: 300
// becomes 0xAC 0x02. Zero still takes one byte.
void put_varint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

void put_real(std::string& out, double d) {
  // The bit pattern is stored, not printed digits, so negative zero and infinities come back
  // exactly. Shifting out the low byte gives the same order whatever the machine's own byte order.
  uint64_t bits = std::bit_cast<uint64_t>(d);
  for (int i = 0; i < 8; ++i) {
    out += static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
}

void put_text(std::string& out, std::string_view s) {
  put_varint(out, s.size());
  out.append(s);
}

void encode(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      out += static_cast<char>(TAG_NULL);
      break;
    case Value::Type::Bool:
      out += static_cast<char>(v.as_bool() ? TAG_TRUE : TAG_FALSE);
      break;
    case Value::Type::Int: {
      out += static_cast<char>(TAG_INT);
      const int64_t i = v.as_int();
      // Zig-zag moves the sign to the lowest bit so that small negatives stay short: 0, -1, 1, -2
      // become 0, 1, 2, 3. The left shift is unsigned because the top bit may drop out; i >> 63 is
      // all ones for a negative number.
      put_varint(out, (static_cast<uint64_t>(i) << 1) ^ static_cast<uint64_t>(i >> 63));
      break;
    }
    case Value::Type::Real:
      out += static_cast<char>(TAG_REAL);
      put_real(out, v.as_number());
      break;
    case Value::Type::Text:
      out += static_cast<char>(TAG_TEXT);
      put_text(out, v.as_text());
      break;
    case Value::Type::Vec2:
      out += static_cast<char>(TAG_VEC2);
      put_real(out, v.as_vec2().x);
      put_real(out, v.as_vec2().y);
      break;
    case Value::Type::List:
      out += static_cast<char>(TAG_LIST);
      put_varint(out, v.as_list().size());
      for (const Value& item : v.as_list()) encode(out, item);
      break;
    case Value::Type::Dict:
      out += static_cast<char>(TAG_DICT);
      put_varint(out, v.as_dict().size());
      for (const auto& [key, item] : v.as_dict()) {
        put_text(out, key);
        encode(out, item);
      }
      break;
  }
}

// Good for one run: nothing resets the cursor, the key count or the error. pos_ never passes the
// end of s_, so the s_.size() - pos_ checks below cannot wrap around. s_ is a view, so the bytes
// must outlive the decoder.
class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : s_(bytes) {}

  std::optional<Value> run(std::string* error) {
    std::optional<Value> v;
    uint8_t version = 0;
    if (!get_byte(version)) {
      fail("empty");
    } else if (version != CODEC_VERSION) {
      fail("unknown value format version " + std::to_string(version));
    } else {
      v = decode(0);
      if (v && pos_ != s_.size()) {
        fail("trailing bytes after the value");
        v.reset();
      }
    }
    // The caller's string is written on failure and left as it was on success.
    if (!v && error) *error = error_;
    return v;
  }

 private:
  std::optional<Value> decode(int depth) {
    // The outermost value has depth 0, so one at exactly VALUE_CODEC_MAX_DEPTH is still accepted.
    // The limit bounds the recursion, and with it the call stack.
    if (depth > VALUE_CODEC_MAX_DEPTH) return fail("nesting too deep");
    uint8_t tag = 0;
    if (!get_byte(tag)) return fail("truncated");
    switch (tag) {
      case TAG_NULL:
        return Value();
      case TAG_FALSE:
        return Value(false);
      case TAG_TRUE:
        return Value(true);
      case TAG_INT: {
        uint64_t z = 0;
        if (!get_varint(z)) return std::nullopt;
        // Undoes the zig-zag: the low bit becomes a mask of all zeros or all ones, so z = 3 gives
        // 1 ^ -1 = -2.
        const int64_t i = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        return Value(static_cast<long long>(i));
      }
      case TAG_REAL: {
        double d = 0.0;
        if (!get_real(d)) return std::nullopt;
        return Value(d);
      }
      case TAG_TEXT: {
        std::string text;
        if (!get_text(text)) return std::nullopt;
        return Value(std::move(text));
      }
      case TAG_VEC2: {
        double x = 0.0, y = 0.0;
        if (!get_real(x) || !get_real(y)) return std::nullopt;
        return Value(Vec2(x, y));
      }
      case TAG_LIST: {
        uint64_t n = 0;
        if (!get_count(n)) return std::nullopt;
        List list;
        list.reserve(n);
        for (uint64_t k = 0; k < n; ++k) {
          std::optional<Value> item = decode(depth + 1);
          if (!item) return std::nullopt;
          list.push_back(std::move(*item));
        }
        return Value(std::move(list));
      }
      case TAG_DICT: {
        uint64_t n = 0;
        if (!get_count(n)) return std::nullopt;
        Dict dict;
        // Comparing n with the allowance still left, instead of adding it to keys_ first, cannot
        // overflow. The whole count is charged before any entry is read.
        if (n > PARSED_MAX_KEYS - keys_)
          return fail("more than " + std::to_string(PARSED_MAX_KEYS) + " keys");
        keys_ += n;
        for (uint64_t k = 0; k < n; ++k) {
          std::string key;
          if (!get_text(key)) return std::nullopt;
          std::optional<Value> item = decode(depth + 1);
          if (!item) return std::nullopt;
          // A repeat fails the whole decode instead of letting one of the entries win.
          if (dict.contains(key)) return fail("repeated key");
          dict.set(key, std::move(*item));
        }
        return Value(std::move(dict));
      }
      default:
        return fail("unknown tag " + std::to_string(tag));
    }
  }

  // Sets no message at the end of the data, so the caller chooses it: run reports "empty", the
  // others "truncated".
  bool get_byte(uint8_t& b) {
    if (pos_ >= s_.size()) return false;
    b = static_cast<uint8_t>(s_[pos_++]);
    return true;
  }

  bool get_varint(uint64_t& v) {
    v = 0;
    // Ten groups of seven bits cover 64; a tenth byte that still announces another is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!get_byte(b)) return fail_bool("truncated");
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return fail_bool("malformed length");
  }

  // Every element takes at least one byte, so a count beyond the bytes left is damage; checking it
  // first keeps a damaged count from reserving huge memory.
  bool get_count(uint64_t& n) {
    if (!get_varint(n)) return false;
    if (n > s_.size() - pos_) return fail_bool("count larger than the data");
    return true;
  }

  bool get_real(double& d) {
    if (s_.size() - pos_ < 8) return fail_bool("truncated");
    uint64_t bits = 0;
    // Goes from the last byte down so that the first one ends up lowest, the reverse of put_real.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(s_[pos_ + i]);
    pos_ += 8;
    d = std::bit_cast<double>(bits);
    return true;
  }

  bool get_text(std::string& text) {
    uint64_t n = 0;
    if (!get_varint(n)) return false;
    if (n > s_.size() - pos_) return fail_bool("truncated");
    text.assign(s_.substr(pos_, n));
    pos_ += n;
    return true;
  }

  std::nullopt_t fail(const std::string& message) {
    // The first message is kept. The position is where reading stopped, so a wrong version byte,
    // already consumed, is reported at byte 1.
    if (error_.empty()) error_ = message + " at byte " + std::to_string(pos_);
    return std::nullopt;
  }
  bool fail_bool(const std::string& message) {
    fail(message);
    return false;
  }

  std::string_view s_;
  size_t pos_ = 0;
  // Keys announced so far by every dict in the tree, nested ones included, not per dict.
  uint64_t keys_ = 0;
  std::string error_;
};

}  // namespace

std::string encode_value(const Value& value) {
  std::string out;
  out += static_cast<char>(CODEC_VERSION);
  encode(out, value);
  return out;
}

std::optional<Value> decode_value(std::string_view bytes, std::string* error) {
  return Decoder(bytes).run(error);
}

}  // namespace tavrin
