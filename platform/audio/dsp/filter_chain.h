#pragma once

// A short, fixed chain of RBJ cookbook sections (low-pass, high-pass, peak) in single
// precision: a tone colour cheap enough to run on every frame of a bus. Designed on any thread;
// the running chain never allocates or locks.

#include <array>
#include <cstddef>

namespace tavrin::audio {

enum class FilterShape { LOW_PASS, HIGH_PASS, PEAK };

struct FilterSection {
  FilterShape shape = FilterShape::PEAK;
  double hz = 1000.0;
  double q = 0.707;
  double gain_db = 0.0;  // PEAK only
};

inline constexpr int MAX_FILTER_SECTIONS = 6;

// The sections in series, the first `count` of them; none at all passes the sound unchanged.
struct FilterChainDesign {
  int count = 0;
  std::array<FilterSection, MAX_FILTER_SECTIONS> sections{};
};

struct SectionCoefficients {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// The cookbook's design in double precision, rounded to the single-precision coefficients the
// chain runs.
SectionCoefficients design_filter_section(const FilterSection& section, double sample_rate);

// One channel of a running chain (transposed direct form II).
class FilterChain {
 public:
  // Any thread, before the audio uses it; clears the state.
  void set(const FilterChainDesign& design, double sample_rate);
  void reset() { z_.fill(0.0f); }
  bool passes_unchanged() const { return count_ == 0; }

  float process(float x) {
    for (int i = 0; i < count_; ++i) {
      const SectionCoefficients& c = c_[size_t(i)];
      float* z = &z_[size_t(2 * i)];
      const float y = c.b0 * x + z[0];
      z[0] = c.b1 * x - c.a1 * y + z[1];
      z[1] = c.b2 * x - c.a2 * y;
      x = y;
    }
    return x;
  }
  void process(float* x, int frames) {
    for (int n = 0; n < frames; ++n) x[n] = process(x[n]);
  }

  // Once per block: a state that has died away becomes exactly zero. True when the chain is at
  // rest, so that silence in gives silence out without running it.
  bool settle();

 private:
  int count_ = 0;
  std::array<SectionCoefficients, MAX_FILTER_SECTIONS> c_{};
  std::array<float, 2 * MAX_FILTER_SECTIONS> z_{};
};

}  // namespace tavrin::audio
