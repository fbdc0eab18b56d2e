#include "platform/audio/effects/reverb.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/effects/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"room_size", 0.0f, 1.0f, 0.8f}, {"damping", 0.0f, 1.0f, 0.5f}, {"spread", 0.0f, 1.0f, 1.0f},
    {"hi_pass", 0.0f, 1.0f, 0.0f},   {"dry", 0.0f, 1.0f, 1.0f},     {"wet", 0.0f, 1.0f, 0.5f},
};

// Line lengths tuned at 44.1 kHz (mutually prime-ish, so echoes never line up).
constexpr int COMB_FRAMES_44K[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_FRAMES_44K[] = {556, 441, 341, 225};
constexpr int SPREAD_FRAMES_44K = 23;
constexpr float INPUT_GAIN = 0.015f;  // keeps eight summed combs clear of clipping
constexpr float WET_SCALE = 3.0f;
constexpr float ALLPASS_GAIN = 0.5f;
constexpr float HI_PASS_MAX_HZ = 1000.0f;

// Lines of a power-of-two length laid end to end would all map to the same cache sets; a
// different pad after each keeps them apart.
constexpr size_t LINE_PAD = 80;

size_t power_of_two_above(int n) {
  size_t size = 1;
  while (size <= static_cast<size_t>(n)) size <<= 1;
  return size;
}
}  // namespace

Reverb::Reverb() : EffectBase("Reverb", PARAMS) {}

void Reverb::allocate() {
  const float scale = sample_rate_ / 44100.0f;
  spread_frames_max_ = static_cast<int>(std::lround(SPREAD_FRAMES_44K * scale));
  int longest_comb = 1, longest_allpass = 1;
  for (int c = 0; c < COMBS; ++c) {
    comb_frames_[static_cast<size_t>(c)] =
        std::max(1, static_cast<int>(std::lround(COMB_FRAMES_44K[c] * scale)));
    longest_comb = std::max(longest_comb, comb_frames_[static_cast<size_t>(c)]);
  }
  for (int a = 0; a < ALLPASSES; ++a) {
    allpass_frames_[static_cast<size_t>(a)] =
        std::max(1, static_cast<int>(std::lround(ALLPASS_FRAMES_44K[a] * scale)));
    longest_allpass = std::max(longest_allpass, allpass_frames_[static_cast<size_t>(a)]);
  }
  comb_size_ = power_of_two_above(longest_comb + spread_frames_max_);
  allpass_size_ = power_of_two_above(longest_allpass + spread_frames_max_);
  comb_stride_ = comb_size_ + LINE_PAD;
  allpass_stride_ = allpass_size_ + LINE_PAD;
  comb_lines_.assign(2 * COMBS * comb_stride_, 0.0f);
  allpass_lines_.assign(2 * ALLPASSES * allpass_stride_, 0.0f);
}

void Reverb::clear_state() {
  std::fill(comb_lines_.begin(), comb_lines_.end(), 0.0f);
  std::fill(allpass_lines_.begin(), allpass_lines_.end(), 0.0f);
  store_ = {};
  position_ = 0;
  hi_pass_x1_ = hi_pass_y1_ = 0.0f;
}

void Reverb::render(float* left, float* right, int frames) {
  const float room = param(ROOM_SIZE).advance(frames);
  const float damp = 0.4f * param(DAMPING).advance(frames);
  const float spread = param(SPREAD).advance(frames);
  const float hi_pass = param(HI_PASS).advance(frames);
  const float feedback = 0.7f + 0.28f * room;
  const size_t extra[2] = {
      0, static_cast<size_t>(std::lround(spread * static_cast<float>(spread_frames_max_)))};
  // hiPass 0 leaves the input alone (coefficient 1); 1 cuts below 1 kHz.
  const float hp = std::exp(-2.0f * PI * HI_PASS_MAX_HZ * hi_pass * hi_pass / sample_rate_);
  // Spread also sets the width of the wet mix: 0 gives a mono reverb.
  const float wet1_scale = WET_SCALE * (0.5f * spread + 0.5f);
  const float wet2_scale = WET_SCALE * (0.5f * (1.0f - spread));
  std::array<std::array<size_t, COMBS>, 2> comb_delay{};
  std::array<std::array<size_t, ALLPASSES>, 2> allpass_delay{};
  for (size_t side = 0; side < 2; ++side) {
    for (size_t c = 0; c < COMBS; ++c)
      comb_delay[side][c] = static_cast<size_t>(comb_frames_[c]) + extra[side];
    for (size_t a = 0; a < ALLPASSES; ++a)
      allpass_delay[side][a] = static_cast<size_t>(allpass_frames_[a]) + extra[side];
  }
  const size_t comb_mask = comb_size_ - 1, allpass_mask = allpass_size_ - 1;
  BlockSmoother dry(param(DRY));
  BlockSmoother wet(param(WET));
  float x1 = hi_pass_x1_, y1 = hi_pass_y1_;
  size_t pos = position_;
  // Local copies: the line writes could otherwise alias the states and force reloads.
  std::array<std::array<float, COMBS>, 2> store = store_;
  for (int i = 0; i < frames; ++i) {
    const float in = (left[i] + right[i]) * INPUT_GAIN;
    const float filtered = hp * (y1 + in - x1);
    x1 = in;
    y1 = filtered;
    float out[2];
    for (size_t side = 0; side < 2; ++side) {
      float* combs = comb_lines_.data() + side * COMBS * comb_stride_;
      float sum = 0.0f;
      for (size_t c = 0; c < COMBS; ++c) {
        float* line = combs + c * comb_stride_;
        const float y = line[(pos - comb_delay[side][c]) & comb_mask];
        float& z = store[side][c];
        z = y * (1.0f - damp) + z * damp;
        line[pos & comb_mask] = filtered + z * feedback;
        sum += y;
      }
      float* allpasses = allpass_lines_.data() + side * ALLPASSES * allpass_stride_;
      for (size_t a = 0; a < ALLPASSES; ++a) {
        float* line = allpasses + a * allpass_stride_;
        const float buffered = line[(pos - allpass_delay[side][a]) & allpass_mask];
        line[pos & allpass_mask] = sum + buffered * ALLPASS_GAIN;
        sum = buffered - sum;
      }
      out[side] = sum;
    }
    ++pos;
    const float w = wet.next();
    const float d = dry.next();
    const float wet1 = w * wet1_scale, wet2 = w * wet2_scale;
    const float l = out[0] * wet1 + out[1] * wet2 + left[i] * d;
    const float r = out[1] * wet1 + out[0] * wet2 + right[i] * d;
    left[i] = l;
    right[i] = r;
  }
  position_ = pos;
  store_ = store;
  for (auto& side : store_)
    for (float& s : side) settle(s);
  settle(y1);
  hi_pass_x1_ = x1;
  hi_pass_y1_ = y1;
}

}  // namespace tavrin::audio
