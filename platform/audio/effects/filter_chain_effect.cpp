#include "platform/audio/effects/filter_chain_effect.h"

#include "platform/audio/dsp/denormal_guard.h"

namespace tavrin::audio {

namespace {

bool silent(const float* x, int frames) {
  for (int n = 0; n < frames; ++n)
    if (x[n] != 0.0f) return false;
  return true;
}

}  // namespace

void FilterChainEffect::prepare(float sample_rate, int) {
  const double rate = sample_rate > 0.0f ? double(sample_rate) : 44100.0;
  left_.set(design_, rate);
  right_.set(design_, rate);
  at_rest_ = true;
}

void FilterChainEffect::reset() {
  left_.reset();
  right_.reset();
  at_rest_ = true;
}

void FilterChainEffect::process(float* left, float* right, int frames) {
  if (frames <= 0 || left_.passes_unchanged()) return;
  // A colour bus that nothing plays into costs a look at its silence.
  if (at_rest_ && silent(left, frames) && silent(right, frames)) return;
  const DenormalGuard guard;
  for (int n = 0; n < frames; ++n) {
    left[n] = left_.process(left[n]);
    right[n] = right_.process(right[n]);
  }
  const bool left_rest = left_.settle();
  const bool right_rest = right_.settle();
  at_rest_ = left_rest && right_rest;
}

}  // namespace tavrin::audio
