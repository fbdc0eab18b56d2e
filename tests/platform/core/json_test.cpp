/*
 * Holds the JSON writer and parser to exact texts and to each other. The writer's tests compare
 * to_json's output character by character, and most of them then send it back through parse_json
 * to see that types and values survive. The parser's tests start from hand-written text and check
 * either the resulting Value or the position at the head of the error. The last two check the
 * limits on nesting and on the number of keys, which bound what a hostile or broken text can cost.
 */
#include "platform/core/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

TEST(JsonWriter, WritesNumbersSoThatIntegersAndRealsReadBackAsThemselves) {
  struct Case {
    Value value;
    std::string text;
  };
  const std::vector<Case> cases = {
      {Value(16000), "16000"},
      {Value(-6), "-6"},
      {Value(1.0), "1.0"},
      {Value(-11.42), "-11.42"},
      {Value(0.1 + 0.2), "0.30000000000000004"},
      {Value(1e300), "1e+300"},
      {Value(-0.0), "-0.0"},
      {Value(static_cast<long long>(INT64_MIN)), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(to_json(c.value), c.text);
    std::optional<Value> back = parse_json(to_json(c.value));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.value);
  }
}

// Keys come out as they were added, zeta before alpha, not sorted. A Vec2 becomes an object with
// the one key "vec2" and keeps its pair on a single line, and empty lists and dictionaries are not
// broken over lines.
TEST(JsonWriter, PrettyPrintsInStoredKeyOrderWithVec2AsItsOwnObject) {
  Value doc;
  doc["zeta"] = List{1, "two"};
  doc["alpha"] = Dict{};
  doc["pos"] = Vec2(360, 640);
  doc["none"] = Value();
  doc["empty"] = List{};
  EXPECT_EQ(to_json(doc),
            "{\n"
            "  \"zeta\": [\n"
            "    1,\n"
            "    \"two\"\n"
            "  ],\n"
            "  \"alpha\": {},\n"
            "  \"pos\": {\n"
            "    \"vec2\": [360.0, 640.0]\n"
            "  },\n"
            "  \"none\": null,\n"
            "  \"empty\": []\n"
            "}");
}

TEST(JsonWriter, TableLayoutPutsEachRecordOnOneLineAndReadsBackTheSame) {
  Value doc;
  doc["head"] = Dict{{"name", "guitar"}, {"count", 2}};
  doc["rows"] = Dict{{"C", List{Dict{{"frets", List{-1, 3}}, {"pos", Vec2(1, 2)}},
                                Dict{{"frets", List{}}, {"none", Value()}}}},
                     {"names", List{"C", "D"}}};
  doc["empty"] = Dict{};
  // With a depth of 2 the document and the dictionaries directly in it ("head", "rows") are broken
  // over lines, and dictionaries further down stay on one. The list "C" puts each of its records
  // on a line of its own, while "names", which holds only texts, fits on one line.
  const std::string text = to_json(doc, JsonTableLayout{.broken_dict_depth = 2});
  EXPECT_EQ(text,
            "{\n"
            "  \"head\": {\n"
            "    \"name\": \"guitar\",\n"
            "    \"count\": 2\n"
            "  },\n"
            "  \"rows\": {\n"
            "    \"C\": [\n"
            "      {\"frets\": [-1, 3], \"pos\": {\"vec2\": [1.0, 2.0]}},\n"
            "      {\"frets\": [], \"none\": null}\n"
            "    ],\n"
            "    \"names\": [\"C\", \"D\"]\n"
            "  },\n"
            "  \"empty\": {}\n"
            "}");
  std::optional<Value> back = parse_json(text);
  ASSERT_TRUE(back);
  // The layout may change only the white space, so the parsed text equals the document, its Vec2
  // and its empty list included.
  EXPECT_EQ(*back, doc);
}

TEST(JsonWriter, EscapesTextAndKeepsItValidForAnyBytes) {
  EXPECT_EQ(to_json(Value("a\"b\\c\n\t\x01")), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
  EXPECT_EQ(to_json(Value("Überton ♪")), "\"Überton ♪\"");
  // A broken byte becomes U+FFFD, so the output still parses.
  const std::string broken = to_json(Value(std::string("ok\xFF")));
  // EF BF BD is U+FFFD in UTF-8: the one bad byte is replaced and the "ok" before it is kept.
  EXPECT_EQ(broken, "\"ok\xEF\xBF\xBD\"");
  EXPECT_TRUE(parse_json(broken));
}

TEST(JsonParser, ReadsEveryTypeAndRoundTripsADocument) {
  Value doc;
  doc["presets"]["Clean"]["EQ"]["eq_32hz"] = 6.1;
  // An integer beside the real 6.1 above, so a parser that made every number a real would fail the
  // comparison below.
  doc["presets"]["Clean"]["EQ"]["eq_100hz"] = 6;
  doc["flags"]["on"] = true;
  doc["flags"]["off"] = false;
  doc["blue"] = Value();
  doc["neck_position"] = Vec2(360.5, -640);
  doc["scale"] = List{"C", "D#", Value(2.5), Value(3)};
  doc["name"] = "Lagu \"baru\" ♫";
  std::optional<Value> back = parse_json(to_json(doc));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, doc);
  // The keys are compared as lists as well, which pins their order and not only their presence.
  EXPECT_EQ(back->as_dict().keys(), doc.as_dict().keys());
}

