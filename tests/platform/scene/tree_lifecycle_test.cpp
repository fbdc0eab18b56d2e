// How nodes join and leave the tree, how screens change, and what waits for the end of a frame.

#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"

namespace tavrin::scene {
namespace {

using Log = std::vector<std::string>;

// Writes every hook it sees into a shared log.
class Probe : public Node {
 public:
  Probe(std::string name, Log* log) : Node(std::move(name)), log_(log) {}
  void _enter_tree() override { log_->push_back("enter " + name()); }
  void _ready() override { log_->push_back("ready " + name()); }
  void _exit_tree() override { log_->push_back("exit " + name()); }

 private:
  Log* log_;
};

std::unique_ptr<Node> screen_with_elements(const std::string& name, Log* log) {
  auto screen = std::make_unique<Probe>(name, log);
  auto* panel = screen->add<Probe>("panel", log);
  panel->add<Probe>("btn", log);
  screen->add<Probe>("label", log);
  return screen;
}

constexpr double FRAME = 1.0 / 60.0;

TEST(TreeLifecycle, ElementsStartBeforeTheirScreenAndLeaveBeforeIt) {
  Log log;
  SceneTree tree;
  tree.root()->add_child(screen_with_elements("s", &log));
  EXPECT_EQ(log, (Log{"enter s", "enter panel", "enter btn", "enter label", "ready btn",
                      "ready panel", "ready label", "ready s"}));
  log.clear();
  tree.root()->remove_child(tree.root()->find_child("s"));
  EXPECT_EQ(log, (Log{"exit label", "exit btn", "exit panel", "exit s"}));
}

TEST(TreeLifecycle, ReadyRunsOncePerNodeEvenWhenItJoinsAgain) {
  Log log;
  SceneTree tree;
  Node* n = tree.root()->add<Probe>("n", &log);
  auto taken = tree.root()->remove_child(n);
  tree.root()->add_child(std::move(taken));
  EXPECT_EQ(log, (Log{"enter n", "ready n", "exit n", "enter n"}));
}

TEST(TreeLifecycle, ScreenChangeHappensAtTheEndOfTheFrameOldScreenLeavingFirst) {
  Log log;
  SceneTree tree;
  tree.register_screen("scenes/one", [&] {
    log.push_back("build one");
    return screen_with_elements("one", &log);
  });
  tree.register_screen("scenes/two", [&] {
    log.push_back("build two");
    return screen_with_elements("two", &log);
  });
  std::vector<std::string> changes;
  tree.on_screen_changed = [&](const std::string& path) { changes.push_back(path); };

  ASSERT_TRUE(tree.change_scene("scenes/one"));
  EXPECT_EQ(tree.current_scene(), nullptr) << "nothing happens before the frame ends";
  tree.frame(FRAME);
  ASSERT_NE(tree.current_scene(), nullptr);
  EXPECT_EQ(tree.current_scene()->path(), "/root/one");
  EXPECT_NE(tree.resolve("panel/btn"), nullptr);

  log.clear();
  tree.change_scene("scenes/two");
  EXPECT_EQ(tree.current_scene()->name(), "one")
      << "the old screen stays for the rest of the frame";
  tree.frame(FRAME);
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "exit label");
  EXPECT_EQ(log[3], "exit one");
  EXPECT_EQ(log[4], "build two") << "the new screen is built only after the old one has left";
  EXPECT_EQ(tree.current_scene()->path(), "/root/two");
  EXPECT_EQ(tree.current_scene_path(), "scenes/two");
  EXPECT_EQ(changes, (std::vector<std::string>{"scenes/one", "scenes/two"}));

