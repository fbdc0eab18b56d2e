#pragma once

// The most voices a renderer keeps in real time on one core, found by bisection rather than read
// off a list of counts, so the figure is the limit itself however fast the machine is.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace tavrin::bench {

// Seconds of sound made per second of one core by `render_block` (one block of `frames` at
// `sample_rate`): a few blocks untimed, then the median block over about `seconds`, so other
// work on a shared machine lands in a few blocks instead of the figure.
inline double x_realtime_of(const std::function<void()>& render_block, int frames, int sample_rate,
                            double seconds = 0.25) {
  using clock = std::chrono::steady_clock;
  for (int i = 0; i < 3; ++i) render_block();
  std::vector<double> times;
  const auto start = clock::now();
  while (times.size() < 9 ||
         std::chrono::duration<double>(clock::now() - start).count() < seconds) {
    const auto t0 = clock::now();
    render_block();
    times.push_back(std::chrono::duration<double>(clock::now() - t0).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return double(frames) / sample_rate / times[times.size() / 2];
}

struct RealtimeLimit {
  int voices = 0;           // the most voices measured at real time or faster
  double x_realtime = 0.0;  // at that count
  bool capped = false;      // even `most` voices kept up
};

// `x_realtime(n)` measures n voices. The count doubles from `first` until one falls short of
// real time (or `most` is reached), then the gap is halved until it is within 1 %.
inline RealtimeLimit find_realtime_limit(const std::function<double(int)>& x_realtime, int first,
                                         int most) {
  RealtimeLimit limit;
  int lo = 0, hi = std::min(first, most);
  for (;;) {
    double x = x_realtime(hi);
    if (x < 1.0) break;
    limit.voices = lo = hi;
    limit.x_realtime = x;
    if (hi == most) {
      limit.capped = true;
      return limit;
    }
    hi = std::min(2 * hi, most);
  }
  while (hi - lo > std::max(8, lo / 100)) {
    int mid = lo + (hi - lo) / 2;
    double x = x_realtime(mid);
    if (x >= 1.0) {
      limit.voices = lo = mid;
      limit.x_realtime = x;
    } else {
      hi = mid;
    }
  }
  return limit;
}

}  // namespace tavrin::bench
