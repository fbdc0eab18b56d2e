#pragma once

// Four-times oversampling with windowed-sinc filters, for non-linear stages.

#include <cstddef>
#include <vector>

namespace tavrin::synth {

inline constexpr int OVERSAMPLING = 4;

// OVERSAMPLING times as many samples, with the images above the old Nyquist removed.
std::vector<double> upsample(const std::vector<double>& x);
// Back to the base rate (`frames` samples), with everything above the base Nyquist removed first.
std::vector<double> downsample(const std::vector<double>& fast, size_t frames);

}  // namespace tavrin::synth
