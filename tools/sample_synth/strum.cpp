#include "tools/sample_synth/strum.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/global/tone_colours.h"
#include "tools/sample_synth/filters.h"
#include "tools/sample_synth/finishing.h"
#include "tools/sample_synth/guitar_strings.h"

namespace tavrin::synth {
namespace {

struct StrummedString {
  int string;
  int fret;
  double level;  // the pick digs into the low strings first
};

// E major, open shape: 0 2 2 1 0 0 from the low E up.
constexpr std::array<StrummedString, 6> E_MAJOR = {
    {{6, 0, 1.0}, {5, 2, 0.95}, {4, 2, 0.9}, {3, 1, 0.85}, {2, 0, 0.8}, {1, 0, 0.78}}};

constexpr double SECONDS = 3.0;
constexpr double STRING_GAP_S = 0.016;

}  // namespace

std::vector<float> test_strum_sample() {
  std::vector<double> mix(size_t(SECONDS * SAMPLE_RATE), 0.0);
  Noise jitter(2718);
  double onset = 0.0;
  for (const StrummedString& s : E_MAJOR) {
    const size_t start = size_t(onset * SAMPLE_RATE);
    std::vector<double> note =
        plucked_note(Guitar::ELECTRIC, s.string, fretted_frequency(s.string, s.fret), SECONDS);
    double peak = 0.0;
    for (double v : note) peak = std::max(peak, std::abs(v));
    for (size_t n = 0; n + start < mix.size(); ++n) mix[n + start] += s.level * note[n] / peak;
    // A hand never moves at a perfectly even speed.
    onset += STRING_GAP_S * (0.85 + 0.3 * jitter.uniform());
  }
  // Played as it is, at its own pitch: the clean set's colour goes in with the notes.
  return finish(coloured(std::move(mix), app::CLEAN_COLOUR), {.fade_out_s = 1.0});
}

}  // namespace tavrin::synth
