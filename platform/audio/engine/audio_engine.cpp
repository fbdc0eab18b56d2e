/*
 * Splits a request into blocks of at most MAX_BLOCK_FRAMES and numbers commands as it applies
 * them, which is what released_ counts in.
 */
#include "platform/audio/engine/audio_engine.h"

#include <algorithm>

#include "platform/audio/dsp/denormal_guard.h"

namespace tavrin::audio {

void AudioEngine::render(float* out, int frames) {
  const DenormalGuard denormals_off;
  while (frames > 0) {
    int n = std::min(frames, MAX_BLOCK_FRAMES);
    Command command;
    // Must come before the commands: a timed StartVoice measures its offset from this frame.
    graph_.set_block_start(rendered_.load(std::memory_order_relaxed));
    while (queue_.try_pop(command)) graph_.apply(command, ++applied_);
    graph_.render_block(out, n);
    // What a fade still reads stays unreleased until the fade is over.
    uint64_t fading = graph_.oldest_fading_command();
    // With 12 commands applied and the oldest fade made by command 9, this gives 8.
    uint64_t done = fading == UINT64_MAX ? applied_ : std::min(applied_, fading - 1);
    if (done != released_.load(std::memory_order_relaxed))
      released_.store(done, std::memory_order_release);
    rendered_.fetch_add(uint64_t(n), std::memory_order_relaxed);
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace tavrin::audio
