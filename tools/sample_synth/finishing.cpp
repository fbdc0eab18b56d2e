/*
 * Turns a raw sound into float samples at a set peak. DC goes first, then the fades are applied,
 * and the peak is measured last because both steps change it.
 */
#include "tools/sample_synth/finishing.h"

#include <algorithm>
#include <cmath>

#include "tools/sample_synth/filters.h"

namespace tavrin::synth {

std::vector<double> coloured(std::vector<double> x, const audio::FilterChainDesign& colour) {
  audio::FilterChain stage;
  stage.set(colour, SAMPLE_RATE);
  for (double& v : x) v = stage.process(float(v));
  return x;
}

std::vector<float> finish(std::vector<double> x, const Finish& f) {
  DcBlocker dc(8.0);
  for (double& v : x) v = dc.process(v);

  // Raised-cosine fades: the first and last samples are exactly zero.
  const size_t fade_in = std::min(x.size(), size_t(f.fade_in_ms * 1e-3 * SAMPLE_RATE));
  for (size_t n = 0; n < fade_in; ++n) x[n] *= 0.5 - 0.5 * std::cos(PI * double(n) / fade_in);
  const size_t fade_out = std::min(x.size(), size_t(f.fade_out_s * SAMPLE_RATE));
  for (size_t i = 0; i < fade_out; ++i) {
    size_t n = x.size() - 1 - i;
    x[n] *= 0.5 - 0.5 * std::cos(PI * double(i) / fade_out);
  }

  double peak = 0.0;
  // The coloured copy serves only to measure the peak; the samples written out stay bare.
  for (double v : f.colour ? coloured(x, *f.colour) : x) peak = std::max(peak, std::abs(v));
  // An empty or silent sound has no peak to divide by and gets a scale of 0. At -4.5 dBFS the
  // target peak is about 0.596.
  const double scale = peak > 0 ? std::pow(10.0, f.peak_dbfs / 20.0) / peak : 0.0;
  std::vector<float> out(x.size());
  for (size_t n = 0; n < x.size(); ++n) out[n] = float(x[n] * scale);
  return out;
}

}  // namespace tavrin::synth
