#pragma once

// Plays a replay into the scene tree, frame by frame, on whatever clock drives the frames: the
// simulated one of headless runs or the real one of the window.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/replay.h"

namespace tavrin::shell {

// Saves the frame just drawn as a PNG; false with a reason when it cannot.
using SaveShot = std::function<bool(const std::filesystem::path&, std::string* error)>;

class ReplayPlayer {
 public:
  ReplayPlayer(Replay replay, scene::SceneTree& tree);

  // At the start of a frame whose time is `now` (seconds since the run began): the fingers of
  // the last frame's taps lift, then every event due by now applies, in file order. False on an
  // event that cannot apply (a path that names no element); error() says which line and why.
  bool begin_frame(double now);
  // After the frame ran and was drawn: this frame's shots and tree dumps, in file order.
  bool end_frame(const SaveShot& save_shot);

  // A quit was played, or the run reached one second after the last event.
  bool finished(double now) const;
  bool needs_shot() const;
  const std::string& error() const { return error_; }
  // Exit status for the error: 2, as for every line of a replay that cannot be played (a shot or
  // tree that cannot be written included).
  int error_status() const { return error_status_; }

 private:
  bool apply(size_t index, double now);
  bool fail(const ReplayEvent& e, std::string message);
  scene::Node* element(const ReplayEvent& e);
  std::optional<Vec2> element_centre(const ReplayEvent& e);
  void touch(input::TouchEvent::Kind kind, int finger, Vec2 position);
  int lowest_free_finger() const;
  bool superseded_move(size_t index, double now) const;

  Replay replay_;
  scene::SceneTree& tree_;
  size_t next_ = 0;
  double frame_time_ = 0;
  bool quit_ = false;
  std::vector<const ReplayEvent*> outputs_;     // shots and dumps of the current frame
  std::vector<int> tap_lifts_;                  // fingers of taps, lifted next frame
  std::vector<std::pair<bool, Vec2>> fingers_;  // held by the replay, and where
  std::string error_;
  int error_status_ = 0;
};

}  // namespace tavrin::shell