TEST(JsonParser, TellsIntegersFromRealsAndVec2FromOtherObjects) {
  struct Case {
    std::string text;
    Value expected;
  };
  const std::vector<Case> cases = {
      {"12", Value(12)},
      {"-0", Value(0)},
      {"12.0", Value(12.0)},
      {"1e2", Value(100.0)},
      {"1E-2", Value(0.01)},
      {"99999999999999999999", Value(1e20)},  // past 64 bits: a real
      {"{\"vec2\": [1, 2.5]}", Value(Vec2(1, 2.5))},
      {"{\"vec2\": [1, 2], \"z\": 0}", Value(Dict{{"vec2", List{1, 2}}, {"z", 0}})},
      {"{\"vec2\": [1, \"x\"]}", Value(Dict{{"vec2", List{1, "x"}}})},
      {"{\"a\": 1, \"b\": 2, \"a\": 3}", Value(Dict{{"a", 3}, {"b", 2}})},
      {"\"\\u00e9\\ud83c\\udfb8\\/\"", Value("é🎸/")},
      {"\xEF\xBB\xBF [ ]", Value(List{})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<Value> v = parse_json(c.text, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(*v, c.expected);
  }
}

TEST(JsonParser, RefusesMalformedTextAndSaysWhere) {
  struct Case {
    std::string text;
    std::string where;  // the start of the message
  };
  // Lines and columns count from 1, and text that ends too early is reported one past its end:
  // "[1, 2" has five characters and fails at column 6. A bad escape is placed at its backslash,
  // and a number too large at its first digit. Columns count characters, not bytes: in the last
  // case the "?" is at 11 because "é" counts once, though it takes two bytes.
  const std::vector<Case> cases = {
      {"", "line 1, column 1"},
      {"{\"a\": 1,}", "line 1, column 9"},
      {"[1, 2", "line 1, column 6"},
      {"{\n  \"a\" 1\n}", "line 2, column 7"},
      {"01", "line 1, column 2"},
      {"1.", "line 1, column 3"},
      {"-", "line 1, column 2"},
      {"\"abc", "line 1, column 5"},
      {"\"a\nb\"", "line 1, column 3"},
      {"\"\\x\"", "line 1, column 2"},
      {"\"\\ud800\"", "line 1, column 2"},
      {"\"\\udc00\"", "line 1, column 2"},
      {"\"\xC0\xAF\"", "line 1, column 2"},      // overlong '/'
      {"\"\xED\xA0\x80\"", "line 1, column 2"},  // an encoded surrogate
      {"nul", "line 1, column 1"},
      {"[1] 2", "line 1, column 5"},
      {"1e999", "line 1, column 1"},
      {"{\"é\": [1, ?]}", "line 1, column 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(parse_json(c.text, &error));
    EXPECT_EQ(error.substr(0, c.where.size()), c.where) << error;
  }
}

TEST(JsonParser, RefusesNestingPastTheLimitWithoutExhaustingTheStack) {
  // Brackets are balanced, so depth is the only thing that can make such a text fail.
  const auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
  };
  EXPECT_TRUE(parse_json(nested(JSON_MAX_DEPTH)));
  std::string error;
  EXPECT_FALSE(parse_json(nested(JSON_MAX_DEPTH + 2), &error));
  EXPECT_NE(error.find("nesting"), std::string::npos);
  // A million open brackets must come back as an ordinary refusal; a parser that went one call
  // deeper for each would run out of stack.
  EXPECT_FALSE(parse_json(std::string(1'000'000, '['), &error));
}

TEST(JsonParser, RefusesMoreKeysThanTheLimitInAllItsObjects) {
  // Many small objects: the limit counts the keys of the whole text.
  const auto objects = [](size_t keys) {
    // Each object is written with a comma after it, and the last comma is then overwritten by the
    // closing bracket: two keys give [{"a":0},{"a":0}]. It needs at least one key, or the opening
    // bracket would be the one overwritten.
    std::string text = "[";
    for (size_t i = 0; i < keys; ++i) text += "{\"a\":0},";
    text.back() = ']';
    return text;
  };
  EXPECT_TRUE(parse_json(objects(PARSED_MAX_KEYS)));
  std::string error;
  // The same name "a" stands in every object, so what is counted is entries and not distinct
  // names.
  EXPECT_FALSE(parse_json(objects(PARSED_MAX_KEYS + 1), &error));
  EXPECT_NE(error.find("more than 1048576 keys"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavrin
