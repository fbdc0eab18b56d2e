/*
 * Counts beats on the mixer's frame clock and hands each click to one of two players shortly
 * before it is due. The state is an origin frame, the number of the next beat and the tempo; a
 * beat's frame is worked out from these, not from the beat before. process_frame() has to be
 * called regularly while the click is on, and restart() moves the origin to the present. The
 * helpers beside it keep a tempo in range, name note lengths and turn taps into a tempo.
 */
#include "scenes/recorder/metronome.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/stream.h"
#include "platform/ui/control.h"
#include "scenes/global/colour_buses.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace {

constexpr double FRAMES_PER_MINUTE = 44100.0 * 60.0;
// A click: a short tone that dies away in a few milliseconds, higher on the bar's first beat.
constexpr double CLICK_SECONDS = 0.03;
constexpr double ACCENT_HZ = 1760, BEAT_HZ = 1320;

// After 0.03 s the decay has reached exp(-5), under one percent of the level, so the tone can end
// there without an audible cut. Both channels get the same sample.
audio::StreamPtr click_sound(double hz, double level, const char* name) {
  const int frames = int(CLICK_SECONDS * 44100);
  std::vector<int16_t> pcm(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / 44100;
    // Rises over a quarter of a millisecond so its onset is sharp without a step.
    const double env = std::min(1.0, t / 0.00025) * std::exp(-t / 0.006);
    const auto s = int16_t(std::lround(32767 * level * env * std::sin(2 * M_PI * hz * t)));
    pcm[size_t(2 * i)] = pcm[size_t(2 * i + 1)] = s;
  }
  return std::make_shared<const audio::Stream>(pcm, 2, name);
}

}  // namespace

int tempo_in_range(double bpm) {
  // Caught before rounding, since lround has no defined result for NaN or infinity.
  if (!std::isfinite(bpm)) return DEFAULT_TEMPO;
  return int(std::clamp(std::lround(bpm), long(MIN_TEMPO), long(MAX_TEMPO)));
}

std::string note_value_text(double beats) {
  struct Note {
    double beats;
    const char* text;
  };
  static constexpr Note NOTES[] = {
      {4, "whole notes"},           {3, "dotted 1/2 notes"},   {2, "1/2 notes"},
      {1.5, "dotted 1/4 notes"},    {4.0 / 3, "1/2 triplets"}, {1, "1/4 notes"},
      {0.75, "dotted 1/8 notes"},   {2.0 / 3, "1/4 triplets"}, {0.5, "1/8 notes"},
      {0.375, "dotted 1/16 notes"}, {1.0 / 3, "1/8 triplets"}, {0.25, "1/16 notes"},
      {1.0 / 6, "1/16 triplets"},   {0.125, "1/32 notes"},     {1.0 / 12, "1/32 triplets"},
      {0.0625, "1/64 notes"}};
  // Written this way round so that NaN is turned away along with zero and negatives, before the
  // logarithm.
  if (!(beats > 0)) return "";
  const Note* best = &NOTES[0];
  // Nearness is measured as a ratio, so short and long notes are judged alike: 0.255 beats is 2 %
  // from 0.25 and reads "1/16 notes", while 0.26 is 4 % off and gets the sign in front.
  for (const Note& n : NOTES)
    if (std::abs(std::log(beats / n.beats)) < std::abs(std::log(beats / best->beats))) best = &n;
  const bool close = std::abs(std::log(beats / best->beats)) < std::log(1.03);
  return (close ? "" : "\u2248 ") + std::string(best->text);
}

// At 160 BPM a beat is 16537.5 frames: beat 1 falls on 16538 and beat 2 on 33075. Adding up
// rounded beats instead would drift by half a frame each time.
int64_t beat_frames(int64_t beat, int bpm) {
  return int64_t(std::llround(double(beat) * FRAMES_PER_MINUTE / double(bpm)));
}

int TapTempo::tap(double seconds) {
  // A gap longer than the slowest beat is a new count.
  if (!taps_.empty() && (seconds - taps_.back() > 60.0 / MIN_TEMPO || seconds < taps_.back()))
    taps_.clear();
  taps_.push_back(seconds);
  // Five taps make four intervals; the oldest goes when a sixth comes.
  if (taps_.size() > size_t(INTERVALS + 1)) taps_.erase(taps_.begin());
  if (taps_.size() < 2) return 0;
  // The mean interval needs only the outer taps: 0, 0.5 and 1.0 s give 0.5 s, which is 120 BPM.
  // Taps at the same instant give 0 and so no tempo.
  const double beat = (taps_.back() - taps_.front()) / double(taps_.size() - 1);
  return beat > 0 ? tempo_in_range(60.0 / beat) : 0;
}

class Metronome::ClickPlayer : public PlayerNode {
 public:
  ClickPlayer(std::string name, audio::StreamPtr sound) : PlayerNode(std::move(name), click_bus()) {
    if (player()) player()->set_stream(std::move(sound));
  }
  std::string_view type_name() const override { return "ClickPlayer"; }
  void click(uint64_t mixer_frame) {
    if (player()) player()->play_at_frame(0.0, mixer_frame);
  }
};

Metronome::Metronome(ui::Control* owner) {
  accent_ = owner->add<ClickPlayer>("click_accent", click_sound(ACCENT_HZ, 0.5, "click accent"));
  beat_ = owner->add<ClickPlayer>("click_beat", click_sound(BEAT_HZ, 0.35, "click beat"));
}

uint64_t Metronome::now_frames() const {
  const Global& g = global();
  return g.mixer ? g.mixer->get_rendered_frames() : 0;
}

void Metronome::set_tempo(int bpm) {
  bpm = tempo_in_range(bpm);
  if (bpm == bpm_) return;
  // The beat counted so far stays where it fell; the next ones follow the new tempo.
  if (next_beat_ > 0) first_frame_ += uint64_t(beat_frames(next_beat_, bpm_));
  next_beat_ = 0;
  bpm_ = bpm;
}

void Metronome::set_on(bool on) {
  if (on == on_) return;
  // Set before restart(), because process_frame() does nothing while the click is off.
  on_ = on;
  if (on) restart();
}

double Metronome::bar_seconds() const {
  return double(beat_frames(BEATS_PER_BAR, bpm_)) / 44100.0;
}

void Metronome::restart() {
  first_frame_ = now_frames();
  next_beat_ = 0;
  // Hands over beat 0 at once, while its frame is still the current one; later it would count as
  // passed and be skipped.
  process_frame();
}

void Metronome::start_bar() {
  if (on_) restart();
}

void Metronome::process_frame() {
  if (!on_) return;
  const uint64_t now = now_frames();
  for (;;) {
    const uint64_t due = first_frame_ + uint64_t(beat_frames(next_beat_, bpm_));
    // Beats further ahead wait for a later call, which lets a change of tempo still move them.
    // next_beat_ goes up for each beat handled, so none is handed over twice.
    if (due >= now + uint64_t(AHEAD_FRAMES)) break;
    // A beat the clock has passed (the screen stalled) is skipped, never played late.
    if (due >= now) (next_beat_ % BEATS_PER_BAR == 0 ? accent_ : beat_)->click(due);
    ++next_beat_;
  }
}

}  // namespace tavrin::app
