#include "tools/chord_library_maker/voicing_rank.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace chord_maker {

namespace {

struct OpenShape {
  const char* root;
  int root_pitch;
  const char* suffix;
  StringArray frets;
};

// The shapes every guitarist learns first; they lead their entries.
const OpenShape OPEN_SHAPES[] = {
    {"C", 0, "major", {-1, 3, 2, 0, 1, 0}},  {"A", 9, "major", {-1, 0, 2, 2, 2, 0}},
    {"G", 7, "major", {3, 2, 0, 0, 0, 3}},   {"E", 4, "major", {0, 2, 2, 1, 0, 0}},
    {"D", 2, "major", {-1, -1, 0, 2, 3, 2}}, {"A", 9, "minor", {-1, 0, 2, 2, 1, 0}},
    {"E", 4, "minor", {0, 2, 2, 0, 0, 0}},   {"D", 2, "minor", {-1, -1, 0, 2, 3, 1}},
    {"C", 0, "7", {-1, 3, 2, 3, 1, 0}},      {"A", 9, "7", {-1, 0, 2, 0, 2, 0}},
    {"G", 7, "7", {3, 2, 0, 0, 0, 1}},       {"E", 4, "7", {0, 2, 0, 1, 0, 0}},
    {"D", 2, "7", {-1, -1, 0, 2, 1, 2}},
};

// Open strings may fill the bass of a moved shape only this close to the nut.
constexpr int OPEN_BASS_HIGHEST_SHIFT = 3;

// An open shape moved up `shift` frets, the index taking the nut's place: its open strings sound
// under the index; fingers that would reach behind a barre to lower strings are let go; then the
// strings below the lowest one played are filled while they give the root or the fifth (under
// the index, or open near the nut).
std::optional<StringArray> moved_shape(const StringArray& open, int shift, const ChordTones& t) {
  StringArray neck;
  int at_index = 0;
  int barre_low = STRINGS;
  for (int s = 0; s < STRINGS; ++s) {
    neck[s] = static_cast<int8_t>(open[s] > 0 ? open[s] + shift : open[s] == 0 ? shift : -1);
    if (open[s] == 0) {
      ++at_index;
      barre_low = std::min(barre_low, s);
    }
  }
  if (at_index >= 2) {
    for (int s = 0; s < barre_low; ++s) neck[s] = -1;
  }
  int lowest = 0;
  while (lowest < STRINGS && neck[lowest] < 0) ++lowest;
  const auto root_or_fifth = [&](int note) {
    return note % 12 == t.root || note % 12 == (t.root + 7) % 12;
  };
  for (int s = lowest - 1; s >= 0; --s) {
    if (at_index > 0 && root_or_fifth(OPEN_MIDI[s] + shift)) {
      neck[s] = static_cast<int8_t>(shift);
    } else if (shift <= OPEN_BASS_HIGHEST_SHIFT && root_or_fifth(OPEN_MIDI[s])) {
      neck[s] = 0;
    } else {
      break;
    }
  }
  for (int f : neck) {
    if (f > HIGHEST_FRET) return std::nullopt;
  }
  return neck;
}

constexpr double OPEN_SHAPE_BONUS = 1000;
constexpr double MOVED_SHAPE_BONUS = 500;
constexpr double FULL_BARRE_BONUS = 25;
constexpr double PER_STRING = 10;
constexpr double ROOT_IN_BASS = 12;
constexpr double FIFTH_IN_BASS = 6;
constexpr double UNISON = 8;                   // two strings sounding the same note
constexpr double OPEN_STRING_UP_THE_NECK = 3;  // per open string, per fret the hand is above 2
constexpr double INNER_MUTE = 14;
constexpr double OPEN_STRING_NEAR_NUT = 3;
constexpr double PER_FINGER = 2;
constexpr double PER_WIDE_FRET = 3;  // beyond a span of three frets
constexpr double PER_HAND_COST = 2;
constexpr double PER_FRET_UP_THE_NECK = 1.2;
constexpr double TOP_STRING = 4;
constexpr double SAME_BASE_FRET = 10;  // a second pick on a base fret already shown
constexpr double THIN_VOICING = 10;    // per string fewer than four

// Where the hand sits: the middle of its fretted frets (0 for open strings only).
double hand_centre(const Voicing& v) {
  int lo = 0;
  int hi = 0;
  for (int f : v.absolute) {
    if (f <= 0) continue;
    lo = lo == 0 ? f : std::min(lo, f);
    hi = std::max(hi, f);
  }
  return (lo + hi) / 2.0;
}

}  // namespace

