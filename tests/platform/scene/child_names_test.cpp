// Sibling names: a taken name gets the lowest free number from 2, however the list came to be,
// and a child is found by its name, also in a long list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"

namespace tavrin::scene {
namespace {

std::vector<std::string> names(const Node& parent) {
  std::vector<std::string> out;
  for (const auto& c : parent.children()) out.push_back(c->name());
  return out;
}

TEST(ChildNames, ATakenNameGetsTheLowestFreeNumberAfterAddsRemovalsAndRenames) {
  Node parent("list");
  Node* first = parent.add<Node>("row");
  Node* second = parent.add<Node>("row");
  Node* third = parent.add<Node>("row");
  EXPECT_EQ(names(parent), (std::vector<std::string>{"row", "row2", "row3"}));

  parent.remove_child(second);  // frees row2
  EXPECT_EQ(parent.add<Node>("row")->name(), "row2");
  EXPECT_EQ(parent.add<Node>("row")->name(), "row4");

  third->set_name("other");  // frees row3
  EXPECT_EQ(parent.add<Node>("row")->name(), "row3");
  third->set_name("row");  // a rename to a taken name is numbered too
  EXPECT_EQ(third->name(), "row5");
  first->set_name("row");  // its own name is not taken by itself
  EXPECT_EQ(first->name(), "row");
  EXPECT_EQ(names(parent), (std::vector<std::string>{"row", "row5", "row2", "row4", "row3"}))
      << "the renamed row stays where it was";
  EXPECT_EQ(parent.find_child("other"), nullptr) << "a name given up is no longer found";
  EXPECT_EQ(parent.find_child("row5"), third);
}

TEST(ChildNames, EveryRowOfALongListIsFoundByItsNumberedName) {
  Node parent("list");
  std::vector<Node*> rows;
  for (int i = 0; i < 5000; ++i) rows.push_back(parent.add<Node>("row"));
  EXPECT_EQ(parent.find_child("row"), rows[0]);
  for (int i = 1; i < 5000; ++i)
    ASSERT_EQ(parent.find_child("row" + std::to_string(i + 1)), rows[size_t(i)]) << i;
  parent.remove_child(rows[2500]);
  EXPECT_EQ(parent.find_child("row2501"), nullptr);
  EXPECT_EQ(parent.add<Node>("row")->name(), "row2501");
}

TEST(ChildNames, ANameFreedThatTwoNumberingsShareIsTheLowestFreeForBoth) {
  Node parent("list");
  for (int i = 0; i < 12; ++i) parent.add<Node>("a");  // a, a2 ... a12
  EXPECT_EQ(parent.add<Node>("a1")->name(), "a1");
  Node* a13 = parent.add<Node>("a1");  // a12 is taken: a13
  EXPECT_EQ(a13->name(), "a13");
  EXPECT_EQ(parent.add<Node>("a")->name(), "a14");

  parent.remove_child(parent.find_child("a12"));  // "a" numbered 12, or "a1" numbered 2
  EXPECT_EQ(parent.add<Node>("a")->name(), "a12");
  EXPECT_EQ(parent.add<Node>("a1")->name(), "a15");
  parent.remove_child(a13);
  EXPECT_EQ(parent.add<Node>("a1")->name(), "a13");
  EXPECT_EQ(parent.add<Node>("a")->name(), "a16");
}

}  // namespace
}  // namespace tavrin::scene
