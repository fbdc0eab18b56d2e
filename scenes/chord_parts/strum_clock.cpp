/*
 * Keeps a running lead of the mixer's frame count over the screen's clock and uses it to turn a
 * note's due time into a start offset.
 */
#include "scenes/chord_parts/strum_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace tavrin::app {

void StrumClock::observe(double now, uint64_t rendered_frames) {
  const double lead = double(rendered_frames) - now * audio::SAMPLE_RATE;
  if (!started_ || now < time_ || std::abs(lead - last_lead_) > JUMP_FRAMES) {
    started_ = true;
    lead_ = lead;
  } else {
    lead_ = std::max(lead, lead_ - FALL_PER_SECOND * (now - time_));
  }
  time_ = now;
  last_lead_ = lead;
}

int StrumClock::offset_frames(double due, double now, uint64_t rendered_frames) {
  observe(now, rendered_frames);
  // Capped at 1e9 so that the conversion to int cannot overflow.
  const double offset = std::round(due * audio::SAMPLE_RATE + lead_ - double(rendered_frames));
  return offset > 0 ? int(std::min(offset, 1e9)) : 0;
}

}  // namespace tavrin::app
