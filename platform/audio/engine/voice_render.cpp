#include "platform/audio/engine/voice_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/audio/audio_limits.h"
#include "platform/audio/dsp/mul_add.h"
#include "platform/audio/dsp/simd.h"
#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/engine/sinc_tables.h"

namespace tavrin::audio {
namespace {

using simd::F4;
using simd::F8;
using simd::mul_add;

// Pairwise sums of neighbouring lanes of a and b, per half: {a0+a1, a2+a3, b0+b1, b2+b3, ...}.
[[gnu::always_inline]] inline F8 pair_sums(F8 a, F8 b) {
  return __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14) +
         __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
}
// Four frames' accumulators to their four lane sums, half-way: lane f and lane f + 4 hold the
// two halves of frame f's sum.
[[gnu::always_inline]] inline F8 reduce4(const F8* a) {
  return pair_sums(pair_sums(a[0], a[1]), pair_sums(a[2], a[3]));
}
[[gnu::always_inline]] inline float lane_sum(F8 a) {
  F8 x = a + __builtin_shufflevector(a, a, 4, 5, 6, 7, 0, 1, 2, 3);
  x += __builtin_shufflevector(x, x, 2, 3, 0, 1, 6, 7, 4, 5);
  x += __builtin_shufflevector(x, x, 1, 0, 3, 2, 5, 4, 7, 6);
  return x[0];
}

// Positions run in 32.32 fixed point relative to the block's first whole frame: the top bits of
// the fraction pick the table row, the rest blends it with the next row.
constexpr int FRACTION_BITS = 32;
constexpr int BLEND_BITS = FRACTION_BITS - SINC_PHASE_BITS;
constexpr uint64_t BLEND_MASK = (uint64_t(1) << BLEND_BITS) - 1;
constexpr float BLEND_SCALE = 1.0f / float(uint64_t(1) << BLEND_BITS);

// A voice's block: its stream's 16-bit samples and where the output goes.
struct VoiceArgs {
  const float* coeffs;
  const int16_t* in_left;   // at the block's first whole frame
  const int16_t* in_right;  // == in_left for mono
  uint64_t fraction;        // of the first output frame, 32.32
  uint64_t step;            // rate, 32.32
  float gain;               // with the samples' scale in it
  float gain_step;
  float* out_left;
  float* out_right;
  int frames;
};

// One stretch of a block for the kernel, its samples widened to float.
struct KernelArgs {
  const float* coeffs;
  const float* in_left;   // at the stretch's first whole frame
  const float* in_right;  // == in_left for mono
  uint64_t fraction = 0;  // of the stretch's first output frame, 32.32
  uint64_t step;
  float gain;
  float gain_step;
  int first_frame = 0;  // of the stretch in its block: the gain ramp counts from the block
  float* out_left;      // at the block's first frame
  float* out_right;
  int frames = 0;  // of the stretch
};

// One output frame's dot products: the kernel for its phase, interpolated between the two
// nearest phases once and applied to both channels.
template <int TAPS, bool STEREO>
[[gnu::always_inline]] inline void dot(const KernelArgs& k, uint64_t pos, F8& acc_l, F8& acc_r) {
  const float* c = k.coeffs + size_t(pos >> BLEND_BITS & (SINC_PHASES - 1)) * 2 * TAPS;
  float blend = float(uint32_t(pos & BLEND_MASK)) * BLEND_SCALE;
  size_t first = size_t(pos >> FRACTION_BITS);
  const float* xl = k.in_left + first;
  const float* xr = k.in_right + first;
  // Two partial sums per channel halve the chain of dependent multiply-adds.
  F8 l[2] = {}, r[2] = {};
  for (int j = 0; j < TAPS; j += 8) {
    F8 coef = mul_add(blend, simd::load<F8>(c + TAPS + j), simd::load<F8>(c + j));
    l[j / 8 % 2] = mul_add(coef, simd::load<F8>(xl + j), l[j / 8 % 2]);
    if constexpr (STEREO) r[j / 8 % 2] = mul_add(coef, simd::load<F8>(xr + j), r[j / 8 % 2]);
  }
  acc_l = l[0] + l[1];
  acc_r = r[0] + r[1];
}

// Frames go in fours, so their lane sums share the shuffles and reach the bus as vectors.
template <int TAPS, bool STEREO>
[[gnu::always_inline]] inline void kernel(const KernelArgs& k) {
  uint64_t pos = k.fraction;
  const F4 ramp = {1.0f, 2.0f, 3.0f, 4.0f};
  int n = k.first_frame;
  const int end = k.first_frame + k.frames;
  for (; n + 4 <= end; n += 4) {
    F8 acc_l[4], acc_r[4];
#pragma GCC unroll 4
    for (int f = 0; f < 4; ++f, pos += k.step) dot<TAPS, STEREO>(k, pos, acc_l[f], acc_r[f]);
    F4 g = mul_add(k.gain_step, float(n) + ramp, k.gain);
    F8 l = reduce4(acc_l);
    F4 sum_l =
        __builtin_shufflevector(l, l, 0, 1, 2, 3) + __builtin_shufflevector(l, l, 4, 5, 6, 7);
    F4 sum_r = sum_l;
    if constexpr (STEREO) {
      F8 r = reduce4(acc_r);
      sum_r = __builtin_shufflevector(r, r, 0, 1, 2, 3) + __builtin_shufflevector(r, r, 4, 5, 6, 7);
    }
    simd::store(k.out_left + n, mul_add(g, sum_l, simd::load<F4>(k.out_left + n)));
    simd::store(k.out_right + n, mul_add(g, sum_r, simd::load<F4>(k.out_right + n)));
  }
  for (; n < end; ++n, pos += k.step) {
    F8 acc_l, acc_r;
    dot<TAPS, STEREO>(k, pos, acc_l, acc_r);
    float g = mul_add(k.gain_step, float(n + 1), k.gain);
    float l = lane_sum(acc_l);
    k.out_left[n] = mul_add(g, l, k.out_left[n]);
    k.out_right[n] = mul_add(g, STEREO ? lane_sum(acc_r) : l, k.out_right[n]);
  }
}

// Every width a table can have: the narrowest, widened in steps of 8 up to the widest.
template <bool STEREO, int... STEPS>
[[gnu::always_inline]] inline void dispatch(int taps, const KernelArgs& k,
                                            std::integer_sequence<int, STEPS...>) {
  ((taps == SINC_MIN_TAPS + 8 * STEPS ? kernel<SINC_MIN_TAPS + 8 * STEPS, STEREO>(k) : void()),
   ...);
}
using TableWidths = std::make_integer_sequence<int, (SINC_MAX_TAPS - SINC_MIN_TAPS) / 8 + 1>;
// The widest kernel reads half its taps on either side of a frame, and one vector of 8 more at
// the stream's ends, where the last position's rounding may lean a frame further.
static_assert(STREAM_PAD_FRAMES >= SINC_MAX_TAPS / 2 + 8);

// Samples widened a stretch at a time: each is converted once, not once for every tap that
// reads it. A whole block at rates below 2 (every rate, once the octave-down copies are there)
// is one stretch.
constexpr int WIDE_FRAMES = 2 * MAX_BLOCK_FRAMES + SINC_MAX_TAPS;

// Inlined into each instruction set's kernel, so each widens with its own widest vectors. Whole
// sixteens: a count left over one at a time cost more than the widening itself, and its varying
// length cost a mispredicted branch a voice. The last sixteen may read past `count` into the
// stream's padding and write past it in `out`; the kernel reads neither.
constexpr int WIDEN_STEP = 16;
using S16 = int16_t __attribute__((vector_size(2 * WIDEN_STEP)));
using F16 = float __attribute__((vector_size(4 * WIDEN_STEP)));
[[gnu::always_inline]] inline void widen_step(const int16_t* __restrict in,
                                              float* __restrict out) {
  S16 v;
  std::memcpy(&v, in, sizeof v);
  const F16 f = __builtin_convertvector(v, F16);
  std::memcpy(out, &f, sizeof f);
}
[[gnu::always_inline]] inline void widen(const int16_t* __restrict in, int count,
                                         float* __restrict out) {
  for (int i = 0; i < count; i += WIDEN_STEP) widen_step(in + i, out + i);
}
// Both channels in one loop: one loop's end to mispredict instead of two.
[[gnu::always_inline]] inline void widen2(const int16_t* __restrict left,
                                          const int16_t* __restrict right, int count,
                                          float* __restrict out_left, float* __restrict out_right) {
  for (int i = 0; i < count; i += WIDEN_STEP) {
    widen_step(left + i, out_left + i);
    widen_step(right + i, out_right + i);
  }
}
static_assert(WIDE_FRAMES % WIDEN_STEP == 0);
static_assert(STREAM_PAD_FRAMES >= SINC_MAX_TAPS / 2 + 8 + WIDEN_STEP - 1);

// Also built for AVX-512 where the processor has it: its wider widening and twice the vector
// registers bring a voice back to what it cost with float samples (bench/audio).
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(TAVRIN_NO_CLONES)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void run_kernel(int taps, bool stereo, const VoiceArgs& v) {
  alignas(64) float wide_left[WIDE_FRAMES];
  alignas(64) float wide_right[WIDE_FRAMES];
  KernelArgs k{.coeffs = v.coeffs,
               .in_left = wide_left,
               .in_right = stereo ? wide_right : wide_left,
               .step = v.step,
               .gain = v.gain,
               .gain_step = v.gain_step,
               .out_left = v.out_left,
               .out_right = v.out_right};
  // A stretch's last kernel starts before this frame of the widened samples, in 32.32.
  const uint64_t reach = uint64_t(WIDE_FRAMES - taps + 1) << FRACTION_BITS;
  for (int done = 0; done < v.frames; done += k.frames) {
    // Positions run on from the block's start, so a stretch reads exactly the phases and
    // frames the whole block would.
    const uint64_t pos = v.fraction + uint64_t(done) * v.step;
    const size_t whole = size_t(pos >> FRACTION_BITS);
    k.fraction = pos & ((uint64_t(1) << FRACTION_BITS) - 1);
    int frames = v.frames - done;
    if (k.fraction + uint64_t(frames - 1) * v.step >= reach) {
      // Whole fours, so the frames go in the same fours as in one piece.
      const uint64_t fit = (reach - k.fraction - 1) / v.step + 1;
      frames = fit >= 4 ? int(fit) & ~3 : int(fit);
    }
    k.first_frame = done;
    k.frames = frames;
    const int count = int((k.fraction + uint64_t(frames - 1) * v.step) >> FRACTION_BITS) + taps;
    if (stereo) {
      widen2(v.in_left + whole, v.in_right + whole, count, wide_left, wide_right);
      dispatch<true>(taps, k, TableWidths{});
    } else {
      widen(v.in_left + whole, count, wide_left);
      dispatch<false>(taps, k, TableWidths{});
    }
  }
}

// Built for the wider vectors too: widening the samples costs the baseline's vectors more than
// the copy itself. Multiplies and adds stay apart, as the baseline does them, so a copy sounds
// the same on every processor.
TAVRIN_WIDE_KERNEL TAVRIN_UNFUSED int copy_exact(const StreamLevel& level, VoiceBlock& voice,
                                                 float* left, float* right, int frames) {
  int64_t first = int64_t(voice.position);
  int64_t left_in_stream = level.frames - first;
  int n = left_in_stream <= 0 ? 0 : int(left_in_stream < frames ? left_in_stream : frames);
  const int16_t* in_l = level.channel(0) + first;
  const int16_t* in_r = level.channel(level.channels > 1 ? 1 : 0) + first;
  float g = voice.gain_from * STREAM_SAMPLE_SCALE;
  float g_step = (voice.gain_to - voice.gain_from) / float(frames) * STREAM_SAMPLE_SCALE;
  if (g_step == 0.0f) {
    for (int i = 0; i < n; ++i) {
      left[i] += g * float(in_l[i]);
      right[i] += g * float(in_r[i]);
    }
  } else {
    for (int i = 0; i < n; ++i) {
      float gi = g + g_step * float(i + 1);
      left[i] += gi * float(in_l[i]);
      right[i] += gi * float(in_r[i]);
    }
  }
  voice.position += n;
  return n;
}

// Rates of 2 and more read an octave-down copy, so the kernel never widens beyond two octaves.
int level_for_rate(const Stream& stream, double rate, double& scale) {
  int level_index = 0;
  scale = 1.0;
  while (level_index + 1 < STREAM_MAX_LEVELS && rate >= 2.0 * scale &&
         stream.level(level_index + 1)) {
    ++level_index;
    scale *= 2.0;
  }
  return level_index;
}

}  // namespace

