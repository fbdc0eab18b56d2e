/*
 * Checks that a Value survives its binary form unchanged and that damaged bytes are refused with a
 * reason. One sample document with awkward values of each kind is encoded and decoded whole, then
 * cut short at every length. Hand-made byte strings cover damage that cutting cannot produce, such
 * as lengths far beyond the data. The last test sits on either side of the limit on keys, which is
 * enforced when decoding.
 */
#include "platform/core/value_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tavrin {
namespace {

// Puts together the values most easily lost: the integer 2 beside the real 2.0, both ends of the
// 64-bit range, -0.0, the smallest subnormal and infinity. Zeta is added before Alpha, so a codec
// that sorted its keys would be noticed.
Value sample_document() {
  Value doc;
  doc["presets"]["Zeta"]["Delay"]["delay_tap1LevelDb"] = -11.42;
  doc["presets"]["Alpha"]["EQ"]["eq_100hz"] = 6;
  doc["current_presets"] = List{"Zeta", "Alpha"};
  doc["file_version"] = 2;
  doc["real_two"] = 2.0;
  doc["blue"] = Value();
  doc["flags"]["a"] = true;
  doc["flags"]["b"] = false;
  doc["neck_position"] = Vec2(360, 640.25);
  doc["extremes"] = List{Value(static_cast<long long>(std::numeric_limits<int64_t>::min())),
                         Value(static_cast<long long>(std::numeric_limits<int64_t>::max())),
                         Value(-0.0), Value(std::numeric_limits<double>::denorm_min()),
                         Value(std::numeric_limits<double>::infinity())};
  // The length is given because the text has a zero byte inside, where a plain C string would end
  // after "nul". It is 3 + 1 + 6 + 1 bytes up to the note sign, which takes 3 more: 14.
  doc["text"] = std::string("nul\0inside ♪", 14);
  return doc;
}

TEST(ValueCodec, RoundTripsEveryTypeWithIntegersAndRealsKeptApart) {
  const Value doc = sample_document();
  std::optional<Value> back = decode_value(encode_value(doc));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, doc);
  EXPECT_EQ(back->as_dict().keys(), doc.as_dict().keys());
  EXPECT_EQ((*back)["presets"].as_dict().keys(), (std::vector<std::string>{"Zeta", "Alpha"}));
  EXPECT_TRUE((*back)["file_version"].is_int());
  EXPECT_TRUE((*back)["real_two"].is_real());
  // Equality cannot show this, since -0.0 == 0.0; only the sign bit tells whether it was kept.
  EXPECT_TRUE(std::signbit((*back)["extremes"][2].as_number()));
}

TEST(ValueCodec, RefusesEveryTruncationAndTrailingBytes) {
  const std::string bytes = encode_value(sample_document());
  // Every proper prefix is tried, from no bytes at all to one byte short. None may pass for a
  // smaller but complete document.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(decode_value(std::string_view(bytes).substr(0, n))) << "length " << n;
  }
  std::string error;
  // The document itself is whole here; a single byte after it is enough for a refusal.
  EXPECT_FALSE(decode_value(bytes + '\0', &error));
  EXPECT_NE(error.find("trailing"), std::string::npos);
}

TEST(ValueCodec, RefusesDamageWithoutHugeAllocationsOrDeepRecursion) {
  struct Case {
    std::string name;
    std::string bytes;
  };
  // The lengths are spelled out where the bytes include zeros, which would otherwise end the
  // string early. The repeated key is split into several literals because "\x01a" would be read as
  // one hexadecimal escape and swallow the letter. The cases with enormous counts must fail on the
  // few bytes present, before anything of the claimed size is allocated.
  std::vector<Case> cases = {
      {"unknown version", std::string("\x02\x00", 2)},
      {"unknown tag", std::string("\x01\x09", 2)},
      {"list count past the data", std::string("\x01\x07\xFF\xFF\xFF\xFF\x0F", 7)},
      {"text length past the data",
       std::string("\x01\x05\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 11)},
      {"endless length", std::string("\x01\x03") + std::string(12, '\x80')},
      {"repeated key", std::string("\x01\x08\x02\x01"
                                   "a\x00\x01"
                                   "a\x00",
                                   10)},
  };
  std::string deep = "\x01";
  // Two more bytes for each level, to two levels past the limit, with one last byte as the
  // innermost value. The bytes are few, so it is the depth that has to be noticed.
  for (int i = 0; i < VALUE_CODEC_MAX_DEPTH + 2; ++i) deep += std::string("\x07\x01", 2);
  deep += '\0';
  cases.push_back({"nesting past the limit", deep});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(decode_value(c.bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ValueCodec, RefusesMoreKeysThanTheLimit) {
  Value many;
  // The loop runs to and including 1048576 / 1024 = 1024, so it adds 1025 dictionaries of 1024
  // keys: 1049600 in all, one dictionary too many.
  for (size_t i = 0; i <= PARSED_MAX_KEYS / 1024; ++i) {
    Dict d;
    for (int k = 0; k < 1024; ++k) d.set(std::to_string(k), 0);
    many.list().emplace_back(std::move(d));
  }
  std::string error;
  EXPECT_FALSE(decode_value(encode_value(many), &error));
  EXPECT_NE(error.find("more than 1048576 keys"), std::string::npos) << error;
  // Without the last dictionary exactly 1048576 keys remain, and the limit itself is still
  // allowed.
  many.list().pop_back();
  EXPECT_TRUE(decode_value(encode_value(many)));
}

}  // namespace
}  // namespace tavrin
