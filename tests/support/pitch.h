#pragma once

// Pitch measurement for audio tests: the YIN estimator (de Cheveigne & Kawahara 2002).
// With a 2048-sample window and parabolic interpolation it reads within about a cent from
// 82 Hz to 1.3 kHz.

#include <span>

namespace tavrin::test {

struct YinOptions {
  double sample_rate = 44100.0;
  double min_hz = 60.0;    // the longest period searched
  double max_hz = 1500.0;  // the shortest
  int window = 2048;
  double threshold = 0.1;  // on the cumulative-mean-normalised difference
};

// Fundamental frequency (Hz) of the window at the start of x, or 0 when x is too short or
// has no period in range. x needs window + sample_rate / min_hz samples.
double yin_pitch(std::span<const float> x, const YinOptions& options = {});

// Median of yin_pitch over windows hopping `hop` samples through x (0 when none reads).
double median_pitch(std::span<const float> x, int hop = 2048, const YinOptions& options = {});

// How far f lies from reference, in cents (positive when sharp).
double cents_between(double f, double reference);

}  // namespace tavrin::test
