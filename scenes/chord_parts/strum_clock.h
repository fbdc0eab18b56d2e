#pragma once

// The chord pad's link between the screen's clock and the mixer's: a note meant for a moment on
// the screen's clock gets the start offset, in frames, that puts it on the matching audio frame,
// so notes sent in different frames keep their spacing whatever the audio block size.
//
// The mixer's rendered-frame count runs ahead of the screen's clock by a lead that rises and
// falls with the device's blocks. The highest lead seen maps both clocks onto each other, so a
// note is never placed before the block it would land in; it follows a rising lead at once and
// a falling one slowly (two clocks drift apart by far less), so it stays put within a strum.

#include <cstdint>

namespace tavrin::app {

class StrumClock {
 public:
  // How fast the mapping follows a lead that falls, in frames per second of the screen's clock.
  static constexpr double FALL_PER_SECOND = 22.05;  // 0.5 ms a second
  // A lead that jumps further than any device block could make it (the sound stalled, or ran on
  // without the screen) starts the mapping afresh.
  static constexpr double JUMP_FRAMES = 4410;

  // Each frame, and before each note: the screen's time and the frames the mixer has rendered.
  void observe(double now, uint64_t rendered_frames);
  // Frames into the next block at which a note due at `due` (screen seconds) sounds; 0 for a
  // note that is due already.
  int offset_frames(double due, double now, uint64_t rendered_frames);

 private:
  bool started_ = false;
  double time_ = 0.0;
  double lead_ = 0.0;  // the mapping's lead
  double last_lead_ = 0.0;
};

}  // namespace tavrin::app
