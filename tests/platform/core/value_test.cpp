/*
 * Checks Value, the document type, and the ordered Dict inside it: key order, copying, number
 * types and lookups. Two kinds of access run through the tests. The mutable operator[] creates
 * what is missing and so builds nested documents, while get, find and the const operator[] only
 * look and give null or nothing for an absent key. The final test is separate and covers
 * number_text, which writes a number as a short plain decimal.
 */
#include "platform/core/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/number_text.h"

namespace tavrin {
namespace {

TEST(Value, DictionaryKeepsInsertionOrderWhenValuesAreReplaced) {
  Value v;
  v["b"] = 1;
  v["a"] = 2;
  v["c"] = 3;
  // The new value is even of another type, yet the key keeps its place between "b" and "c"; only
  // erasing and adding again would move it.
  v["a"] = "two";
  EXPECT_EQ(v.as_dict().keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(v["a"].as_text(), "two");
  v.dict().erase("b");
  EXPECT_EQ(v.as_dict().keys(), (std::vector<std::string>{"a", "c"}));
}

TEST(Value, LargeDictionariesKeepOrderThroughInsertsReplacementsAndErasures) {
  // Past a handful of keys lookups go through an index; order and lookups must not change.
  Dict d;
  std::vector<std::string> expected;
  for (int i = 0; i < 1000; ++i) {
    // 7919 shares no factor with 1000, so the 1000 steps reach each number once, in scattered
    // order: 0, 919, 838 and so on. Order of insertion and order by name are thus clearly
    // different.
    const std::string key = "key " + std::to_string((i * 7919) % 1000);
    d.set(key, i);
    expected.push_back(key);
  }
  // 5 is not a multiple of 3, so this key outlives the erasures below and its new value can be
  // checked after them.
  d.set("key 5", "replaced");
  // Erases 334 keys, from 0 to 999 in steps of three, spread over the whole dictionary. The plain
  // vector goes through the same changes and serves as the model for what must remain.
  for (int i = 0; i < 1000; i += 3) {
    const std::string key = "key " + std::to_string(i);
    EXPECT_TRUE(d.erase(key));
    expected.erase(std::find(expected.begin(), expected.end(), key));
  }
  EXPECT_FALSE(d.erase("key 0"));
  d["new"] = 1;
  expected.push_back("new");
  EXPECT_EQ(d.keys(), expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    // Each erasure moves the later entries down by one, so an index that was not renumbered would
    // give stale positions here. The next check compares addresses: find must point at the stored
    // entry, not at a copy.
    ASSERT_EQ(d.index_of(expected[i]), static_cast<int>(i)) << expected[i];
    EXPECT_EQ(d.find(expected[i]), &d.at(i).second);
  }
  EXPECT_EQ(d.get("key 5"), Value("replaced"));
  EXPECT_EQ(d.find("key 3"), nullptr);
  // A copy is equal and finds its own entries.
  const Dict copy = d;
  EXPECT_EQ(copy, d);
  // A copy that took over the positions but still pointed into the original's storage would fail
  // this address check.
  EXPECT_EQ(copy.find("new"), &copy.at(copy.size() - 1).second);
  d.clear();
  // Clearing has to empty the index as well as the entries. A leftover would still find "new", or
  // give the next key a position other than 0.
  EXPECT_EQ(d.find("new"), nullptr);
  d.set("after clear", 1);
  EXPECT_EQ(d.index_of("after clear"), 0);
}

TEST(Value, CopiesAreDeepAndIndependent) {
  Value original;
  original["settings"]["tunning"]["s1"] = "12";
  original["list"] = List{1, 2.5, Vec2{3, 4}};
  // Both changes below go into nested values of the copy, a dictionary two levels down and a list,
  // so sharing at any of these levels would show in the original.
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
  // The fraction is cut off, not rounded: 2.9 reads as 2.
  EXPECT_EQ(Value(2.9).as_int(), 2);
}

TEST(Value, MissingKeysReadAsNullWithoutBeingAdded) {
  // Being const selects the reading operator[]. A missing key gives null, and looking inside that
  // null gives null again, so a whole path can be read without checking each step.
  const Value v = Value(Dict{{"a", 1}});
  EXPECT_TRUE(v["nope"]["deeper"].is_null());
  EXPECT_EQ(v.size(), 1u);
  // Values are not converted between kinds: the integer 1 reads as an empty text and as false, not
  // as "1" or true.
  EXPECT_EQ(v["a"].as_text(), "");
  EXPECT_FALSE(v["a"].as_bool());
}

TEST(Value, PathReadsFindWhatIsStoredAndNeverAddOrRetypeAnything) {
  // Not const: the reads must not fall back on the mutable lookup, which adds the path.
  Value doc = Value(Dict{{"settings", Dict{{"tunning", Dict{{"s1", "12"}}},
                                           {"volume", 0.5},
                                           {"list", List{1, 2}},
                                           {"blue", Value()}}}});
  // Expected in the row without steps, where get returns the whole value it was called on.
  const Value copy = doc;
  // The text shows both an added key and a changed type, so comparing it again at the end proves
  // that no read altered the document.
  const std::string before = to_json(doc);
  struct Row {
    const char* name;
    // A reference, so doc must stay unchanged for as long as the rows are in use.
    const Value& got;
    Value expected;
  };
  const std::vector<Row> rows = {
      {"a text", doc.get({"settings", "tunning", "s1"}), Value("12")},
      {"a stored null", doc.get({"settings", "blue"}), Value()},
      {"a missing key", doc.get({"settings", "absent"}), Value()},
      {"a missing branch", doc.get({"absent", "deeper", "deepest"}), Value()},
      {"a number where a dictionary was due", doc.get({"settings", "volume", "guitar"}), Value()},
      {"a list, which has no keys", doc.get({"settings", "list", "0"}), Value()},
      {"past a text", doc.get({"settings", "tunning", "s1", "more"}), Value()},
      {"no step at all", doc.get({}), copy},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
  // find tells a stored null from a missing key, and has nothing in a value of another kind.
  const Value* settings = doc.find("settings");
  // get cannot tell the two apart, as both read as null; find gives a pointer for the stored null
  // and nullptr for the absent key.
  ASSERT_NE(settings, nullptr);
  EXPECT_NE(settings->find("blue"), nullptr);
  EXPECT_EQ(settings->find("absent"), nullptr);
  EXPECT_EQ(settings->find("volume")->find("guitar"), nullptr);
  EXPECT_EQ(settings->find("list")->find("0"), nullptr);
  EXPECT_EQ(to_json(doc), before);
}

TEST(NumberText, WritesPlainDecimalsWithoutTrailingZeros) {
  // At most six decimals are kept and closing zeros dropped, so 0.1234567 becomes 0.123457, while
  // 1e-7 and 2.0000001 lose their fraction altogether. Negative zero is written without its sign.
  // Unlike the JSON text, this is not meant to read back as the same double.
  const std::vector<std::pair<double, std::string>> rows = {
      {0.25, "0.25"}, {16000, "16000"}, {-11.42, "-11.42"},      {1, "1"},       {0, "0"},
      {-0.0, "0"},    {1e-7, "0"},      {0.1234567, "0.123457"}, {-6.1, "-6.1"}, {2.0000001, "2"}};
  for (const auto& [value, text] : rows) EXPECT_EQ(number_text(value), text) << value;
}

}  // namespace
}  // namespace tavrin
