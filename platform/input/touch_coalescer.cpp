#include "platform/input/touch_coalescer.h"

#include <utility>

namespace tavrin::input {

void TouchCoalescer::push(const TouchEvent& e) {
  if (e.kind == TouchEvent::Kind::Move) {
    // The finger's pending drag, if no down or up of that finger came after it, moves to the
    // back with the new position.
    for (size_t i = events_.size(); i-- > 0;) {
      const TouchEvent& seen = events_[i];
      if (seen.finger != e.finger) continue;
      if (seen.kind == TouchEvent::Kind::Move) events_.erase(events_.begin() + long(i));
      break;
    }
  }
  events_.push_back(e);
}

std::vector<TouchEvent> TouchCoalescer::take() {
  return std::exchange(events_, {});
}

}  // namespace tavrin::input
