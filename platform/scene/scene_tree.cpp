/*
 * Moves the tree's clock, runs the callbacks that come due and draws the result. Adds, calls,
 * frees and a screen change asked for while nodes run are only recorded; run_end_of_frame settles
 * them, for frame, pass_idle and flush alike. A callback may free nodes or queue more work, so
 * lists are copied or swapped out before they are walked, and targets are held as handles that
 * read null once the node is gone.
 */
#include "platform/scene/scene_tree.h"

#include <algorithm>
#include <limits>

#include "platform/scene/local_canvas.h"
#include "platform/scene/tree_layers.h"

namespace tavrin::scene {

namespace {
constexpr render::Color STAGE = render::Color::hex(0x121417);
// A callback may queue more work, which the next round picks up; the cap stops endless requeueing,
// and what is left waits for the next flush.
constexpr int MAX_FLUSH_ROUNDS = 64;

class Root final : public Node {
 public:
  Root() : Node("root") {}
  std::string_view type_name() const override { return "Root"; }
};

std::string_view last_part(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

// target reads null both for a call queued without an owner and for one whose owner was freed;
// has_target tells them apart, so the first still runs and the second is dropped.
struct SceneTree::Deferred {
  NodeHandle<Node> target;  // the parent, or the owner of a call
  bool has_target = false;
  std::unique_ptr<Node> child;
  std::function<void()> fn;
  double due = 0.0;  // for timed calls
};

SceneTree::SceneTree() : root_(std::make_unique<Root>()) {
  root_->enter(this);
  root_->make_ready();
}

SceneTree::~SceneTree() {
  // Everything leaves the tree (exit hooks run) while the tree still exists.
  if (root_->tree_) root_->exit();
  // Freed in the body because root_ is declared first and would otherwise die last, after clocked_
  // and the other members that a node's destructor may still reach.
  root_.reset();
}

void SceneTree::register_screen(std::string path, std::function<std::unique_ptr<Node>()> factory) {
  screens_[std::move(path)] = std::move(factory);
}

bool SceneTree::has_screen(std::string_view path) const {
  return screens_.find(path) != screens_.end();
}

bool SceneTree::change_scene(std::string_view path) {
  if (!has_screen(path)) return false;
  pending_scene_ = std::string(path);
  scene_change_pending_ = true;
  return true;
}

void SceneTree::switch_scene() {
  // Cleared first, so a change requested by an exit hook, the factory or on_screen_changed sets it
  // again and gets the next round of run_end_of_frame.
  scene_change_pending_ = false;
  auto it = screens_.find(pending_scene_);
  if (it == screens_.end()) return;
  if (Node* old = current_.get()) {
    // The old screen and everything on it leave (exit hooks run) and are freed first.
    if (old->parent_) old->parent_->remove_child(old);
  }
  current_.reset();
  std::unique_ptr<Node> screen = it->second();
  if (!screen) return;
  screen->set_name(std::string(last_part(it->first)));
  current_path_ = it->first;
  current_ = root_->add_child(std::move(screen));
  if (on_screen_changed) on_screen_changed(current_path_);
}

void SceneTree::add_child_deferred(Node* parent, std::unique_ptr<Node> child) {
  if (!parent || !child) return;
  Deferred d;
  d.target = parent;
  d.has_target = true;
  d.child = std::move(child);
  deferred_.push_back(std::move(d));
}

void SceneTree::call_deferred(Node* owner, std::function<void()> fn) {
  Deferred d;
  d.target = owner;
  d.has_target = owner != nullptr;
  d.fn = std::move(fn);
  deferred_.push_back(std::move(d));
}

void SceneTree::flush() {
  run_end_of_frame();
}

void SceneTree::run_end_of_frame() {
  for (int round = 0; round < MAX_FLUSH_ROUNDS; ++round) {
    if (deferred_.empty() && free_queue_.empty() && !scene_change_pending_) return;
    // Swapped out whole, since a callback may append to deferred_ and move its elements; what it
    // adds runs in the next round.
    auto work = std::exchange(deferred_, {});
    if (!work.empty()) request_redraw();
    for (Deferred& d : work) {
      Node* target = d.target.get();
      if (d.has_target && !target) continue;  // its node is gone
      if (d.child) {
        target->add_child(std::move(d.child));
      } else if (d.fn) {
        d.fn();
      }
    }
    auto doomed = std::exchange(free_queue_, {});
    for (auto& h : doomed) {
      Node* n = h.get();
      // A node queued twice, or freed with an ancestor earlier in this loop, reads null by now;
      // the root is never freed this way.
      if (!n || n == root_.get()) continue;
      if (n->parent_) {
        n->parent_->remove_child(n);  // destroyed here
      }
    }
    if (scene_change_pending_) switch_scene();
  }
}

void SceneTree::node_entered(Node*) {}

void SceneTree::collect(Node* n, std::vector<NodeHandle<Node>>& out) {
  out.emplace_back(n);
  for (const auto& c : n->children_) collect(c.get(), out);
}

void SceneTree::refresh_order() {
  if (!order_stale_ && order_) return;
  auto fresh = std::make_shared<std::vector<NodeHandle<Node>>>();
  fresh->reserve(order_ ? order_->size() : 64);
  collect(root_.get(), *fresh);
  order_ = std::move(fresh);
  order_stale_ = false;
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) {
  std::vector<Node*> out;
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->is_in_group(group)) out.push_back(n);
    for (size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
  }
  return out;
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node*)>& fn) {
  std::vector<NodeHandle<Node>> members;
  for (Node* n : get_nodes_in_group(group)) members.emplace_back(n);
  for (auto& h : members)
    if (Node* n = h.get(); n && n->tree_ == this) fn(n);
}

Node* SceneTree::resolve(std::string_view path) {
  if (path.empty()) return nullptr;
  if (path.front() == '/') return root_->get_node(path);
  if (Node* screen = current_.get())
    if (Node* n = screen->get_node(path)) return n;
  if (Node* n = root_->get_node(path)) return n;
  // The topmost node whose path ends with it: the last in tree order.
  std::string suffix(1, '/');
  // The leading slash makes the match start at a whole name: "ok" finds /root/dialog/ok but not
  // /root/book.
  suffix.append(path.data(), path.size());
  Node* found = nullptr;
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    std::string p = n->path();
    if (p.size() >= suffix.size() &&
        p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
      found = n;
    for (size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
  }
  return found;
}

// The pointers are raw, so a Clocked must remove itself before it dies, as Timer does; the search
// keeps one that registers twice from advancing twice a frame.
void SceneTree::add_clocked(Clocked* c) {
  if (std::find(clocked_.begin(), clocked_.end(), c) == clocked_.end()) clocked_.push_back(c);
}

void SceneTree::remove_clocked(Clocked* c) {
  std::erase(clocked_, c);
}

void SceneTree::after(double seconds, Node* owner, std::function<void()> fn) {
  Deferred d;
  d.target = owner;
  d.has_target = owner != nullptr;
  d.fn = std::move(fn);
  // With seconds at 0, a call made from a timer's timeout comes due in the same run_clock pass, as
  // time_ moves on only after the timers; one made from another one-shot call waits for the next
  // pass.
  d.due = time_ + std::max(0.0, seconds);
  timed_.push_back(std::move(d));
}

void SceneTree::set_tilt_keys_enabled(bool on) {
  tilt_keys_enabled_ = on;
  if (!on) tilt_keys_.release_all();
}

void SceneTree::frame(double delta) {
  if (delta < 0) delta = 0;
  if (tilt_keys_enabled_) tilt_keys_.advance(delta, accelerometer_);

  tick_debt_ += delta;
  int ticks = 0;
  // The tolerance lets steps that sum to a hair under 1/60 s still tick. A frame of 0.25 s owes 15
  // ticks: 8 run and the other 7 are dropped below.
  while (tick_debt_ >= TICK - 1e-9 && ticks < MAX_TICKS_PER_FRAME) {
    tick_debt_ -= TICK;
    ++ticks;
    ++ticks_;
    each_node([](Node* n) { n->_physics_process(TICK); });
  }
  if (tick_debt_ >= TICK) tick_debt_ = 0.0;  // a long stall is not caught up
  if (tick_debt_ < 0) tick_debt_ = 0.0;

  each_node([delta](Node* n) { n->_process(delta); });
  run_clock(delta, true);
  run_end_of_frame();
}

void SceneTree::run_clock(double delta, bool count_frame) {
  // Timers, animations and tweens: each runs only while its node is in the tree.
  auto clocked = clocked_;
  for (Clocked* c : clocked) {
    // Checked against the live list on every step: an earlier callback may have removed c, and
    // perhaps destroyed it.
    if (std::find(clocked_.begin(), clocked_.end(), c) == clocked_.end()) continue;
    if (c->next_due() <= delta + 1e-9) c->request_redraw_for_step(*this);  // it moves or fires
    c->advance(delta);
  }

  time_ += delta;
  if (count_frame) ++frames_;
  // One-shot calls that came due on the clock.
  if (!timed_.empty()) {
    // Moved out before any runs, since a call may use after() and grow timed_. They run in the
    // order they were queued, not by due time.
    std::vector<Deferred> due;
    for (size_t i = 0; i < timed_.size();) {
      if (timed_[i].due <= time_ + 1e-9) {
        due.push_back(std::move(timed_[i]));
        timed_.erase(timed_.begin() + long(i));
      } else {
        ++i;
      }
    }
    for (Deferred& d : due) {
      Node* owner = d.target.get();
      // Stricter than call_deferred: an owner that is alive but out of the tree also loses its
      // call.
      if (d.has_target && (!owner || !owner->tree_)) continue;
      request_redraw();
      d.fn();
    }
  }
}

void SceneTree::request_redraw(const render::Rect& area) {
  if (full_redraw_) return;
  if (!redraw_) {
    redraw_area_ = area;
  } else {
    const double x = std::min(redraw_area_.x, area.x), y = std::min(redraw_area_.y, area.y);
    redraw_area_ = {x, y, std::max(redraw_area_.x + redraw_area_.w, area.x + area.w) - x,
                    std::max(redraw_area_.y + redraw_area_.h, area.y + area.h) - y};
  }
  redraw_ = true;
}

std::optional<render::Rect> SceneTree::redraw_area() const {
  if (!redraw_ || full_redraw_) return std::nullopt;
  return redraw_area_;
}

double SceneTree::idle_for() {
  if (redraw_ || scene_change_pending_ || !deferred_.empty() || !free_queue_.empty()) return 0.0;
  if (tilt_keys_enabled_ && tilt_keys_.held()) return 0.0;
  double wait = std::numeric_limits<double>::infinity();
  for (const Clocked* c : clocked_) wait = std::min(wait, c->next_due());
  for (const Deferred& d : timed_) wait = std::min(wait, d.due - time_);
  if (wait <= 0) return 0.0;
  bool busy = false;
  each_node([&](Node* n) { busy = busy || n->has_frame_work(); });
  return busy ? 0.0 : wait;
}

void SceneTree::pass_idle(double seconds) {
  if (!(seconds > 0)) return;
  run_clock(seconds, false);
  run_end_of_frame();
}

namespace {

void draw_subtree(Node* n, const Transform2& own, render::Canvas& base) {
  LocalCanvas local(base, own);
  n->draw(local);
  if (n->children().empty()) return;
  Transform2 inside = children_space(n, own);
  auto clip = n->children_clip();
  // The clip is given in the node's own space, not the children's, and starts after the node's
  // draw, so it cuts only the children.
  if (clip) base.push_clip(own.apply(*clip));
  for (size_t i = 0; i < n->children().size(); ++i) {
    Node* c = n->children()[i].get();
    // Visible nodes with a canvas layer get their own entry in layers_of, so drawing them here
    // would draw them twice.
    if (!c->visible() || c->canvas_layer()) continue;
    // The child's transform applies first: an offset of 5 inside a scale of 2 and an offset of 10
    // lands at 20.
    draw_subtree(c, inside * c->local_transform(), base);
  }
  if (clip) base.pop_clip();
}

}  // namespace

void SceneTree::draw(render::Canvas& canvas) {
  canvas.clear(STAGE);
  for (const LayerEntry& l : layers_of(root_.get()))
    draw_subtree(l.node, layer_space(root_.get(), l), canvas);
}

}  // namespace tavrin::scene
