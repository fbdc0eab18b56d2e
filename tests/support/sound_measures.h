#pragma once

// Measures of how a plucked note sounds, read from its samples alone: partial levels and decay
// times, band shares and brightness, the noise in a pluck, dips in a partial's decay, and the
// player's pitch change, so that a note at any fret can be measured as it will be heard.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavrin::test {

inline constexpr double MEASURE_RATE = 44100.0;

// Level in dB (peak amplitude) of the strongest component within search_hz of hz, read from a
// Hann-windowed spectrum of the whole of x (zero-padded to a power of two).
double partial_level_db(std::span<const float> x, double hz, double search_hz);
// Where partial k of a note at f0 really is: stiff strings stretch their upper partials, so the
// peak is searched within a third of f0 of k f0 and interpolated.
double partial_frequency(std::span<const float> x, double f0, int k);

// The level of one component over time: Goertzel in Hann frames of frame_s every hop_s seconds,
// starting at from_s. Frames that run past the end are not read.
struct Track {
  std::vector<double> seconds;  // frame centres
  std::vector<double> db;
};
Track component_track(std::span<const float> x, double hz, double from_s, double to_s,
                      double frame_s = 0.2, double hop_s = 0.05);

// Seconds for the component at hz to fall 60 dB, from a straight-line fit of its level in dB in
// frames of frame_s between from_s and to_s (once it has died into the floor it ends on, the
// frames within 20 dB of that floor are left out). 0 when there is too little to fit (a component
// gone within a few frames), or when the component does not fall at all.
double decay_t60(std::span<const float> x, double hz, double from_s, double to_s,
                 double frame_s = 0.2);

// The dips of a component's track at least min_depth_db deep: a beat or a notch passing, not
// the decay itself (depth under the line between the highest levels within span_s on either
// side). Read until the track is 60 dB under its top or near the floor it ends on.
struct Dip {
  double hz = 0, seconds = 0, depth_db = 0;
};
std::vector<Dip> track_dips(const Track& t, double hz, double min_depth_db, double span_s = 0.75);
// Two sounds a fixed ratio apart beat ever faster up the spectrum, so their notch sweeps down
// through the partials as 1/t: its dips share one value of frequency x time. The most distinct
// components (at least an octave apart at the ends) whose dips meet within `tolerance` of one
// such value; 0 or 1 when nothing sweeps.
int sweeping_notch_components(const std::vector<Dip>& dips, double tolerance = 0.12);

// Energy share of [lo_hz, hi_hz) in x, in dB below the whole (0 = everything in the band).
// Every moment of x counts alike, so an attack at the start of x weighs what it sounds.
double band_share_db(std::span<const float> x, double lo_hz, double hi_hz);
// Mean frequency of x's spectrum, every moment counting alike. Weighted by power it follows
// where the energy is; by amplitude it also hears a long, faint top (the fizz of a driven amp,
// the click of a nail).
enum class Weighting { POWER, AMPLITUDE };
double spectral_centroid_hz(std::span<const float> x, Weighting weighting = Weighting::POWER);

// x with its last fade_s seconds faded out by a half cosine: where x was cut from a longer
// sound, a spectrum of it then hears the sound and not the step of the cut, whose splash over
// every band would depend on where the cut fell.
std::vector<float> fade_out_cut(std::vector<float> x, double fade_s = 0.01);
// The first `seconds` of x from its onset (onset_index), the last tenth faded out as above.
std::vector<float> attack_excerpt(std::span<const float> x, double seconds);

// What lies between the partials of a held note at f0 (an amp's hiss), as a level in dB
// against x's peak: the mean power between the partials, taken as filling the whole band.
double noise_floor_db(std::span<const float> x, double f0);

// The first sample within `below_peak_db` of x's peak: where the note starts.
size_t onset_index(std::span<const float> x, double below_peak_db = 30.0);

// Where each sound of x starts (clicks, struck notes): the first sample past `level` after at
// least 10 ms below a quarter of it (what comes before x counts as quiet).
std::vector<int64_t> onsets(std::span<const float> x, float level);

// A change of colour applied to a whole note (the player's colour stage, say).
using Colouring = std::function<std::vector<float>(std::vector<float>)>;

// What the string does not explain in the first window_s seconds after the onset: a pick's
// scrape or a nail's click is not repeated by the string, so whatever the sound a few periods
// later cannot predict (through a short filter fitted by least squares) is noise, and so is all
// that sounds before the string is let go. f0 is the note's fundamental. Zeros before the
// onset; empty when x is too short.
std::vector<float> pluck_residual(std::span<const float> x, double f0, double window_s = 0.03);
// That residual's share of the window in dB, both heard through `heard` when given (the
// residual is found before any colour, whose resonances the string's later sound cannot
// foretell). A bare string reads far below -30 dB.
double pluck_noise_share_db(std::span<const float> x, double f0, double window_s = 0.03,
                            const Colouring& heard = {});

// RMS level in dB of consecutive frames of frame_s seconds.
std::vector<double> envelope_db(std::span<const float> x, double frame_s = 0.01);
// Seconds from the loudest 10 ms frame to the last frame within fall_db of it.
double ring_time(std::span<const float> x, double fall_db);
// Seconds from the loudest 10 ms frame to the first frame fall_db below it (the length when it
// never falls that far).
double time_to_fall(std::span<const float> x, double fall_db);

// The note played at `scale` times its own pitch, as the player does it: a windowed sinc whose
// cut-off drops to 1 / scale above 1, so nothing folds back.
std::vector<float> play_at_pitch(std::span<const float> x, double scale);

// The sum of several notes, each starting at its own time.
struct Part {
  std::vector<float> samples;
  double start_s = 0;
};
std::vector<float> mix(const std::vector<Part>& parts);

}  // namespace tavrin::test
