/*
 * Turns value trees into JSON text and JSON text into value trees. Writing is one recursive
 * function that appends to a single string, led by a depth for the indent and an optional table
 * layout that decides which containers break over lines. Reading is a recursive descent with one
 * shared position: each parsing method starts on the first character of its item and stops just
 * past it, and the first failure is recorded with its place and passed up as an empty result. Both
 * directions share one UTF-8 check, but the writer replaces a broken byte where the reader refuses
 * the text.
 */
#include "platform/core/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/read_real.h"

namespace tavrin {

namespace {

// ---- writing ----

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
size_t utf8_sequence_length(std::string_view s, size_t i) {
  // Where char is signed, a byte such as 0xC3 would be negative and the comparisons below would go
  // wrong without the cast.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    // 0x80 to 0xBF can only continue a sequence, and 0xF8 and up start nothing in UTF-8.
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 =
    // 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it fails as overlong.
  if (cp < MIN_FOR_LENGTH[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void write_string(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t n = utf8_sequence_length(s, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";  // a broken byte shows as the replacement character
        // Only one byte is skipped, so a good character right after a broken byte survives.
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // JSON would allow 0x7F as it is; here it is escaped like the other control characters.
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace

std::string json_quoted(std::string_view text) {
  std::string out;
  write_string(out, text);
  return out;
}

namespace {

void write_real(std::string& out, double d) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d);
  // to_chars writes no terminating NUL, so the length comes from the pointer it returns.
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  out.append(text);
  // 1.0 comes out of to_chars as 1, which the reader would take for an integer; 1e+100 already
  // shows that it is a real.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void write_indent(std::string& out, int depth) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
}

// Whether a container goes one item to a line: always in the plain layout; in a table layout only
// dictionaries above its depth and lists of dictionaries.
bool breaks_lines(const Value& v, int depth, const JsonTableLayout* table) {
  if (!table) return true;
  // The first item alone decides for the whole list.
  if (v.is_list()) return !v.as_list().empty() && v.as_list().front().is_dict();
  // A Vec2 gets here too, as it is written as an object. With broken_dict_depth 2, dictionaries at
  // depth 0 and 1 break and a record at depth 2 stays on one line.
  return depth < table->broken_dict_depth;
}

// Appends v at the end of out. depth is the nesting of v itself: its items are indented for depth
// + 1 and its closing bracket for depth, while the indent before v is left to the caller.
void write_value(std::string& out, const Value& v, int depth, const JsonTableLayout* table) {
  switch (v.type()) {
    case Value::Type::Null:
      out += "null";
      break;
    case Value::Type::Bool:
      out += v.as_bool() ? "true" : "false";
      break;
    case Value::Type::Int:
      out += std::to_string(v.as_int());
      break;
    case Value::Type::Real:
      write_real(out, v.as_number());
      break;
    case Value::Type::Text:
      write_string(out, v.as_text());
      break;
    case Value::Type::Vec2: {
      const Vec2 p = v.as_vec2();
      const bool broken = breaks_lines(v, depth, table);
      out += broken ? "{\n" : "{";
      if (broken) write_indent(out, depth + 1);
      // Only the outer braces follow the layout; the two coordinates share a line in both.
      out += "\"vec2\": [";
      write_real(out, p.x);
      out += ", ";
      write_real(out, p.y);
      out += broken ? "]\n" : "]";
      if (broken) write_indent(out, depth);
      out += '}';
      break;
    }
    case Value::Type::List: {
      const List& list = v.as_list();
      if (list.empty()) {
        out += "[]";
        break;
      }
      const bool broken = breaks_lines(v, depth, table);
      out += broken ? "[\n" : "[";
      for (size_t i = 0; i < list.size(); ++i) {
        if (broken) write_indent(out, depth + 1);
        write_value(out, list[i], depth + 1, table);
        // The separator goes between items only, since JSON allows no comma before the closing
        // bracket.
        if (i + 1 < list.size()) out += broken ? ",\n" : ", ";
      }
      if (broken) {
        out += '\n';
        write_indent(out, depth);
      }
      out += ']';
      break;
    }
    case Value::Type::Dict: {
      const Dict& dict = v.as_dict();
      if (dict.empty()) {
        out += "{}";
        break;
      }
      const bool broken = breaks_lines(v, depth, table);
      out += broken ? "{\n" : "{";
      size_t i = 0;
      for (const auto& [key, item] : dict) {
        if (broken) write_indent(out, depth + 1);
        write_string(out, key);
        out += ": ";
        write_value(out, item, depth + 1, table);
        if (++i < dict.size()) out += broken ? ",\n" : ", ";
      }
      if (broken) {
        out += '\n';
        write_indent(out, depth);
      }
      out += '}';
      break;
    }
  }
}

// ---- reading ----

class Parser {
 public:
  // Only a view is kept, so the text must outlive the parser; the parsed texts and keys are
  // copies.
  explicit Parser(std::string_view text) : s_(text) {}

  std::optional<Value> parse_document(std::string* error) {
    // A byte-order mark some editors put first is not part of the value.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    skip_space();
    // parse_value does not skip blanks itself, so its callers do it first.
    std::optional<Value> v = parse_value(0);
    if (v) {
      skip_space();
      // In 012 the number ends after the 0, and the leftover 12 is refused here.
      if (pos_ < s_.size()) {
        fail("unexpected text after the value");
        v.reset();
      }
    }
    if (!v && error) *error = error_;
    return v;
  }

 private:
  std::optional<Value> parse_value(int depth) {
    // The outermost value has depth 0, so a number inside 64 nested lists is at depth 64 and
    // passes; inside 65 it is refused.
    if (depth > JSON_MAX_DEPTH)
      return fail("nesting deeper than " + std::to_string(JSON_MAX_DEPTH));
    if (pos_ >= s_.size()) return fail("unexpected end of text, a value was expected");
    const char c = s_[pos_];
    switch (c) {
      case '{':
        return parse_object(depth);
      case '[':
        return parse_array(depth);
      case '"': {
        std::string text;
        if (!parse_string(text)) return std::nullopt;
        return Value(std::move(text));
      }
      case 't':
        return parse_word("true", Value(true));
      case 'f':
        return parse_word("false", Value(false));
      case 'n':
        return parse_word("null", Value());
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return parse_number();
        return fail(std::string("unexpected character ") + describe(c));
    }
  }

  // Compares only as many characters as word has: trueish passes as true, and the caller then
  // stops at the leftover ish.
  std::optional<Value> parse_word(std::string_view word, Value v) {
    if (s_.substr(pos_, word.size()) != word) return fail("unknown word, expected a value");
    pos_ += word.size();
    return v;
  }

  // Walks the JSON grammar first, to find where the number ends and whether it is a real, then
  // converts exactly that stretch. The conversion functions alone would accept more, such as inf
  // or a point without digits after it.
  std::optional<Value> parse_number() {
    const size_t start = pos_;
    bool is_real = false;
    if (peek() == '-') ++pos_;
    if (peek() == '0') {
      ++pos_;
    } else if (is_digit(peek())) {
      while (is_digit(peek())) ++pos_;
    } else {
      return fail("a digit was expected");
    }
    if (peek() == '.') {
      is_real = true;
      ++pos_;
      if (!is_digit(peek())) return fail("a digit was expected after the decimal point");
      while (is_digit(peek())) ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      is_real = true;
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!is_digit(peek())) return fail("a digit was expected in the exponent");
      while (is_digit(peek())) ++pos_;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + pos_;
    if (!is_real) {
      int64_t i = 0;
      const auto res = std::from_chars(first, last, i);
      // 9223372036854775807 still fits; one more is out of range and goes on to the real
      // conversion below.
      if (res.ec == std::errc() && res.ptr == last) return Value(static_cast<long long>(i));
      // Too large for 64 bits: kept as a real rather than refused.
    }
    double d = 0.0;
    const auto res = read_real(first, last, d);
    if (res.ptr != last || (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)) {
      // Going back makes the message point at the start of the number instead of its end.
      pos_ = start;
      return fail("malformed number");
    }
    if (res.ec == std::errc::result_out_of_range) {
      pos_ = start;
      return fail("number out of range");
    }
    return Value(d);
  }

  // Starts on the opening quote, appends the decoded text to out and stops past the closing quote.
  // After a failure out may hold part of the text, which the callers drop.
  bool parse_string(std::string& out) {
    ++pos_;  // opening quote
    while (true) {
      if (pos_ >= s_.size()) return fail_bool("unterminated text");
      const unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return fail_bool("control character inside text (escape it)");
      if (c == '\\') {
        if (!parse_escape(out)) return false;
        continue;
      }
      if (c >= 0x80) {
        const size_t n = utf8_sequence_length(s_, pos_);
        if (n == 0) return fail_bool("invalid UTF-8 inside text");
        out.append(s_.substr(pos_, n));
        pos_ += n;
        continue;
      }
      out += static_cast<char>(c);
      ++pos_;
    }
  }

  bool parse_escape(std::string& out) {
    // Remembers the backslash, so that an unknown escape or a broken surrogate pair is reported
    // there.
    const size_t start = pos_;
    ++pos_;
    if (pos_ >= s_.size()) return fail_bool("unterminated escape");
    const char e = s_[pos_++];
    switch (e) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        pos_ = start;
        return fail_bool("unknown escape");
    }
    // read_hex4 shifts its digits into cp, so it has to start at 0.
    uint32_t cp = 0;
    if (!read_hex4(cp)) return false;
    // A low surrogate is valid only after a high one, and the branch below consumes such a pair
    // together.
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      pos_ = start;
      return fail_bool("lone low surrogate in \\u escape");
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (s_.substr(pos_, 2) != "\\u") {
        pos_ = start;
        return fail_bool("high surrogate without its low half");
      }
      pos_ += 2;
      uint32_t low = 0;
      if (!read_hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) {
        pos_ = start;
        return fail_bool("high surrogate without its low half");
      }
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, cp);
    return true;
  }

  bool read_hex4(uint32_t& cp) {
    if (pos_ + 4 > s_.size()) return fail_bool("\\u needs four hex digits");
    for (int k = 0; k < 4; ++k) {
      const char h = s_[pos_++];
      cp <<= 4;
      if (h >= '0' && h <= '9') {
        cp |= static_cast<uint32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        cp |= static_cast<uint32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        cp |= static_cast<uint32_t>(h - 'A' + 10);
      } else {
        // Steps back onto the bad character so that the error column points at it.
        --pos_;
        return fail_bool("\\u needs four hex digits");
      }
    }
    return true;
  }

  // Encodes one code point in one to four bytes. parse_escape has already joined or refused
  // surrogates, and a joined pair is at most 0x10FFFF, so four bytes are enough. 0x20AC takes the
  // three-byte branch and becomes E2 82 AC.
  static void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::optional<Value> parse_array(int depth) {
    ++pos_;
    List list;
    skip_space();
    // The empty list is settled before the loop, so a ] after a comma stays an error: [1,] fails
    // in parse_value.
    if (peek() == ']') {
      ++pos_;
      return Value(std::move(list));
    }
    while (true) {
      skip_space();
      std::optional<Value> item = parse_value(depth + 1);
      if (!item) return std::nullopt;
      list.push_back(std::move(*item));
      skip_space();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() == ']') {
        ++pos_;
        return Value(std::move(list));
      }
      // peek() gives NUL for a NUL byte in the text as well as at its end, so the position tells
      // the two apart.
      return fail(pos_ >= s_.size() ? "unterminated list" : "expected ',' or ']' in a list");
    }
  }

  std::optional<Value> parse_object(int depth) {
    ++pos_;
    Dict dict;
    skip_space();
    if (peek() == '}') {
      ++pos_;
      return Value(std::move(dict));
    }
    while (true) {
      skip_space();
      if (peek() != '"') {
        return fail(pos_ >= s_.size() ? "unterminated object"
                                      : "a key in double quotes was expected");
      }
      // The count runs over the whole document, so many small objects add up, and a repeated key
      // counts again.
      if (++keys_ > PARSED_MAX_KEYS)
        return fail("more than " + std::to_string(PARSED_MAX_KEYS) + " keys");
      std::string key;
      if (!parse_string(key)) return std::nullopt;
      skip_space();
      if (peek() != ':') return fail("expected ':' after a key");
      ++pos_;
      skip_space();
      std::optional<Value> item = parse_value(depth + 1);
      if (!item) return std::nullopt;
      dict.set(key, std::move(*item));
      skip_space();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() == '}') {
        ++pos_;
        // Only a finished object can be taken for a Vec2, since another key may follow "vec2".
        return as_vec2_or_dict(std::move(dict));
      }
      return fail(pos_ >= s_.size() ? "unterminated object" : "expected ',' or '}' in an object");
    }
  }

  // {"vec2": [x, y]} and nothing else in the object is how a Vec2 is written.
  static Value as_vec2_or_dict(Dict dict) {
    if (dict.size() == 1 && dict.at(0).first == "vec2") {
      const Value& v = dict.at(0).second;
      // Integers count too: {"vec2": [1, 2]} gives Vec2(1, 2). With three items, or a text among
      // them, the object stays a dictionary.
      if (v.is_list() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        return Value(Vec2(v[0].as_number(), v[1].as_number()));
      }
    }
    return Value(std::move(dict));
  }

  // The NUL past the end matches no character the grammar asks for, so callers need no bounds
  // check of their own.
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  void skip_space() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
      ++pos_;
    }
  }

