#pragma once

// Strumming on the chord pad: every finger's moves are followed, and each string a move enters
// sounds at the moment the finger crossed its edge, spaced inside the audio block as the finger
// crossed the strings. A touch landing on a string is struck at once by its touch button.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/input_event.h"
#include "scenes/chord_parts/strum_clock.h"
#include "scenes/chord_parts/strum_tracker.h"

namespace tavrin::ui {
class Control;
}

namespace tavrin::app {

class ChordBoard;

// What the strummer needs of the screen it sits on.
struct PadStrummerHost {
  // Its tree's clock, and the menus and popups over the strings, found by name.
  const ui::Control* screen = nullptr;
  const ChordBoard* board = nullptr;  // the strings to strum
};

class PadStrummer {
 public:
  // Crossings further apart than this start a new strum, with its own delay.
  static constexpr double STRUM_GAP_SECONDS = 0.25;

  explicit PadStrummer(PadStrummerHost host);
  PadStrummer(const PadStrummer&) = delete;
  PadStrummer& operator=(const PadStrummer&) = delete;

  void handle_touch(const input::TouchEvent& e);
  // Every frame: the frame's length and the two clocks.
  void process_frame(double delta);
  // The screen goes: every finger is forgotten.
  void clear();

 private:
  std::vector<StrumTracker::Target> strum_targets() const;
  bool covered(Vec2 frame_point) const;
  uint64_t audio_clock() const;

  PadStrummerHost host_;
  StrumTracker strum_;
  StrumClock clock_;
  struct Strum {
    double delay = 0.0;
    double last = -1e9;
  };
  std::map<int, Strum> strums_;
  double frame_seconds_;
};

}  // namespace tavrin::app
