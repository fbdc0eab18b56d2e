/*
 * Keeps a short list of the fingers that are down, each with its id and index; down adds an entry,
 * up removes it, and searches are linear because the list stays within MAX_FINGERS.
 */
#include "platform/input/finger_tracker.h"

#include <algorithm>

namespace tavrin::input {

std::optional<int> FingerTracker::down(int64_t id) {
  if (auto held = index_of(id)) return held;
  if (count() >= MAX_FINGERS) return std::nullopt;
  // Tries 0, 1, 2 and so on until one is unused: with 0 and 2 held, the new finger gets 1.
  int index = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.index == index; }))
    ++index;
  fingers_.push_back({id, index});
  return index;
}

std::optional<int> FingerTracker::index_of(int64_t id) const {
  for (const Finger& f : fingers_)
    if (f.id == id) return f.index;
  return std::nullopt;
}

std::optional<int> FingerTracker::up(int64_t id) {
  auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
  if (it == fingers_.end()) return std::nullopt;
  int index = it->index;
  fingers_.erase(it);
  return index;
}

}  // namespace tavrin::input