int voice_table_key(const Stream& stream, double rate) {
  double scale;
  level_for_rate(stream, rate, scale);
  return sinc_table_for_rate(rate / scale);
}

int render_voice(const Stream& stream, VoiceBlock& voice, float* left, float* right, int frames) {
  if (frames <= 0) return 0;
  const StreamLevel* base = stream.level(0);
  if (voice.rate == 1.0 && voice.position == std::floor(voice.position))
    return copy_exact(*base, voice, left, right, frames);

  double scale;
  const StreamLevel& level = *stream.level(level_for_rate(stream, voice.rate, scale));
  double rate = voice.rate / scale;
  const SincTable& table = SINC_TABLES[size_t(sinc_table_for_rate(rate))];

  double start = voice.position / scale;
  double remaining = double(level.frames) - start;
  int n = remaining <= 0.0 ? 0 : int(std::min<double>(frames, std::ceil(remaining / rate)));
  if (n > 0) {
    // Tap 0 of a frame between whole frames i and i + 1 reads frame i - taps/2 + 1.
    double whole = std::floor(start);
    int64_t offset = int64_t(whole) - table.taps / 2 + 1;
    VoiceArgs v{table.rows,
                level.channel(0) + offset,
                level.channel(level.channels > 1 ? 1 : 0) + offset,
                uint64_t(std::ldexp(start - whole, FRACTION_BITS)),
                uint64_t(std::llround(std::ldexp(rate, FRACTION_BITS))),
                voice.gain_from * STREAM_SAMPLE_SCALE,
                (voice.gain_to - voice.gain_from) / float(frames) * STREAM_SAMPLE_SCALE,
                left,
                right,
                n};
    run_kernel(table.taps, level.channels > 1, v);
  }
  voice.position += double(n) * voice.rate;
  return n;
}

}  // namespace tavrin::audio
