#include "platform/audio/effects/delay.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/dsp/decibels.h"
#include "platform/audio/dsp/dsp_math.h"
#include "platform/audio/dsp/one_pole_scan.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"dry", 0.0f, 1.0f, 1.0f, ""},
    {"tap1_active", 0.0f, 1.0f, 1.0f, ""},
    {"tap1_delay_ms", 0.0f, Delay::MAX_DELAY_MS, 250.0f, "ms"},
    {"tap1_level_db", -60.0f, 0.0f, -6.0f, "dB"},
    {"tap1_pan", -1.0f, 1.0f, 0.2f, ""},
    {"tap2_active", 0.0f, 1.0f, 1.0f, ""},
    {"tap2_delay_ms", 0.0f, Delay::MAX_DELAY_MS, 500.0f, "ms"},
    {"tap2_level_db", -60.0f, 0.0f, -12.0f, "dB"},
    {"tap2_pan", -1.0f, 1.0f, -0.4f, ""},
    {"feedback_active", 0.0f, 1.0f, 0.0f, ""},
    {"feedback_delay_ms", 0.0f, Delay::MAX_DELAY_MS, 340.0f, "ms"},
    {"feedback_level_db", -60.0f, 0.0f, -6.0f, "dB"},
    {"feedback_lowpass_hz", 1.0f, 16000.0f, 16000.0f, "Hz"},
};

bool is_delay_time(int index) {
  return index == Delay::TAP1_DELAY_MS || index == Delay::TAP2_DELAY_MS ||
         index == Delay::FEEDBACK_DELAY_MS;
}
}  // namespace

static_assert(std::size(PARAMS) == Delay::PARAM_COUNT);

Delay::Delay() : EffectBase("Delay", PARAMS) {
  derive_smoothers(tap_left_[0], tap_left_[1], tap_right_[0], tap_right_[1], feedback_gain_);
}

float Delay::to_internal(int index, float value) const {
  // Delay times glide in frames (a tape-like pitch bend while they move).
  return is_delay_time(index)
             ? static_cast<float>(static_cast<double>(value) * sample_rate_ / 1000.0)
             : value;
}

void Delay::allocate() {
  const int frames = static_cast<int>(std::ceil(MAX_DELAY_MS * 1e-3f * sample_rate_)) + 2;
  taps_line_.allocate(frames);
  feedback_line_.allocate(frames);
}

void Delay::clear_state() {
  taps_line_.clear();
  feedback_line_.clear();
  feedback_lowpass_ = 0.0f;
}

void Delay::update_derived() {
  constexpr int ACTIVE[] = {TAP1_ACTIVE, TAP2_ACTIVE};
  constexpr int LEVEL[] = {TAP1_LEVEL_DB, TAP2_LEVEL_DB};
  constexpr int PAN[] = {TAP1_PAN, TAP2_PAN};
  for (size_t t = 0; t < 2; ++t) {
    const float on = param(ACTIVE[t]).target() >= 0.5f ? 1.0f : 0.0f;
    const float level = on * db_to_gain(param(LEVEL[t]).target());
    const PanGains pan = constant_power_pan(param(PAN[t]).target());
    tap_left_[t].set_target(level * pan.left);
    tap_right_[t].set_target(level * pan.right);
  }
  const float feedback_on = param(FEEDBACK_ACTIVE).target() >= 0.5f ? 1.0f : 0.0f;
  feedback_gain_.set_target(feedback_on * db_to_gain(param(FEEDBACK_LEVEL_DB).target()));
}

