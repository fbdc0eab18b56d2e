#include "platform/core/value.h"

#include <gtest/gtest.h>

#include "platform/core/number_text.h"

namespace tavrin {
namespace {

TEST(Value, DictionaryKeepsInsertionOrderWhenValuesAreReplaced) {
  Value v;
  v["b"] = 1;
  v["a"] = 2;
  v["c"] = 3;
  v["a"] = "two";
  EXPECT_EQ(v.as_dict().keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(v["a"].as_text(), "two");
  v.dict().erase("b");
  EXPECT_EQ(v.as_dict().keys(), (std::vector<std::string>{"a", "c"}));
}

TEST(Value, CopiesAreDeepAndIndependent) {
  Value original;
  original["settings"]["tunning"]["s1"] = "12";
  original["list"] = List{1, 2.5, Vec2{3, 4}};
  Value copy = original;
  copy["settings"]["tunning"]["s1"] = "11";
  copy["list"].list().push_back(true);
  EXPECT_EQ(original["settings"]["tunning"]["s1"].as_text(), "12");
  EXPECT_EQ(original["list"].size(), 3u);
  EXPECT_NE(copy, original);
}

TEST(Value, IntegerAndRealAreDistinctButBothReadAsNumbers) {
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_TRUE(Value(1).is_int());
  EXPECT_TRUE(Value(1.0).is_real());
  EXPECT_DOUBLE_EQ(Value(3).as_number(), 3.0);
  EXPECT_DOUBLE_EQ(Value(2.5).as_number(), 2.5);
  EXPECT_EQ(Value(2.9).as_int(), 2);
}

TEST(Value, MissingKeysReadAsNullWithoutBeingAdded) {
  const Value v = Value(Dict{{"a", 1}});
  EXPECT_TRUE(v["nope"]["deeper"].is_null());
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(v["a"].as_text(), "");
  EXPECT_FALSE(v["a"].as_bool());
}

TEST(NumberText, WritesPlainDecimalsWithoutTrailingZeros) {
  const std::vector<std::pair<double, std::string>> rows = {
      {0.25, "0.25"}, {16000, "16000"}, {-11.42, "-11.42"}, {1, "1"},      {0, "0"},
      {-0.0, "0"},    {1e-7, "0"},      {0.1234567, "0.123457"},          {-6.1, "-6.1"},
      {2.0000001, "2"}};
  for (const auto& [value, text] : rows) EXPECT_EQ(number_text(value), text) << value;
}

}  // namespace
}  // namespace tavrin
