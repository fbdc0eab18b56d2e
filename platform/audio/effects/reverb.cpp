#include "platform/audio/effects/reverb.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/dsp/delay_line.h"
#include "platform/audio/dsp/dsp_math.h"
#include "platform/audio/dsp/one_pole_scan.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"room_size", 0.0f, 1.0f, 0.8f, ""}, {"damping", 0.0f, 1.0f, 0.5f, ""},
    {"spread", 0.0f, 1.0f, 1.0f, ""},    {"hi_pass", 0.0f, 1.0f, 0.0f, ""},
    {"dry", 0.0f, 1.0f, 1.0f, ""},       {"wet", 0.0f, 1.0f, 0.5f, ""},
};

// Line lengths tuned at 44.1 kHz (mutually prime-ish, so echoes never line up).
constexpr int COMB_FRAMES_44K[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_FRAMES_44K[] = {556, 441, 341, 225};
constexpr int SPREAD_FRAMES_44K = 23;
constexpr float INPUT_GAIN = 0.015f;  // keeps eight summed combs clear of clipping
constexpr float WET_SCALE = 3.0f;
constexpr float ALLPASS_GAIN = 0.5f;
constexpr float HI_PASS_MAX_HZ = 1000.0f;

size_t power_of_two_above(int n) {
  size_t size = 1;
  while (size <= static_cast<size_t>(n)) size <<= 1;
  return size;
}
}  // namespace

static_assert(std::size(PARAMS) == Reverb::PARAM_COUNT);

Reverb::Reverb() : EffectBase("Reverb", PARAMS) {}

void Reverb::allocate() {
  const float scale = sample_rate_ / 44100.0f;
  spread_frames_max_ = static_cast<int>(std::lround(SPREAD_FRAMES_44K * scale));
  int longest_comb = 1, longest_allpass = 1, shortest_comb = COMB_FRAMES_44K[0];
  for (int c = 0; c < COMBS; ++c) {
    const int n = std::max(1, static_cast<int>(std::lround(COMB_FRAMES_44K[c] * scale)));
    comb_frames_[static_cast<size_t>(c)] = n;
    longest_comb = std::max(longest_comb, n);
    shortest_comb = std::min(shortest_comb, n);
  }
  for (int a = 0; a < ALLPASSES; ++a) {
    allpass_frames_[static_cast<size_t>(a)] =
        std::max(1, static_cast<int>(std::lround(ALLPASS_FRAMES_44K[a] * scale)));
    longest_allpass = std::max(longest_allpass, allpass_frames_[static_cast<size_t>(a)]);
  }
  // A chunk reads only comb output written before it, so it is never longer than a comb.
  chunk_ = std::clamp(shortest_comb, 1, MAX_CHUNK);
  // Room for the longest line plus a chunk, so a chunk's reads and writes never overlap.
  comb_size_ = power_of_two_above(longest_comb + spread_frames_max_ + MAX_CHUNK);
  allpass_size_ = power_of_two_above(longest_allpass + spread_frames_max_ + MAX_CHUNK);
  comb_lines_.assign((comb_size_ + MAX_CHUNK) * LANES, 0.0f);
  allpass_lines_.assign(2 * ALLPASSES * allpass_size_, 0.0f);
}

void Reverb::clear_state() {
  std::fill(comb_lines_.begin(), comb_lines_.end(), 0.0f);
  std::fill(allpass_lines_.begin(), allpass_lines_.end(), 0.0f);
  store_ = {};
  position_ = 0;
  hi_pass_x1_ = hi_pass_y1_ = 0.0f;
}

namespace {

// One all-pass over a chunk, in pieces no longer than its delay.
[[gnu::always_inline]] inline void run_allpass(float* line, size_t size, size_t position,
                                               size_t delay, float* signal, int n) {
  const size_t mask = size - 1;
  size_t from_at = (position - delay) & mask, to_at = position & mask;
  // Pieces no longer than the delay, so each reads only what earlier pieces wrote.
  for (int i = 0; i < n;) {
    const int len = std::min({n - i, static_cast<int>(delay), static_cast<int>(size - from_at),
                              static_cast<int>(size - to_at)});
    const float* __restrict from = line + from_at;
    float* __restrict to = line + to_at;
    float* __restrict s = signal + i;
    for (int j = 0; j < len; ++j) {
      const float buffered = from[j];
      to[j] = s[j] + buffered * ALLPASS_GAIN;
      s[j] = buffered - s[j];
    }
    i += len;
    from_at = (from_at + static_cast<size_t>(len)) & mask;
    to_at = (to_at + static_cast<size_t>(len)) & mask;
  }
}

}  // namespace

