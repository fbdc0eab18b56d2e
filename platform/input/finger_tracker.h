#pragma once

// Device finger ids (any 64-bit number) become small finger indices: each new finger takes the
// smallest index that no finger down holds, so the first finger is always 0.

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrin::input {

class FingerTracker {
 public:
  static constexpr int MAX_FINGERS = 20;

  // The index of a finger that lands; the index it already holds when it is down already;
  // nullopt when MAX_FINGERS fingers are down.
  std::optional<int> down(int64_t id);
  std::optional<int> index_of(int64_t id) const;
  // The index the lifted finger held (now free again); nullopt for a finger that is not down.
  std::optional<int> up(int64_t id);
  void clear() { fingers_.clear(); }
  int count() const { return int(fingers_.size()); }

 private:
  struct Finger {
    int64_t id;
    int index;
  };
  std::vector<Finger> fingers_;
};

}  // namespace tavrin::input
