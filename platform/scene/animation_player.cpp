/*
 * Plays one named animation at a time, driven by the scene tree's clock while the node is inside
 * the tree. begin() sets the position and shows the values there, advance() moves it on, and
 * next_due() says how long nothing will change. Tracks are applied before call-backs fire at the
 * new position. Call-backs may stop the player or start something else, so advance() checks for
 * that after running them.
 */
#include "platform/scene/animation_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrin::scene {

AnimationPlayer::AnimationPlayer(std::string name) : Node(std::move(name)) {}

AnimationPlayer::~AnimationPlayer() {
  if (tree()) tree()->remove_clocked(this);
}

void AnimationPlayer::_enter_tree() {
  tree()->add_clocked(this);
}
void AnimationPlayer::_exit_tree() {
  tree()->remove_clocked(this);
}

// An existing name gets a new, empty animation in place of the old one, tracks and call-backs
// included.
Animation& AnimationPlayer::add_animation(std::string name, double length, bool loop) {
  auto [it, inserted] = animations_.insert_or_assign(std::move(name), Animation(length, loop));
  return it->second;
}

Animation* AnimationPlayer::animation(std::string_view name) {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

bool AnimationPlayer::has_animation(std::string_view name) const {
  return animations_.find(name) != animations_.end();
}

// Speed 0 counts as 1, and a negative speed starts at the end. fresh_ makes the first advance()
// include call-backs placed exactly at the start, which are not fired here.
void AnimationPlayer::begin(const std::string& name, double speed) {
  Animation* a = animation(name);
  if (!a) return;
  current_ = name;
  speed_ = speed == 0 ? 1.0 : speed;
  position_ = speed_ > 0 ? 0.0 : a->length();
  playing_ = true;
  fresh_ = true;
  show_position(*a);
}

void AnimationPlayer::show_position(const Animation& a) {
  a.apply(a.shown_time(position_));
  if (tree()) request_redraw_for_step(*tree());
}

void AnimationPlayer::request_redraw_for_step(SceneTree& tree) {
  const Animation* a = animations_.count(current_) ? &animations_.at(current_) : nullptr;
  if (const std::optional<render::Rect> area = a ? a->redraw_area() : std::nullopt)
    tree.request_redraw(*area);
  else
    tree.request_redraw();
}

void AnimationPlayer::play(std::string_view name, double speed) {
  if (!has_animation(name)) return;
  // Playing the same animation in the same direction again changes nothing, not even the speed.
  // The opposite direction starts over from the other end.
  if (playing_ && current_ == name && (speed > 0) == (speed_ > 0)) return;
  begin(std::string(name), speed);
}

void AnimationPlayer::queue(std::string_view name) {
  if (!has_animation(name)) return;
  if (!playing_) {
    begin(std::string(name), 1.0);
  } else {
    queue_.emplace_back(name);
  }
}

// The elements keep the values they have, and current_ stays set so that seek() still works.
void AnimationPlayer::stop() {
  playing_ = false;
  queue_.clear();
}

// Shows the values at the time without firing the call-backs passed over.
void AnimationPlayer::seek(double time) {
  Animation* a = animation(current_);
  if (!a) return;
  position_ = std::clamp(time, 0.0, a->length());
  show_position(*a);
}

// Seconds until something changes. With 4 steps a second, position 0.6 and speed 2, the next step
// is at 0.75, due in 0.075 seconds if no call-back or end comes sooner.
double AnimationPlayer::next_due() const {
  if (!playing_) return std::numeric_limits<double>::infinity();
  auto it = animations_.find(current_);
  if (it == animations_.end() || fresh_) return 0.0;
  const Animation& a = it->second;
  const double rate = a.steps_per_second();
  // Backwards, and every frame without steps: it changes something every frame.
  if (rate <= 0 || speed_ <= 0) return 0.0;
  // The next step, the next call-back or the end (a loop's wrap), whichever comes first.
  double next = (std::floor(position_ * rate + 1e-9) + 1) / rate;
  next = std::min(next, a.length());
  if (const std::optional<double> call = a.next_call_after(position_)) next = std::min(next, *call);
  return std::max(0.0, (next - position_) / speed_);
}

void AnimationPlayer::advance(double delta) {
  if (!playing_) return;
  Animation* a = animation(current_);
  if (!a) {
    playing_ = false;
    return;
  }
  const std::string name = current_;
  double length = a->length();
  double from = position_;
  double to = position_ + delta * speed_;
  // Cleared before any call-back runs, so that a begin() inside one can set it again.
  bool include_from = std::exchange(fresh_, false);

  if (a->loop() && length > 0) {
    // Wrap around as often as needed, firing the calls of each pass.
    int guard = 0;
    // With length 1, going from 0.9 to 1.2 fires the calls after 0.9 up to 1, then goes on from 0
    // to 0.2 with those at 0 included. Landing exactly on the length does not wrap yet.
    while ((to > length || to < 0) && guard++ < 1000) {
      double edge = to > length ? length : 0.0;
      a->fire_calls(from, edge, include_from);
      if (!playing_ || current_ != name) return;
      from = edge == length ? 0.0 : length;
      to += edge == length ? -length : length;
      include_from = true;
    }
    // Stored before the call-backs fire, so a seek() inside one is not overwritten.
    position_ = to;
    a->apply(a->shown_time(position_));
    a->fire_calls(from, to, include_from);
    return;
  }

  bool ended = speed_ > 0 ? to >= length - 1e-9 : to <= 1e-9;
  // Pinned to the exact end, so the last values and calls are not missed through rounding.
  position_ = ended ? (speed_ > 0 ? length : 0.0) : to;
  a->apply(a->shown_time(position_));
  a->fire_calls(from, position_, include_from);
  if (!playing_ || current_ != name || !ended) return;  // a call-back played something else
  // Cleared before the handler runs, as play() would otherwise ignore a request for the same
  // animation.
  playing_ = false;
  if (on_animation_finished) on_animation_finished(name);
  if (playing_ || !tree()) return;  // the handler started one itself
  // Starts the first queued name that still exists, at normal speed, and drops the missing ones
  // before it.
  while (!queue_.empty()) {
    std::string next = queue_.front();
    queue_.pop_front();
    if (has_animation(next)) {
      begin(next, 1.0);
      break;
    }
  }
}

}  // namespace tavrin::scene
