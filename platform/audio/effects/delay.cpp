#include "platform/audio/effects/delay.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/effects/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"dry", 0.0f, 1.0f, 1.0f},
    {"tap1_active", 0.0f, 1.0f, 1.0f},
    {"tap1_delay_ms", 0.0f, Delay::MAX_DELAY_MS, 250.0f},
    {"tap1_level_db", -60.0f, 0.0f, -6.0f},
    {"tap1_pan", -1.0f, 1.0f, 0.2f},
    {"tap2_active", 0.0f, 1.0f, 1.0f},
    {"tap2_delay_ms", 0.0f, Delay::MAX_DELAY_MS, 500.0f},
    {"tap2_level_db", -60.0f, 0.0f, -12.0f},
    {"tap2_pan", -1.0f, 1.0f, -0.4f},
    {"feedback_active", 0.0f, 1.0f, 0.0f},
    {"feedback_delay_ms", 0.0f, Delay::MAX_DELAY_MS, 340.0f},
    {"feedback_level_db", -60.0f, 0.0f, -6.0f},
    {"feedback_lowpass_hz", 1.0f, 16000.0f, 16000.0f},
};

bool is_delay_time(int index) {
  return index == Delay::TAP1_DELAY_MS || index == Delay::TAP2_DELAY_MS ||
         index == Delay::FEEDBACK_DELAY_MS;
}
}  // namespace

Delay::Delay() : EffectBase("Delay", PARAMS) {}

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

void Delay::update_targets() {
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

void Delay::on_snap() {
  for (Smoother* s :
       {&tap_left_[0], &tap_left_[1], &tap_right_[0], &tap_right_[1], &feedback_gain_}) {
    s->set_ramp_frames(ramp_frames());
  }
  update_targets();
  for (Smoother* s :
       {&tap_left_[0], &tap_left_[1], &tap_right_[0], &tap_right_[1], &feedback_gain_})
    s->snap();
}

void Delay::render(float* left, float* right, int frames) {
  update_targets();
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
  for (int i = 0; i < frames; ++i) {
    const float mono = 0.5f * (left[i] + right[i]);
    // The feedback line is read before it is written, so its shortest delay is one frame.
    const float echo = feedback_line_.read(std::max(feedback_delay.next(), 1.0f) - 1.0f);
    z = echo + (z - echo) * lowpass;
    const float feedback = feedback_gain.next() * z;
    feedback_line_.push(mono + feedback);
    taps_line_.push(mono);
    const float tap1 = taps_line_.read(tap1_delay.next());
    const float tap2 = taps_line_.read(tap2_delay.next());
    const float d = dry.next();
    left[i] = d * left[i] + tap1_left.next() * tap1 + tap2_left.next() * tap2 + feedback;
    right[i] = d * right[i] + tap1_right.next() * tap1 + tap2_right.next() * tap2 + feedback;
  }
  settle(z);
  feedback_lowpass_ = z;
}

}  // namespace tavrin::audio
