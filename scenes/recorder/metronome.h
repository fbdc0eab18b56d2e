#pragma once

// The tempo and its click: beats counted on the mixer's frame clock, so every click lands on its
// very frame however the screen's frames fall; played on the click bus, which a take hears only
// when the player asks for it ("settings" / "record_click"). The count-in before a take is one
// bar of this tempo. The tempo is stored as "settings" / "tempo" (BPM, 160 when none is stored:
// a bar of four at 160 is the 1.5 s the count-in always took).

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/widgets/player_node.h"

namespace tavrin::ui {
class Control;
}

namespace tavrin::app {

inline constexpr int MIN_TEMPO = 40;
inline constexpr int MAX_TEMPO = 240;
inline constexpr int DEFAULT_TEMPO = 160;
inline constexpr int BEATS_PER_BAR = 4;

// The stored tempo, kept within MIN_TEMPO .. MAX_TEMPO.
int tempo_in_range(double bpm);
// A period of `beats` beats as the note it lasts: "1/8 notes", "1/8 triplets", "dotted 1/4
// notes", with "≈ " before it when it is no note within 3 %.
std::string note_value_text(double beats);

// Frames from beat 0 to beat `beat` at `bpm`, rounded to the nearest frame (beats never drift).
int64_t beat_frames(int64_t beat, int bpm);

// The tempo a player taps: each tap after the first gives the tempo of the last few intervals;
// a pause longer than the slowest beat starts over.
class TapTempo {
 public:
  static constexpr int INTERVALS = 4;
  // The tempo after a tap at `seconds`, or 0 while one tap is all there is.
  int tap(double seconds);

 private:
  std::vector<double> taps_;
};

// Main thread.
class Metronome {
 public:
  // Frames ahead of the clock within which clicks are handed to the mixer: more than a frame of
  // the screen, less than the shortest beat.
  static constexpr int64_t AHEAD_FRAMES = 2048;

  // Its two players (the bar's first beat and the others) go under `owner`.
  explicit Metronome(ui::Control* owner);

  int tempo() const { return bpm_; }
  // Kept within MIN_TEMPO .. MAX_TEMPO; a running click goes on from its last beat at the new
  // tempo.
  void set_tempo(int bpm);
  bool is_on() const { return on_; }
  // The click, from beat 1 of a bar at the next audio block.
  void set_on(bool on);
  double bar_seconds() const;
  // A bar of clicks from the next audio block (heard when the click is on), its end the first
  // beat of the next bar: where a take begins.
  void start_bar();
  // Each frame: the clicks due before the next frame go to the mixer, each for its own frame of
  // the mixer's clock.
  void process_frame();
  // The audio frame of beat 0 and the beats counted from it (for tests).
  uint64_t first_frame() const { return first_frame_; }

 private:
  uint64_t now_frames() const;
  void restart();

  class ClickPlayer;
  ClickPlayer* accent_ = nullptr;
  ClickPlayer* beat_ = nullptr;
  int bpm_ = DEFAULT_TEMPO;
  bool on_ = false;
  uint64_t first_frame_ = 0;
  int64_t next_beat_ = 0;
};

}  // namespace tavrin::app
