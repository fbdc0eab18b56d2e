// Input as it arrives: _input on every node, then a touch to what lies under it and to the nodes
// that follow its finger, keys and text to the focus owner first, and the focus itself.

#include <algorithm>

#include "platform/scene/scene_tree.h"

namespace tavrin::scene {

// The focus is cleared before _focus_exited runs, so the hook no longer finds this node as its
// owner. The node is also struck from each finger's lists, so later moves and the lift are not
// sent to it.
void SceneTree::node_exiting(Node* n) {
  if (focus_.is(n)) {
    focus_.reset();
    n->_focus_exited();
  }
  for (auto& f : fingers_) {
    // Slots for indexes that no touch has used yet are null.
    if (!f) continue;
    std::erase_if(f->followers, [&](const NodeHandle<Node>& h) { return h.is(n); });
    std::erase_if(f->under, [&](const NodeHandle<Node>& h) { return h.is(n); });
  }
}

// Makes the slot on first use. Each Finger has its own allocation, so a Finger& held across a hook
// stays valid when another index makes the vector grow.
SceneTree::Finger& SceneTree::finger(int index) {
  if (index < 0) index = 0;
  if (size_t(index) >= fingers_.size()) fingers_.resize(size_t(index) + 1);
  if (!fingers_[size_t(index)]) fingers_[size_t(index)] = std::make_unique<Finger>();
  return *fingers_[size_t(index)];
}

bool SceneTree::finger_down(int index) const {
  return index >= 0 && size_t(index) < fingers_.size() && fingers_[size_t(index)] &&
         fingers_[size_t(index)]->down;
}

// The finger itself stays down; it just loses its followers, apart from `keep` (null spares none).
// The list is emptied before the hooks run and walked as a local, so a hook may cancel again
// without disturbing the loop.
void SceneTree::cancel_touch(int index, const Node* keep) {
  if (!finger_down(index)) return;
  Finger& f = finger(index);
  auto followers = std::exchange(f.followers, {});
  for (auto& h : followers) {
    if (h.is(keep)) {
      f.followers.push_back(h);
      continue;
    }
    if (Node* n = h.get()) n->_touch_cancelled(index);
  }
}

void SceneTree::set_focus(Node* node) {
  if (focus_.is(node)) return;
  Node* old = focus_.get();
  // The new owner is in place before the old one hears of it, so its hook sees where the focus
  // went.
  focus_ = node;
  if (old) old->_focus_exited();
}

void SceneTree::release_focus(const Node* node) {
  if (!focus_.is(node)) return;
  Node* old = focus_.get();
  focus_.reset();
  old->_focus_exited();
}

// Once a node marks the event handled, no further _input is called. Each dispatch resets the flag,
// so a caller that needs the answer reads it before dispatching again.
void SceneTree::dispatch_input(const input::InputEvent& e) {
  input_handled_ = false;
  each_node([&](Node* n) {
    if (!input_handled_) n->_input(e);
  });
}

void SceneTree::handle_input(const input::InputEvent& e) {
  request_redraw();
  if (auto* touch = std::get_if<input::TouchEvent>(&e)) {
    // A finger that lands twice without lifting lifts first, so nothing stays pressed.
    if (touch->kind == input::TouchEvent::Kind::Down && finger_down(touch->finger)) {
      handle_input(input::TouchEvent{input::TouchEvent::Kind::Up, touch->finger,
                                     finger(touch->finger).position});
    }
    // A move or lift without a landing is dropped before even _input sees it.
    if (touch->kind != input::TouchEvent::Kind::Down && !finger_down(touch->finger)) return;
    dispatch_input(e);
    // A handled landing can be blocked, but moves and lifts still go to route_touch: a follower
    // must get its lift even when some _input took the event.
    bool blocked = input_handled_ && touch->kind == input::TouchEvent::Kind::Down;
    input_handled_ = false;
    if (!blocked) {
      route_touch(*touch);
    } else {
      finger(touch->finger).down = true;  // its lift still comes
      finger(touch->finger).position = touch->position;
    }
    return;
  }
  if (auto* key = std::get_if<input::KeyEvent>(&e)) {
    handle_key(*key);
    return;
  }
  if (auto* wheel = std::get_if<input::WheelEvent>(&e)) {
    dispatch_input(e);
    bool handled = input_handled_;
    input_handled_ = false;
    if (!handled) route_wheel(*wheel);
    return;
  }
  if (auto* text = std::get_if<input::TextEvent>(&e)) {
    if (Node* f = focus_.get(); f && f->_focused_text(*text)) return;
    dispatch_input(e);
    return;
  }
  dispatch_input(e);
}

void SceneTree::handle_key(const input::KeyEvent& e) {
  // A key the focus owner takes goes no further: not to the tilt keys, not to _input, and it makes
  // no back request.
  if (Node* f = focus_.get(); f && f->_focused_key(e)) return;
  if (tilt_keys_enabled_ && !e.repeat) tilt_keys_.key(e.key, e.pressed);
  dispatch_input(e);
  bool handled = input_handled_;
  input_handled_ = false;
  // A held key repeats, but asks to go back at most once, on its first press, and just when no
  // _input took that press.
  if (!handled && e.pressed && !e.repeat &&
      (e.key == input::Key::Escape || e.key == input::Key::Backspace))
    dispatch_input(input::BackRequest{});
}

void SceneTree::route_wheel(const input::WheelEvent& e) {
  // From what lies under the pointer, topmost first, up through the nodes that hold it: a dial in
  // a list turns, the list around it scrolls when the turn lands elsewhere on it.
  std::vector<Node*> asked;
  for (auto& h : receivers_at(e.position)) {
    for (Node* n = h.get(); n; n = n->parent_) {
      // A node already asked had its ancestors asked too, so the climb can end here. With a dial
      // above its list, the dial's climb asks dial, list and root; the list's own climb then stops
      // at once.
      if (std::find(asked.begin(), asked.end(), n) != asked.end()) break;
      asked.push_back(n);
      if (n->tree_ == this && n->_wheel(e)) return;
    }
  }
}

void SceneTree::route_touch(const input::TouchEvent& e) {
  using Kind = input::TouchEvent::Kind;
  Finger& f = finger(e.finger);
  f.position = e.position;
  switch (e.kind) {
    case Kind::Down: {
      f.down = true;
      f.followers.clear();
      f.under = receivers_at(e.position);
      if (Node* focused = focus_.get()) {
        bool keep = false;
        for (auto& h : f.under)
          for (Node* n = h.get(); n && !keep; n = n->parent_)
            keep = n == focused || n->keeps_focus();
        // Focus survives a touch on the focused node, on something inside it, or inside a node
        // that keeps_focus; a touch on empty ground drops it. This comes before _touch_began, so a
        // field that takes the focus there does not lose it again.
        if (!keep) release_focus(focused);
      }
      // A copy, because a hook that removes nodes edits f.under through node_exiting.
      auto under = f.under;
      for (auto& h : under) {
        Node* n = h.get();
        if (!n || n->tree_ != this) continue;
        if (n->_touch_began(e)) finger(e.finger).followers.push_back(h);
      }
      break;
    }
    case Kind::Move: {
      auto followers = f.followers;
      for (auto& h : followers)
        if (Node* n = h.get()) n->_touch_followed(e);
      // A follower's hook may have ended the touch; then nothing is entered or exited.
      Finger& g = finger(e.finger);
      if (!g.down) break;
      auto now = receivers_at(e.position);
      // The new list is stored before the hooks run. Going from {A, B} to {B, C}, A is exited,
      // then C is entered, and B hears nothing.
      auto before = std::exchange(g.under, now);
      auto contains = [](const std::vector<NodeHandle<Node>>& v, const NodeHandle<Node>& h) {
        return std::any_of(v.begin(), v.end(), [&](const auto& x) { return x.get() == h.get(); });
      };
      for (auto& h : before)
        if (Node* n = h.get(); n && !contains(now, h)) n->_touch_exited(e);
      for (auto& h : now)
        if (Node* n = h.get(); n && n->tree_ == this && !contains(before, h)) n->_touch_entered(e);
      break;
    }
    case Kind::Up: {
      // The finger counts as lifted before any hook runs, so cancel_touch called from one does
      // nothing.
      f.down = false;
      auto followers = std::exchange(f.followers, {});
      auto under = std::exchange(f.under, {});
      for (auto& h : followers)
        if (Node* n = h.get()) n->_touch_followed(e);
      // Nodes the finger slid onto learn that it is gone.
      for (auto& h : under) {
        Node* n = h.get();
        // Followers have just had the lift through _touch_followed, so they get no exit as well.
        bool followed = std::any_of(followers.begin(), followers.end(),
                                    [&](const NodeHandle<Node>& x) { return x.get() == n; });
        if (n && !followed) n->_touch_exited(e);
      }
      break;
    }
  }
}

}  // namespace tavrin::scene
