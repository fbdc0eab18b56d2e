/*
 * Turns what the string players report into MIDI messages for the listeners. Each string keeps the
 * voice now sounding, its note number and the last bend sent; started sets them, bent moves only
 * the bend, and ended clears the voice. bent and ended act only for the voice that holds the
 * string, so late calls from a replaced one do nothing.
 */
#include "scenes/global/string_notes.h"

#include <algorithm>
#include <cmath>

namespace tavrin::app {

namespace {
// Each string's sample sounds its open note in standard tuning: E4 B3 G3 D3 A2 E2.
constexpr int OPEN_NOTE[7] = {0, 64, 59, 55, 50, 45, 40};
constexpr int FULL_VELOCITY = 100;

bool is_string(int string) {
  return string >= 1 && string <= 6;
}
}  // namespace

int StringNotes::add_listener(Listener listener) {
  listeners_.emplace_back(next_id_, std::move(listener));
  return next_id_++;
}

void StringNotes::remove_listener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

std::vector<midi::Message> StringNotes::setup_messages(int program) {
  std::vector<midi::Message> out;
  for (int s = 1; s <= 6; ++s) {
    for (midi::Message& m : midi::pitch_bend_range(channel_of(s), BEND_RANGE))
      out.push_back(std::move(m));
    out.push_back(midi::program_change(channel_of(s), program));
    out.push_back(midi::pitch_bend(channel_of(s), 0));
  }
  return out;
}

double StringNotes::exact_note(int string, double pitch_scale) {
  // Doubling the pitch scale adds 12 semitones: string 1 at 2.0 gives 64 + 12 = 76.
  return OPEN_NOTE[string] + 12.0 * std::log2(pitch_scale);
}

void StringNotes::emit(const midi::Message& m) {
  if (listeners_.empty()) return;
  const double t = now ? now() : 0.0;
  // A listener must not add or remove listeners during its call, as that would change the vector
  // under this loop.
  for (const auto& [id, listener] : listeners_) listener(t, m);
}

void StringNotes::started(int string, const void* voice, double pitch_scale, double gain) {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!is_string(string) || !(pitch_scale > 0) || !voice) return;
  Sounding& s = strings_[size_t(string)];
  const int ch = channel_of(string);
  if (s.voice) emit(midi::note_off(ch, s.note));
  const double exact = exact_note(string, pitch_scale);
  s.voice = voice;
  s.note = std::clamp(int(std::lround(exact)), 0, 127);
  // The bend first, so that the note starts at its pitch.
  const int bend = midi::bend_for(exact - s.note, BEND_RANGE);
  if (bend != s.bend) emit(midi::pitch_bend(ch, bend));
  s.bend = bend;
  // A gain of 1.0 gives velocity 100, and the cap of 1.27 gives 127, MIDI's highest.
  const int velocity = int(std::lround(FULL_VELOCITY * std::clamp(gain, 0.0, 1.27)));
  emit(midi::note_on(ch, s.note, velocity));
}

void StringNotes::bent(int string, const void* voice, double pitch_scale) {
  if (!is_string(string) || !(pitch_scale > 0)) return;
  Sounding& s = strings_[size_t(string)];
  if (!s.voice || s.voice != voice) return;
  // The bend is measured from the note number fixed at the start, so a slide never strikes a new
  // note.
  const int bend = midi::bend_for(exact_note(string, pitch_scale) - s.note, BEND_RANGE);
  if (bend == s.bend) return;
  s.bend = bend;
  emit(midi::pitch_bend(channel_of(string), bend));
}

void StringNotes::ended(int string, const void* voice) {
  if (!is_string(string)) return;
  Sounding& s = strings_[size_t(string)];
  if (!s.voice || s.voice != voice) return;
  // The bend stays recorded, since the next started compares against it.
  s.voice = nullptr;
  emit(midi::note_off(channel_of(string), s.note));
}

void StringNotes::end_all() {
  for (int string = 1; string <= 6; ++string) ended(string, strings_[size_t(string)].voice);
}

}  // namespace tavrin::app
