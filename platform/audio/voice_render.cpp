/*
 * Mixes one voice's next block into the left and right buffers, adding to what is already there.
 * render_voice() takes a plain copy when no resampling is needed; otherwise it picks an
 * octave-down level and a sinc table, packs them into KernelArgs and runs the kernel built for
 * that tap count and vector width. Both paths ramp the gain across the block, move voice.position
 * on and return how many frames they produced, which is fewer than asked once the stream runs out.
 */
#include "platform/audio/voice_render.h"

#include <cmath>
#include <cstring>

#include "platform/audio/sinc_tables.h"

// The vector helpers below are internal and inlined, so their calling convention never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tavrin::audio {
namespace {

// Eight floats: the compiler lowers this to whatever vectors the target has.
typedef float Float8 __attribute__((vector_size(32)));

// Uses memcpy because taps can begin at any frame, so the address need not be aligned to 32 bytes.
[[gnu::always_inline]] inline Float8 load8(const float* p) {
  Float8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// Between two neighbouring table rows (the next row follows the current one in memory).
[[gnu::always_inline]] inline Float8 lerp8(Float8 a, Float8 b, float t) {
  return a + t * (b - a);
}
// Both channels' lane sums at once, with shuffles rather than lane-by-lane extraction.
[[gnu::always_inline]] inline void sum_lanes(Float8 l, Float8 r, float& out_l, float& out_r) {
  // Lanes 0 to 3 now hold left sums and 4 to 7 right ones. The two shuffles below add pairs, then
  // neighbours, until each lane of a half holds its channel's full sum.
  Float8 x = __builtin_shufflevector(l, r, 0, 1, 2, 3, 8, 9, 10, 11) +
             __builtin_shufflevector(l, r, 4, 5, 6, 7, 12, 13, 14, 15);
  x += __builtin_shufflevector(x, x, 2, 3, 0, 1, 6, 7, 4, 5);
  x += __builtin_shufflevector(x, x, 1, 0, 3, 2, 5, 4, 7, 6);
  out_l = x[0];
  out_r = x[4];
}

struct KernelArgs {
  const float* coeffs;
  const float* in_left;
  const float* in_right;  // == in_left for mono
  double start;           // position in the level's frames
  double step;
  float gain;
  float gain_step;
  float* out_left;
  float* out_right;
  int frames;
};

// Where one output frame reads: its table rows, the blend between them and its first tap.
struct Tap {
  const float* c;
  float blend;
  int64_t first;
};

template <int TAPS>
[[gnu::always_inline]] inline Tap tap_at(const KernelArgs& k, int n) {
  // Multiplied out from the start instead of accumulated, so rounding errors do not build up over
  // the block.
  double pos = k.start + double(n) * k.step;
  int64_t index = int64_t(pos);
  double phase = (pos - double(index)) * SINC_PHASES;  // < SINC_PHASES
  // The row after this one is read too, so the table needs SINC_PHASES + 1 rows.
  int row = int(phase);
  // With 24 taps at position 100.25 the index is 100 and the taps are frames 89 to 112, twelve up
  // to the position and twelve after it. At position 0 the first tap is frame -11, so the level's
  // memory must be readable that far before its start, and likewise past its end.
  return {k.coeffs + row * TAPS, float(phase - row), index - TAPS / 2 + 1};
}

// Each output frame: the kernel's coefficients for its phase, interpolated between the two
// nearest table rows, times the taps around its position.
template <int TAPS, bool STEREO>
[[gnu::always_inline]] inline void kernel(const KernelArgs& k) {
  int n = 0;
  for (; n < k.frames; ++n) {
    Tap t = tap_at<TAPS>(k, n);
    Float8 acc_l = {}, acc_r = {};
    for (int j = 0; j < TAPS; j += 8) {
      Float8 coef = lerp8(load8(t.c + j), load8(t.c + TAPS + j), t.blend);
      acc_l += coef * load8(k.in_left + t.first + j);
      if constexpr (STEREO) acc_r += coef * load8(k.in_right + t.first + j);
    }
    // Counting from n + 1 makes a full block end exactly on the target: from 0 to 1 over four
    // frames the gains are 0.25, 0.5, 0.75 and 1.
    float g = k.gain + k.gain_step * float(n + 1);
    float l, r;
    sum_lanes(acc_l, acc_r, l, r);
    if constexpr (!STEREO) r = l;
    k.out_left[n] += g * l;
    k.out_right[n] += g * r;
  }
}

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define TAVRIN_WIDE_KERNEL 1
// Sixteen lanes, for processors with 512-bit vectors: half the loads and multiply-adds.
typedef float Float16 __attribute__((vector_size(64)));

[[gnu::always_inline]] inline Float16 load16(const float* p) {
  Float16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

[[gnu::always_inline]] inline Float16 lerp16(Float16 a, Float16 b, float t) {
  return a + t * (b - a);
}

template <int TAPS, bool STEREO>
[[gnu::always_inline]] inline void wide_kernel(const KernelArgs& k) {
  for (int n = 0; n < k.frames; ++n) {
    Tap t = tap_at<TAPS>(k, n);
    Float16 wide_l = {}, wide_r = {};
    int j = 0;
    for (; j + 16 <= TAPS; j += 16) {
      Float16 coef = lerp16(load16(t.c + j), load16(t.c + TAPS + j), t.blend);
      wide_l += coef * load16(k.in_left + t.first + j);
      if constexpr (STEREO) wide_r += coef * load16(k.in_right + t.first + j);
    }
    // Folds sixteen lanes into eight, so the leftover taps and sum_lanes() work as they do in
    // kernel().
    Float8 acc_l = __builtin_shufflevector(wide_l, wide_l, 0, 1, 2, 3, 4, 5, 6, 7) +
                   __builtin_shufflevector(wide_l, wide_l, 8, 9, 10, 11, 12, 13, 14, 15);
    Float8 acc_r = __builtin_shufflevector(wide_r, wide_r, 0, 1, 2, 3, 4, 5, 6, 7) +
                   __builtin_shufflevector(wide_r, wide_r, 8, 9, 10, 11, 12, 13, 14, 15);
    // With 24 taps the loop makes one pass and leaves j at 16, so the last eight are added here;
    // 32 taps are done in two passes.
    if constexpr (TAPS % 16 == 8) {
      Float8 coef = lerp8(load8(t.c + j), load8(t.c + TAPS + j), t.blend);
      acc_l += coef * load8(k.in_left + t.first + j);
      if constexpr (STEREO) acc_r += coef * load8(k.in_right + t.first + j);
    }
    float g = k.gain + k.gain_step * float(n + 1);
    float l, r;
    sum_lanes(acc_l, acc_r, l, r);
    if constexpr (!STEREO) r = l;
    k.out_left[n] += g * l;
    k.out_right[n] += g * r;
  }
}
#endif

// Turns the run-time tap count into a template constant, which fixes the kernel's loop bounds at
// compile time. A count not listed adds nothing to the output.
template <bool STEREO, bool WIDE = false>
[[gnu::always_inline]] inline void dispatch(int taps, const KernelArgs& k) {
  switch (taps) {
    case 24:
      WIDE ? wide_kernel<24, STEREO>(k) : kernel<24, STEREO>(k);
      break;
    case 32:
      WIDE ? wide_kernel<32, STEREO>(k) : kernel<32, STEREO>(k);
      break;
    case 40:
      WIDE ? wide_kernel<40, STEREO>(k) : kernel<40, STEREO>(k);
      break;
    case 48:
      WIDE ? wide_kernel<48, STEREO>(k) : kernel<48, STEREO>(k);
      break;
    case 56:
      WIDE ? wide_kernel<56, STEREO>(k) : kernel<56, STEREO>(k);
      break;
    case 64:
      WIDE ? wide_kernel<64, STEREO>(k) : kernel<64, STEREO>(k);
      break;
    case 72:
      WIDE ? wide_kernel<72, STEREO>(k) : kernel<72, STEREO>(k);
      break;
    default:
      break;
  }
}

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
// Two copies are built and the one that suits the processor is picked at load time. The helpers
// are force-inlined, so they are compiled for each copy's target as well.
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void run_kernel(int taps, bool stereo, const KernelArgs& k) {
  if (stereo)
    dispatch<true>(taps, k);
  else
    dispatch<false>(taps, k);
}

#ifdef TAVRIN_WIDE_KERNEL
__attribute__((target("arch=x86-64-v4"))) void run_wide_kernel(int taps, bool stereo,
                                                               const KernelArgs& k) {
  if (stereo)
    dispatch<true, true>(taps, k);
  else
    dispatch<false, true>(taps, k);
}
// Decided once when the program starts, never on the audio thread.
const bool HAS_WIDE_VECTORS = [] {
  __builtin_cpu_init();  // static initialisers may run before the library's own
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}();
#endif

int copy_exact(const StreamLevel& level, VoiceBlock& voice, float* left, float* right, int frames) {
  // The position is a whole number here, as render_voice() has checked, so the cast loses nothing.
  int64_t first = int64_t(voice.position);
  int64_t left_in_stream = level.frames - first;
  int n = left_in_stream <= 0 ? 0 : int(left_in_stream < frames ? left_in_stream : frames);
  const float* in_l = level.channel(0) + first;
  const float* in_r = level.channel(level.channels > 1 ? 1 : 0) + first;
  float g = voice.gain_from;
  // Divided by the frames asked for, not by n: a stream that ends inside the block stops partway
  // up the ramp instead of hurrying it.
  float g_step = (voice.gain_to - voice.gain_from) / float(frames);
  if (g_step == 0.0f) {
    for (int i = 0; i < n; ++i) {
      left[i] += g * in_l[i];
      right[i] += g * in_r[i];
    }
  } else {
    for (int i = 0; i < n; ++i) {
      float gi = g + g_step * float(i + 1);
      left[i] += gi * in_l[i];
      right[i] += gi * in_r[i];
    }
  }
  voice.position += n;
  return n;
}

}  // namespace

int render_voice(const Stream& stream, VoiceBlock& voice, float* left, float* right, int frames) {
  if (frames <= 0) return 0;
  const StreamLevel* base = stream.level(0);
  // On a whole frame at rate 1 each output frame is exactly one input frame. The position then
  // stays whole, so later blocks take this path too until the rate changes.
  if (voice.rate == 1.0 && voice.position == std::floor(voice.position))
    return copy_exact(*base, voice, left, right, frames);

  // Rates of 2 and more read an octave-down copy, so the kernel never widens beyond two octaves.
  int level_index = 0;
  double scale = 1.0;
  // At rate 5 this climbs to level 2 with scale 4, leaving a rate of 1.25. A level that is not
  // available ends the climb early, and the kernel then reads the last one found at a higher rate.
  while (level_index + 1 < STREAM_MAX_LEVELS && voice.rate >= 2.0 * scale &&
         stream.level(level_index + 1)) {
    ++level_index;
    scale *= 2.0;
  }
  const StreamLevel& level = *stream.level(level_index);
  double rate = voice.rate / scale;
  const std::vector<SincTable>& tables = sinc_tables();
  const SincTable& table = tables[sinc_table_for_rate(rate, tables)];

  double start = voice.position / scale;
  double remaining = double(level.frames) - start;
  // Rounded up so that each output frame starting before the end is produced: 10 frames left at
  // rate 1.5 give 7, read at offsets 0 to 9.
  int n = remaining <= 0.0 ? 0 : int(std::min<double>(frames, std::ceil(remaining / rate)));
  if (n > 0) {
    KernelArgs k{table.coeffs.data(),
                 level.channel(0),
                 level.channel(level.channels > 1 ? 1 : 0),
                 start,
                 rate,
                 voice.gain_from,
                 (voice.gain_to - voice.gain_from) / float(frames),
                 left,
                 right,
                 n};
#ifdef TAVRIN_WIDE_KERNEL
    if (HAS_WIDE_VECTORS) {
      run_wide_kernel(table.taps, level.channels > 1, k);
    } else {
      run_kernel(table.taps, level.channels > 1, k);
    }
#else
    run_kernel(table.taps, level.channels > 1, k);
#endif
  }
  // The position is kept in level 0 frames, whichever level was read, so it moves by the unscaled
  // rate.
  voice.position += double(n) * voice.rate;
  return n;
}

}  // namespace tavrin::audio
