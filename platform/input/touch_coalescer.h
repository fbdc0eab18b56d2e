#pragma once

// Drags arrive at the device's rate; gestures that apply a whole offset per drag must behave the
// same on any device, so the drags of one finger between two frames collapse into one, at the
// latest position. Downs and ups are kept, in order, and a drag never moves across them.

#include <vector>

#include "platform/input/input_event.h"

namespace tavrin::input {

class TouchCoalescer {
 public:
  void push(const TouchEvent& e);
  // Everything pushed since the last take, drags coalesced; empties the coalescer.
  std::vector<TouchEvent> take();
  bool empty() const { return events_.empty(); }

 private:
  std::vector<TouchEvent> events_;
};

}  // namespace tavrin::input
