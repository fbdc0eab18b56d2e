#pragma once

// The tone colour of each string sample set (body, pickup, cabinet and speaker) as a short chain
// of biquads that the player runs after the pitch change. The samples hold the bare string, so
// the colour stays put in Hz: a note at fret 12 keeps the body and pickup of the open string
// instead of carrying them up an octave. Header-only and allocation-free, for the player too.

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace tavrin::synth {

enum class ColourShape { LOW_PASS, HIGH_PASS, PEAK };

// One RBJ cookbook section.
struct ColourSection {
  ColourShape shape = ColourShape::PEAK;
  double hz = 1000.0;
  double q = 0.707;
  double gain_db = 0.0;  // PEAK only
};

inline constexpr int MAX_COLOUR_SECTIONS = 6;

// The samples are levelled as they sound through their colour, so a colour needs no gain of
// its own.
struct ToneColour {
  int count = 0;
  std::array<ColourSection, MAX_COLOUR_SECTIONS> sections{};
};

// The clean electric: a closed cabinet's speaker falling 24 dB an octave below 100 Hz (the low
// E keeps little of its fundamental), the faint modes of a solid body, and the pickup coil's
// resonance against its cable.
inline constexpr ToneColour CLEAN_COLOUR = {5,
                                            {{{ColourShape::HIGH_PASS, 100.0, 0.541},
                                              {ColourShape::HIGH_PASS, 100.0, 1.307},
                                              {ColourShape::PEAK, 240.0, 2.0, 1.5},
                                              {ColourShape::PEAK, 2800.0, 1.2, 2.0},
                                              {ColourShape::LOW_PASS, 4500.0, 1.2}}}};

// The driven amp's cabinet: tight low end, a scooped middle, presence, and a steep top.
inline constexpr ToneColour CABINET_COLOUR = {5,
                                              {{{ColourShape::HIGH_PASS, 120.0, 0.8},
                                                {ColourShape::PEAK, 450.0, 0.7, -7.0},
                                                {ColourShape::PEAK, 2600.0, 0.7, 8.0},
                                                {ColourShape::LOW_PASS, 5000.0, 0.54},
                                                {ColourShape::LOW_PASS, 5600.0, 1.31}}}};

// The classical body: the air cavity, the top plate and its first modes, the bite of the nail;
// a microphone a little way off hears no rumble.
inline constexpr ToneColour NYLON_COLOUR = {6,
                                            {{{ColourShape::HIGH_PASS, 70.0, 0.707},
                                              {ColourShape::PEAK, 98.0, 6.0, 7.0},
                                              {ColourShape::PEAK, 204.0, 5.0, 5.0},
                                              {ColourShape::PEAK, 400.0, 3.0, 2.5},
                                              {ColourShape::PEAK, 2500.0, 0.8, 4.0},
                                              {ColourShape::LOW_PASS, 6000.0, 0.7}}}};

// The steel-string flat-top: a bigger, brighter body than the classical one, heard by a
// microphone as the classical one is.
inline constexpr ToneColour STEEL_COLOUR = {6,
                                            {{{ColourShape::HIGH_PASS, 75.0, 0.707},
                                              {ColourShape::PEAK, 105.0, 6.0, 6.0},
                                              {ColourShape::PEAK, 220.0, 5.0, 5.0},
                                              {ColourShape::PEAK, 560.0, 3.0, 2.0},
                                              {ColourShape::PEAK, 3500.0, 0.9, 3.0},
                                              {ColourShape::LOW_PASS, 9000.0, 0.6}}}};

inline constexpr ToneColour NO_COLOUR = {};

// By the sample set's folder name. The natural harmonics carry their own colour, since the
// electric and the classical guitar play the same ones.
constexpr const ToneColour& tone_colour_for_set(std::string_view set) {
  if (set == "clean" || set == "clean_mute") return CLEAN_COLOUR;
  if (set == "distortion" || set == "distortion_mute" || set == "distortion_harm")
    return CABINET_COLOUR;
  if (set == "nylon" || set == "nylon_mute") return NYLON_COLOUR;
  if (set == "steel") return STEEL_COLOUR;
  return NO_COLOUR;
}

struct BiquadCoefficients {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

inline BiquadCoefficients design_colour_section(const ColourSection& s, double sample_rate) {
  const double w0 = 2.0 * std::numbers::pi * s.hz / sample_rate;
  const double cw = std::cos(w0), sw = std::sin(w0);
  const double a = std::pow(10.0, s.gain_db / 40.0);
  const double alpha = sw / (2.0 * s.q);
  double b0, b1, b2, a0, a1, a2;
  switch (s.shape) {
    case ColourShape::LOW_PASS:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case ColourShape::HIGH_PASS:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case ColourShape::PEAK:
    default:
      b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
      a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
      break;
  }
  return {float(b0 / a0), float(b1 / a0), float(b2 / a0), float(a1 / a0), float(a2 / a0)};
}

// The running colour of one voice (or of one bus that carries a single set). set() may run on
// any thread before the audio uses it; process() never allocates or locks.
class ColourStage {
 public:
  void set(const ToneColour& colour, double sample_rate = 44100.0) {
    count_ = colour.count;
    for (int i = 0; i < count_; ++i)
      c_[size_t(i)] = design_colour_section(colour.sections[size_t(i)], sample_rate);
    reset();
  }
  void reset() { z_.fill(0.0f); }

  float process(float x) {
    for (int i = 0; i < count_; ++i) {
      const BiquadCoefficients& c = c_[size_t(i)];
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

 private:
  int count_ = 0;
  std::array<BiquadCoefficients, MAX_COLOUR_SECTIONS> c_{};
  std::array<float, 2 * MAX_COLOUR_SECTIONS> z_{};
};

}  // namespace tavrin::synth