void Reverb::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Reverb::render_block(float* left, float* right, int frames) {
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
  std::array<std::array<size_t, ALLPASSES>, 2> allpass_delay{};
  for (size_t side = 0; side < 2; ++side)
    for (size_t a = 0; a < ALLPASSES; ++a)
      allpass_delay[side][a] = static_cast<size_t>(allpass_frames_[a]) + extra[side];
  const float keep = damp, take = 1.0f - damp;
  BlockSmoother dry(param(DRY));
  BlockSmoother wet(param(WET));
  float x1 = hi_pass_x1_, y1 = hi_pass_y1_;
  float* in = input_.data();
  using simd::F8;
  for (int start = 0; start < frames; start += chunk_) {
    const int n = std::min(chunk_, frames - start);
    float* l = left + start;
    float* r = right + start;
    for (int i = 0; i < n; ++i) in[i] = (l[i] + r[i]) * INPUT_GAIN;
    if (hp == 1.0f) {
      // No high-pass: the filter is an identity.
      y1 = x1 = in[n - 1];
    } else {
      // y[i] = hp (y[i-1] + x[i] - x[i-1])
      const float last_in = in[n - 1];
      for (int i = n - 1; i > 0; --i) in[i] = hp * (in[i] - in[i - 1]);
      in[0] = hp * (in[0] - x1);
      y1 = one_pole_scan(in, n, hp, y1);
      x1 = last_in;
    }
    // Each comb over the chunk: it reads only what it wrote a whole comb length ago. Its
    // damping low-pass s[i] = take y[i] + keep s[i-1] runs as a scan: eight-frame blocks on
    // their own, then the carry from block to block.
    const ScanPowers powers(keep);
    const int whole = n & ~7;
    const size_t mask = comb_size_ - 1;
    const size_t at = position_ & mask;
    for (size_t side = 0; side < 2; ++side) {
      float* sum = sums_[side].data();
      // Four combs side by side: their block-to-block carries are independent chains that
      // overlap, and nothing but the sum and the lines is written.
      for (size_t group = 0; group < COMBS; group += GROUP) {
        std::array<float*, GROUP> line{};
        std::array<const float*, GROUP> y{};
        std::array<F8, GROUP> carry{};
        for (size_t c = 0; c < GROUP; ++c) {
          const size_t lane = side * COMBS + group + c;
          line[c] = comb_lines_.data() + lane * (comb_size_ + MAX_CHUNK);
          const size_t delay = static_cast<size_t>(comb_frames_[group + c]) + extra[side];
          y[c] = line[c] + ((position_ - delay) & mask);
          carry[c] = simd::splat<F8>(store_[lane]);
        }
        for (int i = 0; i < whole; i += 8) {
          const F8 x = simd::load<F8>(in + i);
          F8 total = group == 0 ? F8{} : simd::load<F8>(sum + i);
          for (size_t c = 0; c < GROUP; ++c) {
            const F8 out = simd::load<F8>(y[c] + i);
            total += out;
            const F8 low = scan8(out * take, powers) + powers.carry * carry[c];
            carry[c] = __builtin_shufflevector(low, low, 7, 7, 7, 7, 7, 7, 7, 7);
            simd::store(line[c] + at + i, x + low * feedback);
          }
          simd::store(sum + i, total);
        }
        for (size_t c = 0; c < GROUP; ++c) {
          const size_t lane = side * COMBS + group + c;
          float s = carry[c][0];
          for (int i = whole; i < n; ++i) {
            const float out = y[c][i];
            sum[i] = (group == 0 && c == 0 ? 0.0f : sum[i]) + out;
            s = take * out + keep * s;
            line[c][at + static_cast<size_t>(i)] = in[i] + s * feedback;
          }
          store_[lane] = s;
          mirror_after_write(line[c], comb_size_, MAX_CHUNK, at, static_cast<size_t>(n));
        }
      }
    }
    for (size_t side = 0; side < 2; ++side) {
      float* lines = allpass_lines_.data() + side * ALLPASSES * allpass_size_;
      for (size_t a = 0; a < ALLPASSES; ++a)
        run_allpass(lines + a * allpass_size_, allpass_size_, position_, allpass_delay[side][a],
                    sums_[side].data(), n);
    }
    position_ += static_cast<size_t>(n);
    std::array<float, MAX_CHUNK> wet_gain, dry_gain;
    wet.fill(wet_gain.data(), n);
    dry.fill(dry_gain.data(), n);
    const float* out_left = sums_[0].data();
    const float* out_right = sums_[1].data();
    for (int i = 0; i < n; ++i) {
      const size_t k = static_cast<size_t>(i);
      const float wet1 = wet_gain[k] * wet1_scale, wet2 = wet_gain[k] * wet2_scale;
      const float ol = out_left[k] * wet1 + out_right[k] * wet2 + l[i] * dry_gain[k];
      const float orr = out_right[k] * wet1 + out_left[k] * wet2 + r[i] * dry_gain[k];
      l[i] = ol;
      r[i] = orr;
    }
  }
  for (float& s : store_) settle(s);
  settle(y1);
  hi_pass_x1_ = x1;
  hi_pass_y1_ = y1;
}

}  // namespace tavrin::audio
