#pragma once

// The tree of the running app: a root that holds the process-wide nodes and the one current
// screen, the clock, the fixed tick, the end-of-frame work and the routing of input.
//
// A frame (frame(delta)): the fixed ticks that came due (in whole ticks), _process on every node,
// then timers, animations and tweens on the tree's clock, then the end of the frame: nodes added
// with add_child_deferred join, queued nodes are freed, and a requested change of screen happens
// (the old screen leaves the tree, its exit hooks run, it is freed, then the new one is built).
//
// Input is handled as it arrives (handle_input): _input on every node first, parents before
// children; then a touch goes to what lies under it, topmost first, and a turn of the mouse wheel
// to the first node under the pointer, or above it in the tree, that takes it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/accelerometer.h"
#include "platform/input/input_event.h"
#include "platform/input/tilt_keys.h"
#include "platform/render/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/node_handle.h"

namespace tavrin::scene {

class Clocked;

class SceneTree {
 public:
  static constexpr double TICK = 1.0 / 60.0;
  // After a stall the fixed tick catches up at most this many ticks in one frame.
  static constexpr int MAX_TICKS_PER_FRAME = 8;

  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node* root() { return root_.get(); }
  Node* current_scene() { return current_.get(); }

  // Screens by path ("scenes/guitar"); the screen node takes the last part of the path as its
  // name ("guitar"), so its elements read "/root/guitar/...".
  void register_screen(std::string path, std::function<std::unique_ptr<Node>()> factory);
  bool has_screen(std::string_view path) const;
  // At the end of this frame. Returns false (and nothing changes) when no screen has that path.
  bool change_scene(std::string_view path);
  const std::string& current_scene_path() const { return current_path_; }

  // Added at the end of the current frame; dropped if the parent is gone by then.
  void add_child_deferred(Node* parent, std::unique_ptr<Node> child);
  // Runs at the end of the current frame, unless owner is freed first.
  void call_deferred(Node* owner, std::function<void()> fn);

  std::vector<Node*> get_nodes_in_group(std::string_view group);
  // Calls fn on every node of the group, in tree order.
  void call_group(std::string_view group, const std::function<void(Node*)>& fn);

  // "/root/..." from the root; otherwise against the current screen first, then against the
  // root, then the topmost node whose path ends with it (dialogs added anywhere on top).
  Node* resolve(std::string_view path);

  void handle_input(const input::InputEvent& e);
  // Stops the current event from reaching further nodes (from an _input handler).
  void set_input_as_handled() { input_handled_ = true; }

  void frame(double delta);
  // The end-of-frame work, on its own (start-up builds the first screen with it).
  void flush();
  // Draws the stage and every visible node, layer by layer.
  void draw(render::Canvas& canvas);

  // A still screen costs nothing: a frame is drawn only when something visible changed. The
  // tree asks for one itself on input, on a change of its shape or of a node's visibility (a
  // change of screen too), after deferred and one-shot calls and while timers fire and
  // animations and tweens run; nodes ask through Node::queue_redraw.
  void request_redraw() { redraw_ = full_redraw_ = true; }
  // Only `area` (frame units) changed: a frame whose every request named an area is drawn over
  // their union alone (an indicator that beats, a string that glows).
  void request_redraw(const render::Rect& area);
  bool redraw_requested() const { return redraw_; }
  // What the pending redraw covers: the union of the areas asked for, or none when it is the
  // whole frame.
  std::optional<render::Rect> redraw_area() const;
  // The frame is being drawn: the request is met. False when nothing asked.
  bool take_redraw() {
    full_redraw_ = false;
    return std::exchange(redraw_, false);
  }
  // Seconds on the tree's clock until it next needs a frame: 0 while a redraw or end-of-frame
  // work is pending, a tilt key is held, a node has frame work or an animation or tween runs;
  // otherwise the time to the next timer or one-shot call, infinity when none waits.
  double idle_for();
  // The clock moves on over a stretch in which the tree needed no frame: the timers and one-shot
  // calls that come due run, no _process and no tick does.
  void pass_idle(double seconds);

  input::Accelerometer& accelerometer() { return accelerometer_; }
  // The desktop's arrow-key tilt; off where a real sensor sets the accelerometer.
  void set_tilt_keys_enabled(bool on);
  double time() const { return time_; }
  uint64_t frame_count() const { return frames_; }
  uint64_t tick_count() const { return ticks_; }

  // A one-shot call after `seconds` on the tree's clock, dropped if owner is freed first.
  void after(double seconds, Node* owner, std::function<void()> fn);