void Delay::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Delay::render_block(float* left, float* right, int frames) {
  update_derived();
  const float lowpass =
      one_pole_coefficient(param(FEEDBACK_LOWPASS_HZ).advance(frames), sample_rate_);
  BlockSmoother dry(param(DRY));
  BlockSmoother tap1_left(tap_left_[0]), tap2_left(tap_left_[1]);
  BlockSmoother tap1_right(tap_right_[0]), tap2_right(tap_right_[1]);
  BlockSmoother feedback_gain(feedback_gain_);
  BlockSmoother tap1_delay(param(TAP1_DELAY_MS));
  BlockSmoother tap2_delay(param(TAP2_DELAY_MS));
  BlockSmoother feedback_delay(param(FEEDBACK_DELAY_MS));
  float z = feedback_lowpass_;
  float* mono = mono_.data();
  float* tap1 = tap1_.data();
  float* tap2 = tap2_.data();
  float* echo = echo_.data();
  float* g_dry = gain_[0].data();
  float* g1l = gain_[1].data();
  float* g1r = gain_[2].data();
  float* g2l = gain_[3].data();
  float* g2r = gain_[4].data();
  float* g_feedback = gain_[5].data();
  for (int start = 0; start < frames;) {
    // The feedback line is read before it is written, so its shortest delay is one frame.
    // Frame i's echo is the line's frame i - max(delay, 1).
    const bool silent = !feedback_gain.ramping() && feedback_gain.value() == 0.0f;
    const float shortest =
        std::max(std::min(feedback_delay.value(), feedback_delay.target()), 1.0f);
    // With feedback, a chunk no longer than the delay reads only what earlier chunks wrote; a
    // loop shorter than a few frames runs frame by frame instead.
    const bool short_loop = !silent && shortest < SHORT_LOOP_FRAMES;
    const int limit = silent || short_loop ? MAX_CHUNK : static_cast<int>(shortest);
    const int n = std::min({frames - start, MAX_CHUNK, limit});
    float* l = left + start;
    float* r = right + start;
    for (int i = 0; i < n; ++i) mono[i] = 0.5f * (l[i] + r[i]);
    feedback_gain.fill(g_feedback, n);
    if (short_loop) {
      for (int i = 0; i < n; ++i) {
        const float e = feedback_line_.read(std::max(feedback_delay.next(), 1.0f) - 1.0f);
        z = e + (z - e) * lowpass;
        echo[i] = g_feedback[i] * z;
        feedback_line_.push(mono[i] + echo[i]);
      }
    } else {
      // Nothing comes round while the feedback is silent, so the chunk may go in first and
      // echo itself; otherwise the echoes were all written before the chunk.
      if (silent) feedback_line_.push_block(mono, n);
      const float ahead = silent ? 0.0f : -1.0f;
      if (!feedback_delay.ramping()) {
        feedback_line_.read_block(std::max(feedback_delay.value(), 1.0f) + ahead -
                                      (silent ? 0.0f : static_cast<float>(n - 1)),
                                  echo, n);
      } else {
        for (int i = 0; i < n; ++i) {
          const float behind = silent ? static_cast<float>(n - 1 - i) : -static_cast<float>(i);
          echo[i] = feedback_line_.read(std::max(feedback_delay.next(), 1.0f) + ahead + behind);
        }
      }
      // z = echo + (z - echo) a, kept up even while silent so the feedback fades in from the
      // right state; then scaled by the feedback level and sent round again.
      for (int i = 0; i < n; ++i) echo[i] *= 1.0f - lowpass;
      z = one_pole_scan(echo, n, lowpass, z);
      if (silent) {
        std::fill_n(echo, n, 0.0f);
      } else {
        for (int i = 0; i < n; ++i) {
          echo[i] *= g_feedback[i];
          mono[i] += echo[i];
        }
        feedback_line_.push_block(mono, n);
      }
    }
    for (int i = 0; i < n; ++i) mono[i] = 0.5f * (l[i] + r[i]);
    taps_line_.push_block(mono, n);
    read_behind(taps_line_, tap1_delay, tap1, n);
    read_behind(taps_line_, tap2_delay, tap2, n);
    dry.fill(g_dry, n);
    tap1_left.fill(g1l, n);
    tap1_right.fill(g1r, n);
    tap2_left.fill(g2l, n);
    tap2_right.fill(g2r, n);
    for (int i = 0; i < n; ++i) {
      const float feedback = echo[i];
      l[i] = g_dry[i] * l[i] + g1l[i] * tap1[i] + g2l[i] * tap2[i] + feedback;
      r[i] = g_dry[i] * r[i] + g1r[i] * tap1[i] + g2r[i] * tap2[i] + feedback;
    }
    start += n;
  }
  settle(z);
  feedback_lowpass_ = z;
}

}  // namespace tavrin::audio
