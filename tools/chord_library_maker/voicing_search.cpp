/*
 * Finds voicings by brute force: for each hand position it lists the chord tones each string can
 * reach, walks through the combinations, and keeps those that pass the sound rules and get a
 * fingering. The sound rules work on frets of the neck but best_fingering needs relative ones, so
 * place_on_neck runs between the two checks.
 */
#include "tools/chord_library_maker/voicing_search.h"

#include <algorithm>

#include "tools/chord_library_maker/fingering.h"

namespace chord_maker {

// Frets -1, 3, 5, 5, 4, 3 reach past 4, so the base is 3 and they become -1, 1, 3, 3, 2, 1.
void place_on_neck(Voicing& v) {
  int lowest = 0;
  int highest = 0;
  for (int f : v.absolute) {
    if (f <= 0) continue;
    lowest = lowest == 0 ? f : std::min(lowest, f);
    highest = std::max(highest, f);
  }
  v.base_fret = highest <= FRETS_ON_CHORD ? 1 : lowest;
  for (int s = 0; s < STRINGS; ++s) {
    const int f = v.absolute[s];
    v.frets[s] = static_cast<int8_t>(f <= 0 ? f : f - v.base_fret + 1);
  }
}

std::vector<int> midi_notes(const Voicing& v) {
  std::vector<int> notes;
  for (int s = 0; s < STRINGS; ++s) {
    if (v.absolute[s] >= 0) notes.push_back(OPEN_MIDI[s] + v.absolute[s]);
  }
  return notes;
}

namespace {

bool chord_tone(const ChordTones& t, int midi) {
  return has(t.allowed, midi % 12);
}

// The rules of a right voicing that do not depend on the hand.
bool sounds_right(const ChordTones& t, const StringArray& absolute) {
  int first = -1;
  int last = -1;
  int lowest_note = 1000;
  PitchSet heard = 0;
  for (int s = 0; s < STRINGS; ++s) {
    if (absolute[s] < 0) continue;
    if (first < 0) first = s;
    last = s;
    const int note = OPEN_MIDI[s] + absolute[s];
    // The bass is the lowest pitch, not the lowest string: fret 7 on string 6 is 47, above open
    // string 5 at 45.
    lowest_note = std::min(lowest_note, note);
    heard |= static_cast<PitchSet>(1u << (note % 12));
  }
  if (first < 0 || last - first + 1 < 3) return false;
  int played = 0;
  for (int s = first; s <= last; ++s) played += absolute[s] >= 0 ? 1 : 0;
  // At most one silent string may lie between the outermost played ones.
  if (played < 3 || (last - first + 1) - played > 1) return false;
  if ((heard & t.required) != t.required) return false;
  if (t.one_of != 0 && (heard & t.one_of) == 0) return false;
  if (t.bass >= 0 && lowest_note % 12 != t.bass) return false;
  return true;
}

}  // namespace

std::vector<Voicing> playable_voicings(const ChordTones& tones) {
  std::vector<Voicing> found;
  // Each hand position: the lowest fretted fret is `low`, the others lie within four frets.
  // Shapes of open strings only are found once, with low = 0.
  for (int low = 0; low <= HIGHEST_BASE_FRET; ++low) {
    const int high = low == 0 ? 0 : std::min(low + FRETS_ON_CHORD - 1, HIGHEST_FRET);
    std::array<std::vector<int8_t>, STRINGS> options;
    for (int s = 0; s < STRINGS; ++s) {
      options[s].push_back(-1);
      if (chord_tone(tones, OPEN_MIDI[s])) options[s].push_back(0);
      for (int f = std::max(low, 1); f <= high; ++f) {
        if (chord_tone(tones, OPEN_MIDI[s] + f)) options[s].push_back(static_cast<int8_t>(f));
      }
    }
    std::array<size_t, STRINGS> pick{};
    while (true) {
      StringArray absolute;
      // A shape counts only where its lowest fret equals low; otherwise frets 3 to 5 would turn up
      // at both low 2 and low 3.
      bool touches_low = low == 0;
      for (int s = 0; s < STRINGS; ++s) {
        absolute[s] = options[s][pick[s]];
        touches_low = touches_low || absolute[s] == low;
      }
      if (touches_low && sounds_right(tones, absolute)) {
        Voicing v;
        v.absolute = absolute;
        place_on_neck(v);
        if (auto hand = best_fingering(v.frets)) {
          v.hand = *hand;
          found.push_back(v);
        }
      }
      // Counts like an odometer: string 6 turns fastest, a wheel that runs out returns to 0 and
      // carries to the next, and a carry past string 1 ends this hand position.
      int s = 0;
      while (s < STRINGS && ++pick[s] == options[s].size()) pick[s++] = 0;
      if (s == STRINGS) break;
    }
  }
  return found;
}

}  // namespace chord_maker
