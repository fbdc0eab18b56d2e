#pragma once

// Plays named animations on the tree's clock: play, queue, stop, is_playing, and an event when an
// animation has played to its end.

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/scene/animation.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"

namespace tavrin::scene {

class AnimationPlayer : public Node, private Clocked {
 public:
  explicit AnimationPlayer(std::string name = "anim");
  ~AnimationPlayer() override;
  std::string_view type_name() const override { return "AnimationPlayer"; }

  Animation& add_animation(std::string name, double length, bool loop = false);
  Animation* animation(std::string_view name);
  bool has_animation(std::string_view name) const;

  // Starts `name` from its start (from its end with a negative speed). Playing the animation that
  // is already playing changes nothing. The first values apply at once. An unknown name is
  // ignored. The queue is kept.
  void play(std::string_view name, double speed = 1.0);
  void play_backwards(std::string_view name) { play(name, -1.0); }
  // Plays `name` once the current animation (and those queued before) has ended; at once when
  // nothing plays.
  void queue(std::string_view name);
  void clear_queue() { queue_.clear(); }
  // Stops where it is (values stay as they are) and forgets the queue.
  void stop();
  bool is_playing() const { return playing_; }
  const std::string& current_animation() const { return current_; }
  double position() const { return position_; }
  // Jumps to a time of the current animation and applies its values (no call-backs fire).
  void seek(double time);

  // After the end of an animation, before a queued one starts.
  std::function<void(const std::string&)> on_animation_finished;

 protected:
  void _enter_tree() final;
  void _exit_tree() final;

 private:
  void advance(double delta) override;
  double next_due() const override;
  void request_redraw_for_step(SceneTree& tree) override;
  void begin(const std::string& name, double speed);
  // The current animation's tracks at the playback position, and what they change redrawn.
  void show_position(const Animation& a);

  std::map<std::string, Animation, std::less<>> animations_;
  std::deque<std::string> queue_;
  std::string current_;
  double position_ = 0.0;
  double speed_ = 1.0;
  bool playing_ = false;
  bool fresh_ = false;  // the next advance also fires the call-backs at the start point
};

}  // namespace tavrin::scene
