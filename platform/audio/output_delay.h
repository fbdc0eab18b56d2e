#pragma once

// How long the open sound output holds what the mixer made before it is heard: the blocks the
// device keeps ready, plus what the system says its own path adds (a browser tells its audio
// context's base and output latency; SDL on the desktop tells nothing past its buffer). Whoever
// opens the device sets the source; screens read it the same way on every platform. Main thread.

#include <functional>
#include <optional>

namespace tavrin::audio {

struct OutputDelay {
  double buffered_seconds = 0;  // the device's own blocks waiting to play
  double system_seconds = 0;    // the system's path past them, where it says
  bool system_known = false;    // false: the system adds an unknown delay on top
  double total_seconds() const { return buffered_seconds + system_seconds; }
};

// Empty clears it (the device closed).
void set_output_delay_source(std::function<OutputDelay()> source);
// The open device's figure now; none while nothing plays to a listener (headless, silent).
std::optional<OutputDelay> output_delay();

}  // namespace tavrin::audio
