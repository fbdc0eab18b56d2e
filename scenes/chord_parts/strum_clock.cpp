#include "scenes/chord_parts/strum_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace tavrin::app {

void StrumClock::observe(double now, uint64_t rendered_frames) {
  const double lead = double(rendered_frames) - now * audio::SAMPLE_RATE;
  // A clock that went back, or a lead that jumped by more than any device block could make it
  // (the sound stalled, or ran on without the screen), starts the window afresh.
  if (!samples_.empty() &&
      (now < samples_.back().time || std::abs(lead - samples_.back().lead) > JUMP_FRAMES))
    samples_.clear();
  samples_.push_back({now, lead});
  while (samples_.size() > 1 && samples_.front().time < now - WINDOW_SECONDS) samples_.pop_front();
}

int StrumClock::offset_frames(double due, double now, uint64_t rendered_frames) {
  observe(now, rendered_frames);
  double lead = samples_.front().lead;
  for (const Sample& s : samples_) lead = std::max(lead, s.lead);
  const double target = due * audio::SAMPLE_RATE + lead;
  const double offset = std::round(target - double(rendered_frames));
  return offset > 0 ? int(std::min(offset, 1e9)) : 0;
}

}  // namespace tavrin::app
