/*
 * Designs the interpolator's windowed-sinc tables on the first call of sinc_tables() and hands out
 * the same set afterwards. Each phase's row holds its coefficients, then the differences to the
 * next phase's.
 */
#include "platform/audio/engine/sinc_tables.h"

#include <cmath>
#include <cstdint>

#include "platform/audio/dsp/kaiser.h"

namespace tavrin::audio {
namespace {

SincTable make_table(double rate) {
  SincTable table;
  table.max_rate = rate;
  double half_width = SINC_BASE_TAPS / 2.0 * rate;  // in input samples
  table.taps = (int(std::ceil(2.0 * half_width)) + 7) / 8 * 8;
  double beta = kaiser_beta(SINC_ATTENUATION_DB);
  // Reading faster folds high tones down, so the cutoff falls as the rate rises.
  double fc = SINC_CUTOFF / rate;
  int taps = table.taps;
  constexpr size_t LINE_FLOATS = 64 / sizeof(float);
  table.storage.assign(size_t(SINC_PHASES) * 2 * taps + LINE_FLOATS, 0.0f);
  auto address = reinterpret_cast<uintptr_t>(table.storage.data());
  // Floats to skip to the next cache line: 5 past one gives 11, and the outer modulo turns 16 into
  // 0.
  table.offset = (LINE_FLOATS - address / sizeof(float) % LINE_FLOATS) % LINE_FLOATS;
  float* rows = table.storage.data() + table.offset;
  auto kernel = [&](int p) {
    std::vector<double> row(taps);
    double frac = double(p) / SINC_PHASES, sum = 0.0;
    for (int j = 0; j < taps; ++j) {
      // Tap j reads input sample i - taps/2 + 1 + j for an output between i and i + 1.
      double t = j - taps / 2 + 1 - frac;
      row[j] = lowpass_sinc(t, fc) * kaiser_window(t, half_width, beta);
      sum += row[j];
    }
    // A sum of 1 keeps a constant input at the same level in every phase.
    for (double& r : row) r /= sum;
    return row;
  };
  std::vector<double> here = kernel(0);
  for (int p = 0; p < SINC_PHASES; ++p) {
    // The last row's differences need the kernel one whole sample on, which gets no row itself.
    std::vector<double> next = kernel(p + 1);
    float* c = rows + size_t(p) * 2 * taps;
    for (int j = 0; j < taps; ++j) {
      c[j] = float(here[j]);
      c[taps + j] = float(next[j] - here[j]);
    }
    here = std::move(next);
  }
  return table;
}

}  // namespace

const std::vector<SincTable>& sinc_tables() {
  static const std::vector<SincTable> tables = [] {
    std::vector<SincTable> out;
    for (int k = 0; k < SINC_TABLE_COUNT; ++k)
      out.push_back(make_table(std::exp2(double(k) / SINC_RATE_STEPS)));
    return out;
  }();
  return tables;
}

}  // namespace tavrin::audio