  EXPECT_FALSE(tree.change_scene("scenes/none"));
  tree.frame(FRAME);
  EXPECT_EQ(tree.current_scene()->name(), "two") << "an unknown path keeps the screen";
}

TEST(TreeLifecycle, HandleToAScreenReadsNullOnceTheScreenIsGone) {
  SceneTree tree;
  NodeHandle<Node> global_guitar_node;
  // The screen registers itself and, on leaving, forgets itself only if it is still the one named.
  class PlayScreen : public Node {
   public:
    PlayScreen(NodeHandle<Node>* ref) : Node("play"), ref_(ref) {}
    void _ready() override { *ref_ = this; }
    void _exit_tree() override { ref_->reset_if(this); }
    NodeHandle<Node>* ref_;
  };
  tree.register_screen("scenes/play",
                       [&] { return std::make_unique<PlayScreen>(&global_guitar_node); });
  tree.register_screen("scenes/other", [] { return std::make_unique<Node>(); });

  tree.change_scene("scenes/play");
  tree.frame(FRAME);
  Node* first = tree.current_scene();
  EXPECT_TRUE(global_guitar_node.is(first));

  // A second play screen replaces the first: the first's exit must not clear the new reference.
  tree.change_scene("scenes/play");
  tree.frame(FRAME);
  Node* second = tree.current_scene();
  EXPECT_TRUE(global_guitar_node.is(second));

  // A copy kept elsewhere reads null once the screen is freed, without the screen's help.
  NodeHandle<Node> copy = global_guitar_node;
  global_guitar_node = nullptr;
  global_guitar_node = copy;
  tree.change_scene("scenes/other");
  tree.frame(FRAME);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_FALSE(global_guitar_node);
}

TEST(TreeLifecycle, DeferredAddsAndFreesWaitForTheEndOfTheFrame) {
  Log log;
  SceneTree tree;
  Node* parent = tree.root()->add<Node>("parent");
  Node* doomed = parent->add<Probe>("doomed", &log);
  NodeHandle<Node> doomed_handle(doomed);

  // During a frame's processing: a deferred add and a queued free.
  class Actor : public Node {
   public:
    Actor(Node* parent, Node* doomed, Log* log)
        : Node("actor"), parent_(parent), doomed_(doomed), log_(log) {}
    void _process(double) override {
      if (done_) return;
      done_ = true;
      tree()->add_child_deferred(parent_, std::make_unique<Probe>("late", log_));
      doomed_->queue_free();
      doomed_->queue_free();  // twice is once
      seen_late_in_frame = parent_->find_child("late") != nullptr;
      seen_doomed_in_frame = parent_->find_child("doomed") != nullptr;
    }
    Node *parent_, *doomed_;
    Log* log_;
    bool done_ = false;
    bool seen_late_in_frame = true, seen_doomed_in_frame = false;
  };
  auto* actor = tree.root()->add<Actor>(parent, doomed, &log);
  log.clear();
  tree.frame(FRAME);
  EXPECT_FALSE(actor->seen_late_in_frame);
  EXPECT_TRUE(actor->seen_doomed_in_frame);
  EXPECT_NE(parent->find_child("late"), nullptr);
  EXPECT_EQ(parent->find_child("doomed"), nullptr);
  EXPECT_FALSE(doomed_handle);
  EXPECT_EQ(log, (Log{"enter late", "ready late", "exit doomed"}));

  // A deferred add to a parent freed meanwhile is dropped.
  Node* gone = tree.root()->add<Node>("gone");
  tree.add_child_deferred(gone, std::make_unique<Probe>("orphan", &log));
  gone->queue_free();
  tree.frame(FRAME);
  EXPECT_EQ(tree.resolve("orphan"), nullptr);
}

// Logs its name each frame; `during` changes the tree from inside the frame once.
class Processed : public Node {
 public:
  Processed(std::string name, Log* log) : Node(std::move(name)), log_(log) {}
  void _process(double) override {
    log_->push_back(name());
    if (auto change = std::exchange(during, nullptr)) change();
  }
  std::function<void()> during;

 private:
  Log* log_;
};

TEST(TreeLifecycle, EachFrameReachesTheNodesAsTheTreeStandsThen) {
  Log log;
  SceneTree tree;
  auto* a = tree.root()->add<Processed>("a", &log);
  auto* b = tree.root()->add<Processed>("b", &log);
  auto frame = [&] {
    log.clear();
    tree.frame(FRAME);
    return log;
  };
  EXPECT_EQ(frame(), (Log{"a", "b"}));
  // A node joining deep down, a reorder, a node leaving: each shows from the next frame.
  auto* b1 = b->add<Processed>("b1", &log);
  EXPECT_EQ(frame(), (Log{"a", "b", "b1"}));
  tree.root()->move_child(b, 0);
  EXPECT_EQ(frame(), (Log{"b", "b1", "a"}));
  std::unique_ptr<Node> kept = tree.root()->remove_child(a);
  EXPECT_EQ(frame(), (Log{"b", "b1"}));
  tree.root()->add_child(std::move(kept));
  EXPECT_EQ(frame(), (Log{"b", "b1", "a"}));
  // Changed while the frame runs: a node added waits for the next frame; nodes taken out, kept
  // or freed, are not reached again.
  b->during = [&] {
    b->add<Processed>("b2", &log);
    kept = tree.root()->remove_child(a);
    b->remove_child(b1);
  };
  EXPECT_EQ(frame(), (Log{"b"}));
  EXPECT_EQ(frame(), (Log{"b", "b2"}));
}

TEST(TreeLifecycle, PathsGroupsAndResolution) {
  SceneTree tree;
  tree.register_screen("scenes/guitar", [] {
    auto s = std::make_unique<Node>();
    auto* neck = s->add<Node>("neck");
    for (int i = 1; i <= 3; ++i) neck->add<Node>(std::to_string(i))->add_to_group("grips");
    s->add<Node>("btn");
    s->add<Node>("btn");  // a taken name gets a number
    return s;
  });
  tree.change_scene("scenes/guitar");
  tree.frame(FRAME);
  Node* screen = tree.current_scene();
  EXPECT_EQ(screen->get_node("neck/2")->path(), "/root/guitar/neck/2");
  EXPECT_EQ(screen->get_node("neck/2/../3")->name(), "3");
  EXPECT_EQ(screen->get_node("/root/guitar/neck"), screen->get_node("neck"));
  EXPECT_EQ(screen->get_node("neck/9"), nullptr);
  EXPECT_NE(screen->find_child("btn2"), nullptr);
  EXPECT_EQ(tree.get_nodes_in_group("grips").size(), 3u);

  // A dialog on top, added at the root: found by its own path and by a path inside it.
  auto* dialog = tree.root()->add<Node>("exit_dialog");
  dialog->add<Node>("dialog")->add<Node>("bt_exit");
  EXPECT_EQ(tree.resolve("neck/1"), screen->get_node("neck/1"));
  EXPECT_EQ(tree.resolve("exit_dialog/dialog/bt_exit"), dialog->get_node("dialog/bt_exit"));
  EXPECT_EQ(tree.resolve("dialog/bt_exit"), dialog->get_node("dialog/bt_exit"));
  EXPECT_EQ(tree.resolve("/root/guitar/btn"), screen->get_node("btn"));
  EXPECT_EQ(tree.resolve("nothing/here"), nullptr);
}

}  // namespace
}  // namespace tavrin::scene
