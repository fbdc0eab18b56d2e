#pragma once

// Small filters the synthesizer builds its instruments from. All run at one sample rate given
// when they are set up; state starts at zero, so a fresh filter never clicks.

#include <cstdint>

namespace tavrin::synth {

inline constexpr double SAMPLE_RATE = 44100.0;
inline constexpr double PI = 3.14159265358979323846;

// Deterministic noise: the same seed gives the same sequence on every build and machine.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next_u64();
  double uniform();  // [0, 1)
  double bipolar();  // [-1, 1)

 private:
  uint64_t state_;
};

// y = (1 - a) x + a y[-1]: a gentle low-pass (a = 0 passes everything).
class OnePole {
 public:
  void set_coefficient(double a) { a_ = a; }
  void set_cutoff(double hz, double sample_rate = SAMPLE_RATE);
  double process(double x) { return y_ = (1.0 - a_) * x + a_ * y_; }

 private:
  double a_ = 0.0;
  double y_ = 0.0;
};

// First-order all-pass (c + z^-1) / (1 + c z^-1).
class AllPass1 {
 public:
  void set_coefficient(double c) { c_ = c; }
  double process(double x) {
    double y = c_ * x + x1_ - c_ * y1_;
    x1_ = x;
    y1_ = y;
    return y;
  }
  // Phase delay in samples at angular frequency w (radians per sample).
  static double phase_delay(double c, double w);

 private:
  double c_ = 0.0, x1_ = 0.0, y1_ = 0.0;
};

// RBJ cookbook biquad, transposed direct form II.
class Biquad {
 public:
  enum class Kind { LOW_PASS, HIGH_PASS, BAND_PASS, PEAK };
  void set(Kind kind, double hz, double q, double gain_db = 0.0, double sample_rate = SAMPLE_RATE);
  double process(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// A two-pole resonator ringing at `hz` with a decay time (to -60 dB) of `t60` seconds; unit
// gain at its centre, so a bank of them adds modes of known strength.
class Resonator {
 public:
  void set(double hz, double t60, double sample_rate = SAMPLE_RATE);
  double process(double x) {
    double y = gain_ * x + a1_ * y1_ - a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double gain_ = 0, a1_ = 0, a2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole high-pass that removes DC and rumble below `hz`.
class DcBlocker {
 public:
  explicit DcBlocker(double hz = 10.0, double sample_rate = SAMPLE_RATE);
  double process(double x) {
    double y = x - x1_ + r_ * y1_;
    x1_ = x;
    y1_ = y;
    return y;
  }

 private:
  double r_, x1_ = 0, y1_ = 0;
};

}  // namespace tavrin::synth
