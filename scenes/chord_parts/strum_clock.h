#pragma once

// The chord pad's link between the screen's clock and the mixer's: a note meant for a moment on
// the screen's clock gets the start offset, in frames, that puts it on the matching audio frame,
// so notes sent in different frames keep their spacing whatever the audio block size.
//
// The mixer's rendered-frame count runs ahead of the screen's clock by a lead that rises and
// falls with the device's blocks; the highest lead of the last half second maps both clocks
// onto each other, so a note is never placed before the block it would land in.

#include <cstdint>
#include <deque>

namespace tavrin::app {

class StrumClock {
 public:
  static constexpr double WINDOW_SECONDS = 0.5;
  static constexpr double JUMP_FRAMES = 4410;

  // Each frame, and before each note: the screen's time and the frames the mixer has rendered.
  void observe(double now, uint64_t rendered_frames);
  // Frames into the next block at which a note due at `due` (screen seconds) sounds; 0 for a
  // note that is due already.
  int offset_frames(double due, double now, uint64_t rendered_frames);

 private:
  struct Sample {
    double time;
    double lead;
  };
  std::deque<Sample> samples_;
};

}  // namespace tavrin::app
