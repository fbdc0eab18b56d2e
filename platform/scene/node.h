#pragma once

// A node of the screen tree: a name, owned children, groups and the hooks the tree calls.
//
// Order of the hooks: when a subtree joins the tree, _enter_tree runs parent first, then _ready
// runs children first (a screen's elements have started when the screen's own _ready runs), once
// per node. When it leaves, _exit_tree runs children first, each node's on_tree_exiting right
// after its own _exit_tree, and on_tree_exited once the node is out of the tree. _process runs
// every frame and _physics_process every fixed tick (60 per second), parents before children.
// _input sees every event, parents before children, before any element under a touch is told about
// it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/render/canvas.h"
#include "platform/scene/node_handle.h"
#include "platform/scene/transform.h"

namespace tavrin::scene {

class SceneTree;

// How a node takes part in touches that land on it.
enum class TouchFilter {
  Ignore,  // not hit-tested; touches fall through to what lies below
  Pass,    // receives touches on it and lets them go on to what lies below
  Stop,    // receives touches on it; nothing below gets them
};

class Node {
 public:
  explicit Node(std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  virtual std::string_view type_name() const { return "Node"; }

  const std::string& name() const { return name_; }
  // Renaming keeps sibling names unique (a taken name gets a number appended).
  void set_name(std::string name);

  // Children: owned; adding to a node in the tree brings the child into the tree at once.
  template <class T, class... A>
  T* add(A&&... args) {
    auto child = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = child.get();
    add_child(std::move(child));
    return raw;
  }
  Node* add_child(std::unique_ptr<Node> child);
  // Takes the child out (its exit hooks run when it was in the tree) and hands it back.
  std::unique_ptr<Node> remove_child(Node* child);
  // Moves a child to a place among its siblings (drawn later = on top); negative counts from the
  // end.
  void move_child(Node* child, int index);
  size_t child_count() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  Node* find_child(std::string_view name) const;
  int index_in_parent() const;
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  // "a/b/c" below this node, ".." for the parent, "/root/..." from the tree's root; nullptr when
  // nothing has that path.
  Node* get_node(std::string_view path) const;
  template <class T>
  T* find(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  // Names from the root, e.g. "/root/guitar/neck_setup/btn".
  std::string path() const;
  bool is_ancestor_of(const Node* other) const;

  void add_to_group(std::string group);
  void remove_from_group(std::string_view group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& groups() const { return groups_; }

  // Freed at the end of the frame (its exit hooks run then). A second call changes nothing.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_free_; }

  SceneTree* tree() const { return tree_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  Node* parent() const { return parent_; }
  bool is_ready() const { return ready_; }

  // Visibility: a hidden node and everything below it is neither drawn nor touched.
  bool visible() const { return visible_; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;

  // 2D placement: the map from this node's coordinates to its parent's (identity for plain nodes).
  virtual Transform2 local_transform() const { return {}; }
  // Extra placement of the children inside this node (a scrolled list moves its content).
  virtual Transform2 children_transform() const { return {}; }
  // A clip for the children, in this node's coordinates (drawing and touches).
  virtual std::optional<render::Rect> children_clip() const { return std::nullopt; }
  // A node that starts a layer of its own is drawn in frame coordinates (views above it do not
  // apply) and above (or below) the main layer by its index.
  virtual std::optional<int> canvas_layer() const { return std::nullopt; }
  // The map from this node's coordinates to the frame's.
  Transform2 global_transform() const;
  Vec2 to_local(Vec2 frame_point) const { return global_transform().inverse(frame_point); }
  Vec2 to_frame(Vec2 local_point) const { return global_transform().apply(local_point); }
  // The view that a camera among this node's children puts on all of them.
  void set_children_view(Node* camera) { view_ = camera; }
  Node* children_view() const { return view_; }
  // Only cameras answer: the map from neck coordinates to the frame.
  virtual Transform2 view_transform() const { return {}; }

  // Touch routing (see SceneTree::handle_input). Positions are frame coordinates.
  virtual TouchFilter touch_filter() const { return TouchFilter::Ignore; }
  virtual bool touch_hits(Vec2 local) const {
    (void)local;
    return false;
  }

  // Called by the tree; override to react.
  virtual void _enter_tree() {}
  virtual void _ready() {}
  virtual void _exit_tree() {}
  virtual void _process(double delta) { (void)delta; }
  virtual void _physics_process(double delta) { (void)delta; }
  virtual void _input(const input::InputEvent& e) { (void)e; }
  // Draws the node itself, in its own coordinates, before its children.
  virtual void draw(render::Canvas& canvas) { (void)canvas; }
  // Something this node draws changed outside the tree's own events (input, timers, animations,
  // tweens, deferred calls and changes of shape or visibility already ask): the next frame is
  // drawn. A still screen draws nothing.
  void queue_redraw();
  // Whether _process or _physics_process has work now (a strum that repeats, a bar that follows
  // the tilt). While no node has any, and no timer, animation or tween runs, the window runs no
  // frames at all.
  virtual bool has_frame_work() const { return false; }

  // A finger landed on this node (it was under the finger, above any Stop receiver). Return true
  // to follow that finger: its drags and its lift come to _touch_followed.
  virtual bool _touch_began(const input::TouchEvent& e) {
    (void)e;
    return false;
  }
  virtual void _touch_followed(const input::TouchEvent& e) { (void)e; }
  // A finger already down slid onto this node, or off it.
  virtual void _touch_entered(const input::TouchEvent& e) { (void)e; }
  virtual void _touch_exited(const input::TouchEvent& e) { (void)e; }
  // A followed finger was taken away (a list began to scroll under it); no lift will come.
  virtual void _touch_cancelled(int finger) { (void)finger; }
  // The mouse wheel turned over this node, or over something in it that did not take the turn;
  // return true when taken (a list that scrolled, a dial that turned).
  virtual bool _wheel(const input::WheelEvent& e) {
    (void)e;
    return false;
  }
  // Keys and text while this node has the keyboard focus; return true when taken.
  virtual bool _focused_key(const input::KeyEvent& e) {
    (void)e;
    return false;
  }
  virtual bool _focused_text(const input::TextEvent& e) {
    (void)e;
    return false;
  }
  virtual void _focus_exited() {}
  // Touching this node (or anything below it) leaves the keyboard focus where it is: the
  // on-screen keyboard of a focused field.
  virtual bool keeps_focus() const { return false; }

  // Events for the app's handlers (_on_<element>_ready, _on_<element>_tree_exiting, ...).
  std::function<void()> on_ready;
  std::function<void()> on_tree_exiting;  // after the node's _exit_tree, still in the tree
  std::function<void()> on_tree_exited;   // out of the tree, the node still exists

 private:
  friend class SceneTree;
  template <class T>
  friend class NodeHandle;

  void enter(SceneTree* tree);
  void exit();
  void make_ready();
  // `wanted`, or the first of wanted2, wanted3, ... that no other child has. A list of rows with
  // one name starts its search after the last number it gave (`fresh` children only).
  std::string unique_child_name(std::string wanted, const Node* except, bool fresh);
  // A child gave up `name`: the numbering it may have come from goes on from there.
  void name_freed(std::string_view name);

  std::string name_;
  Node* parent_ = nullptr;
  SceneTree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  // Hashes a name as text, so a child is found by a string_view without making a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };
  // The children by name (names are unique among siblings), so adding a row to a long list and
  // finding a child cost the same with five thousand siblings as with five.
  std::unordered_map<std::string, Node*, NameHash, std::equal_to<>> child_by_name_;
  // Where the numbered names of each wanted name go on: every number below it is taken.
  std::unordered_map<std::string, int> next_number_;
  std::vector<std::string> groups_;
  Node* view_ = nullptr;
  detail::Anchor* anchor_ = nullptr;
  bool ready_ = false;
  bool queued_free_ = false;
  bool visible_ = true;
};

template <class T>
NodeHandle<T>::NodeHandle(T* node) {
  if (!node) return;
  Node* base = node;
  if (!base->anchor_) {
    base->anchor_ = new detail::Anchor{base, 1};  // the node's own reference
  }
  anchor_ = base->anchor_;
  typed_ = node;
  detail::retain(anchor_);
}

template <class T>
bool NodeHandle<T>::is(const Node* n) const {
  T* p = get();
  return p && static_cast<const Node*>(p) == n;
}

}  // namespace tavrin::scene