  // The node that takes keys and text first (a text field). Cleared when it leaves the tree.
  Node* focus_owner() const { return focus_.get(); }
  void set_focus(Node* node);
  void release_focus(const Node* node);
  // The text field the user touched last, for typed text that names no field.
  Node* last_text_field() const { return last_text_field_.get(); }
  void set_last_text_field(Node* node) { last_text_field_ = node; }

  // What a touch at a frame point reaches, topmost first, up to and including the first Stop.
  std::vector<NodeHandle<Node>> touch_receivers_at(Vec2 frame_point) {
    return receivers_at(frame_point);
  }

  // Fingers currently down, by finger index.
  bool finger_down(int finger) const;
  // Stops routing a finger to the nodes that follow it (they get _touch_cancelled), except keep.
  void cancel_touch(int finger, const Node* keep = nullptr);

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  std::function<void(const std::string&)> on_screen_changed;

  // Nodes that run on the tree's clock (timers, animation players, tweens) register here.
  void add_clocked(Clocked* c);
  void remove_clocked(Clocked* c);

 private:
  friend class Node;
  struct Finger {
    bool down = false;
    Vec2 position;
    std::vector<NodeHandle<Node>> followers;
    std::vector<NodeHandle<Node>> under;
  };
  struct Deferred;

  void node_entered(Node* n);
  void node_exiting(Node* n);
  // A node of the tree gained, lost or reordered children.
  void structure_changed() {
    order_stale_ = true;
    request_redraw();
  }
  void collect(Node* n, std::vector<NodeHandle<Node>>& out);
  // Calls fn on every node in the tree, in tree order.
  template <class F>
  void each_node(F&& fn);
  void refresh_order();
  void route_touch(const input::TouchEvent& e);
  void route_wheel(const input::WheelEvent& e);
  void handle_key(const input::KeyEvent& e);
  void dispatch_input(const input::InputEvent& e);
  std::vector<NodeHandle<Node>> receivers_at(Vec2 frame_point);
  void run_end_of_frame();
  // Timers, animations, tweens and one-shot calls over delta on the tree's clock.
  void run_clock(double delta, bool count_frame);
  void switch_scene();
  Finger& finger(int index);

  std::unique_ptr<Node> root_;
  NodeHandle<Node> current_;
  std::string current_path_;
  std::map<std::string, std::function<std::unique_ptr<Node>()>, std::less<>> screens_;
  std::string pending_scene_;
  bool scene_change_pending_ = false;
  std::vector<Deferred> deferred_;
  std::vector<Deferred> timed_;
  std::vector<NodeHandle<Node>> free_queue_;
  // Every node in tree order, kept until the tree's shape changes: input and each frame walk it
  // several times. Shared, so a walk keeps its own list while a call it makes changes the tree.
  std::shared_ptr<const std::vector<NodeHandle<Node>>> order_;
  bool order_stale_ = true;
  std::vector<Clocked*> clocked_;
  std::vector<std::unique_ptr<Finger>> fingers_;
  NodeHandle<Node> focus_;
  NodeHandle<Node> last_text_field_;
  input::Accelerometer accelerometer_;
  input::TiltKeys tilt_keys_;
  bool tilt_keys_enabled_ = true;
  double time_ = 0.0;
  double tick_debt_ = 0.0;
  uint64_t frames_ = 0;
  uint64_t ticks_ = 0;
  bool input_handled_ = false;
  bool quit_requested_ = false;
  bool redraw_ = true;
  bool full_redraw_ = true;
  render::Rect redraw_area_;
};

template <class F>
void SceneTree::each_node(F&& fn) {
  refresh_order();
  // Nodes that join during the walk wait for the next one; those that leave are skipped.
  const auto nodes = order_;
  for (const auto& h : *nodes) {
    Node* n = h.get();
    if (n && n->tree_ == this) fn(n);
  }
}

// A node driven by the tree's clock, after every node's _process of the frame.
class Clocked {
 public:
  virtual ~Clocked() = default;
  virtual void advance(double delta) = 0;
  // Seconds until it next acts: 0 while it changes something every frame (an animation or a
  // tween that runs), the time left of a running timer, infinity while it waits for nothing.
  virtual double next_due() const = 0;
  // It is due this frame: what it may change is to be drawn again; the whole frame unless it
  // knows better.
  virtual void request_redraw_for_step(SceneTree& tree) { tree.request_redraw(); }
};

}  // namespace tavrin::scene
