/*
 * Mixes what a feed holds ready into a bus under a linear gain ramp, one contiguous run at a time,
 * and moves the voice on by the frames mixed.
 */
#include "platform/audio/engine/feed_render.h"

#include <algorithm>

namespace tavrin::audio {

int render_feed(const StreamFeed& feed, VoiceBlock& voice, float* left, float* right, int frames,
                bool* starved) {
  if (starved) *starved = false;
  if (frames <= 0) return 0;
  const int64_t first = int64_t(voice.position);
  const int64_t end = feed.end();
  const int64_t readable = std::min(feed.readable_end(), end);
  // With first at 900, 1000 readable and 256 asked for, n is 100; a position past the readable end
  // gives 0.
  const int n = int(std::clamp<int64_t>(readable - first, 0, frames));
  if (n < frames && readable < end && starved) *starved = true;
  // The same sums as a stream copied at pitch scale 1, so a take sounds the same either way.
  const float g = voice.gain_from;
  // The slope spans the frames asked for, so a short render stops partway along the ramp.
  const float g_step = (voice.gain_to - voice.gain_from) / float(frames);
  int i = 0;
  while (i < n) {
    int64_t run = 0;
    const float* in_l = feed.at(0, first + i, &run);
    const float* in_r = feed.at(1, first + i, nullptr);
    const int m = int(std::min<int64_t>(run, n - i));
    if (g_step == 0.0f) {
      for (int k = 0; k < m; ++k) {
        left[i + k] += g * in_l[k];
        right[i + k] += g * in_r[k];
      }
    } else {
      for (int k = 0; k < m; ++k) {
        const float gi = g + g_step * float(i + k + 1);
        left[i + k] += gi * in_l[k];
        right[i + k] += gi * in_r[k];
      }
    }
    i += m;
  }
  voice.position += n;
  return n;
}

}  // namespace tavrin::audio