  static std::string describe(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Blanks, control characters and non-ASCII bytes are shown as hex, such as 0xC3, since a lone
    // byte of a longer character would make the message invalid UTF-8.
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", u);
    return buf;
  }

  std::nullopt_t fail(const std::string& message) {
    if (error_.empty()) {
      size_t line = 1, column = 1;
      for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
        if (s_[i] == '\n') {
          ++line;
          column = 1;
        } else if ((static_cast<unsigned char>(s_[i]) & 0xC0) != 0x80) {
          ++column;  // count characters, not UTF-8 continuation bytes
        }
      }
      error_ =
          "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
    }
    return std::nullopt;
  }
  // The same for methods that return bool; their callers pass the failure on without a message of
  // their own.
  bool fail_bool(const std::string& message) {
    fail(message);
    return false;
  }

  std::string_view s_;
  size_t pos_ = 0;
  size_t keys_ = 0;
  std::string error_;
};

}  // namespace

std::string to_json(const Value& value) {
  std::string out;
  write_value(out, value, 0, nullptr);
  return out;
}

std::string to_json(const Value& value, const JsonTableLayout& layout) {
  std::string out;
  write_value(out, value, 0, &layout);
  return out;
}

std::optional<Value> parse_json(std::string_view text, std::string* error) {
  return Parser(text).parse_document(error);
}

}  // namespace tavrin