void score_voicings(const ChordTones& tones, const std::string& root_name,
                    const std::string& suffix, std::vector<Voicing>& voicings) {
  const StringArray* open_shape = nullptr;
  std::vector<StringArray> moved;
  for (const OpenShape& s : OPEN_SHAPES) {
    if (suffix != s.suffix) continue;
    if (root_name == s.root) open_shape = &s.frets;
    for (int shift = (tones.root - s.root_pitch + 12) % 12; shift <= HIGHEST_FRET; shift += 12) {
      if (shift == 0) continue;
      if (auto m = moved_shape(s.frets, shift, tones)) moved.push_back(*m);
    }
  }
  for (Voicing& v : voicings) {
    int sounding = 0;
    int opens = 0;
    int first = -1;
    int last = -1;
    int lowest_note = 1000;
    int lo = 0;
    int hi = 0;
    for (int s = 0; s < STRINGS; ++s) {
      const int f = v.absolute[s];
      if (f < 0) continue;
      ++sounding;
      if (first < 0) first = s;
      last = s;
      opens += f == 0 ? 1 : 0;
      lowest_note = std::min(lowest_note, OPEN_MIDI[s] + f);
      if (f > 0) {
        lo = lo == 0 ? f : std::min(lo, f);
        hi = std::max(hi, f);
      }
    }
    const int inner_mutes = (last - first + 1) - sounding;
    double score = PER_STRING * sounding - INNER_MUTE * inner_mutes;
    score -= THIN_VOICING * std::max(0, 4 - sounding);
    if (tones.bass < 0 && lowest_note % 12 == tones.root) score += ROOT_IN_BASS;
    if (tones.bass < 0 && lowest_note % 12 == (tones.root + 7) % 12) score += FIFTH_IN_BASS;
    const std::vector<int> notes = midi_notes(v);
    for (size_t i = 0; i < notes.size(); ++i) {
      for (size_t j = i + 1; j < notes.size(); ++j) score -= notes[i] == notes[j] ? UNISON : 0;
    }
    score -= OPEN_STRING_UP_THE_NECK * opens * std::max(0, lo - 2);
    if (v.base_fret == 1) score += OPEN_STRING_NEAR_NUT * opens;
    if (v.hand.capo && v.hand.barres.size() == 1) score += FULL_BARRE_BONUS;
    if (v.absolute[STRINGS - 1] >= 0) score += TOP_STRING;
    score -= PER_FINGER * v.hand.fingers_used;
    score -= PER_WIDE_FRET * std::max(0, hi - lo - 2);
    score -= PER_HAND_COST * v.hand.cost;
    score -= PER_FRET_UP_THE_NECK * lo;
    if (open_shape && v.frets == *open_shape && v.base_fret == 1) score += OPEN_SHAPE_BONUS;
    if (std::find(moved.begin(), moved.end(), v.absolute) != moved.end()) {
      score += MOVED_SHAPE_BONUS;
    }
    v.score = score;
  }
}

std::vector<Voicing> choose_positions(std::vector<Voicing> scored, int count) {
  // Best first; equal scores in a fixed order so the library comes out the same every run.
  std::stable_sort(scored.begin(), scored.end(), [](const Voicing& a, const Voicing& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.absolute < b.absolute;
  });
  std::vector<Voicing> chosen;
  std::vector<bool> taken(scored.size(), false);
  // A chart starts at the nut: the best full enough hand there comes first when there is one.
  for (size_t i = 0; i < scored.size() && count > 0; ++i) {
    int sounding = 0;
    for (int f : scored[i].absolute) sounding += f >= 0 ? 1 : 0;
    if (scored[i].base_fret == 1 && sounding >= 4) {
      taken[i] = true;
      chosen.push_back(scored[i]);
      break;
    }
  }
  // Each pick is the best hand at least a fret away from those already picked, a second one on
  // the same base fret counting for less; closer hands only when the neck offers no more.
  for (double apart : {1.0, 0.5, 0.0}) {
    while (static_cast<int>(chosen.size()) < count) {
      size_t best = scored.size();
      double best_score = 0;
      for (size_t i = 0; i < scored.size(); ++i) {
        if (taken[i]) continue;
        const double centre = hand_centre(scored[i]);
        bool far_enough = true;
        int same_base = 0;
        for (const Voicing& c : chosen) {
          far_enough = far_enough && std::abs(hand_centre(c) - centre) >= apart;
          same_base += c.base_fret == scored[i].base_fret ? 1 : 0;
        }
        if (!far_enough || (apart > 0.5 && same_base >= 2)) continue;
        const double s = scored[i].score - SAME_BASE_FRET * same_base;
        if (best == scored.size() || s > best_score) {
          best = i;
          best_score = s;
        }
      }
      if (best == scored.size()) break;
      taken[best] = true;
      chosen.push_back(scored[best]);
    }
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const Voicing& a, const Voicing& b) { return a.base_fret < b.base_fret; });
  return chosen;
}

}  // namespace chord_maker
