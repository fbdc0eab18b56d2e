// Every position of the library against the rules of a right voicing, checked from the chord
// formulas written out here, apart from the maker's own tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/chord_parts/chord_lib.h"

namespace tavrin::app {
namespace {

// Open strings as MIDI notes, E2 to E4. Index 0 is the low E string, the order in which positions
// list their frets.
constexpr int OPEN_MIDI[6] = {40, 45, 50, 55, 59, 64};
// Serves both chord roots and slash notes, which is why some notes have two spellings: the root is
// "Eb" or "Ab", but the slash types say "/D#" and "/G#". A name that isn't here makes at() throw.
const std::map<std::string, int> ROOTS = {{"C", 0},  {"C#", 1}, {"D", 2},   {"D#", 3}, {"Eb", 3},
                                          {"E", 4},  {"F", 5},  {"F#", 6},  {"G", 7},  {"G#", 8},
                                          {"Ab", 8}, {"A", 9},  {"Bb", 10}, {"B", 11}};
// Degree names as guitarists write them, in semitones above the root.
const std::map<std::string, int> DEGREES = {{"1", 0},  {"b2", 1},  {"b9", 1},  {"2", 2},  {"9", 2},
                                            {"b3", 3}, {"#9", 3},  {"3", 4},   {"4", 5},  {"11", 5},
                                            {"b5", 6}, {"#11", 6}, {"5", 7},   {"#5", 8}, {"6", 9},
                                            {"13", 9}, {"bb7", 9}, {"b7", 10}, {"7", 11}};

// Degrees are separated by spaces. Members left out of a row below are empty strings, which means
// no optional tones and no altered tone to ask for.
struct Formula {
  std::string required;
  std::string optional;
  std::string one_of;  // at least one of these (the altered tones)
};

// A tone in none of a row's three strings counts as wrong. The fifth is optional in many rows, so
// C7 may sound as C, E and B flat alone. Slash types are worked out in tones_of; any other new
// type needs a row here or the lookup throws.
const std::map<std::string, Formula> FORMULAS = {
    {"major", {"1 3 5"}},
    {"minor", {"1 b3 5"}},
    {"dim", {"1 b3 b5"}},
    {"dim7", {"1 b3 b5 bb7"}},
    {"sus2", {"1 2 5"}},
    {"sus4", {"1 4 5"}},
    {"aug", {"1 3 #5"}},
    {"7sus4", {"1 4 b7", "5"}},
    {"7sg", {"1 2 b7", "5"}},
    {"alt", {"1 3 b7", "", "b5 #5 b9 #9"}},
    {"6", {"1 3 6", "5"}},
    {"69", {"1 3 6 9", "5"}},
    {"7", {"1 3 b7", "5"}},
    {"7b5", {"1 3 b5 b7"}},
    {"aug7", {"1 3 #5 b7"}},
    {"9", {"1 3 b7 9", "5"}},
    {"9b5", {"1 3 b5 b7 9"}},
    {"aug9", {"1 3 #5 b7 9"}},
    {"7b9", {"1 3 b7 b9", "5"}},
    {"7#9", {"1 3 b7 #9", "5"}},
    {"11", {"1 b7 11", "3 5 9"}},
    {"9#11", {"1 3 b7 9 #11", "5"}},
    {"13", {"1 3 b7 13", "5 9"}},
    {"maj7", {"1 3 7", "5"}},
    {"maj7b5", {"1 3 b5 7"}},
    {"maj7#5", {"1 3 #5 7"}},
    {"maj9", {"1 3 7 9", "5"}},
    {"maj11", {"1 7 11", "3 5 9"}},
    {"maj13", {"1 3 7 13", "5 9"}},
    {"m6", {"1 b3 6", "5"}},
    {"m69", {"1 b3 6 9", "5"}},
    {"m7", {"1 b3 b7", "5"}},
    {"m7b5", {"1 b3 b5 b7"}},
    {"m9", {"1 b3 b7 9", "5"}},
    {"m11", {"1 b3 b7 11", "5 9"}},
    {"mmaj7", {"1 b3 7", "5"}},
    {"mmaj7b5", {"1 b3 b5 7"}},
    {"mmaj9", {"1 b3 7 9", "5"}},
    {"mmaj11", {"1 b3 7 11", "5 9"}},
    {"add9", {"1 3 9", "5"}},
    {"madd9", {"1 b3 9", "5"}},
};

// Adds each degree to the root and wraps at the octave: for A, "1 3 5" gives 9, 13 % 12 = 1 and 16
// % 12 = 4. An empty string gives an empty set.
std::set<int> pitch_classes(int root, const std::string& degrees) {
  std::set<int> set;
  std::istringstream in(degrees);
  for (std::string d; in >> d;) set.insert((root + DEGREES.at(d)) % 12);
  return set;
}

// What one chord may and must sound, in pitch classes 0 to 11. The allowed set includes the
// required one. Bass is -1 when there is no slash note, because 0 already means C.
struct Tones {
  std::set<int> required, allowed, one_of;
  int bass = -1;
};

Tones tones_of(const std::string& root_name, const std::string& suffix) {
  const int root = ROOTS.at(root_name);
  Tones t;
  const auto slash = suffix.find('/');
  if (slash != std::string::npos) {
    // The text before the slash is "m" for a minor chord and empty for a major one.
    const bool minor = suffix.substr(0, slash) == "m";
    t.required = pitch_classes(root, minor ? "1 b3" : "1 3");
    t.allowed = pitch_classes(root, minor ? "1 b3 5" : "1 3 5");
    t.bass = ROOTS.at(suffix.substr(slash + 1));
    // The slash note may lie outside the triad, so it has to be allowed here; the bass rule later
    // demands that it sounds lowest. E "m/G#" requires {4, 7}, allows {4, 7, 8, 11} and has bass
    // 8.
    t.allowed.insert(t.bass);
    return t;
  }
  const Formula& f = FORMULAS.at(suffix);
  t.required = pitch_classes(root, f.required);
  t.one_of = pitch_classes(root, f.one_of);
  t.allowed = t.required;
  for (int p : pitch_classes(root, f.optional)) t.allowed.insert(p);
  // Altered tones join the allowed set too, or the one that satisfies the "at least one" rule
  // would itself be reported as foreign to the chord.
  for (int p : t.one_of) t.allowed.insert(p);
  return t;
}

std::vector<int> ints(const Value& list) {
  std::vector<int> out;
  for (const Value& v : list.as_list()) {
    EXPECT_TRUE(v.is_int());
    out.push_back(static_cast<int>(v.as_int()));
  }
  return out;
}

// Every broken rule of one position, as text; empty when it is right.
std::vector<std::string> broken_rules(const Value& position, const Tones& tones) {
  std::vector<std::string> broken;
  // Faults are collected rather than stopping at the first, so one position can report several.
  const auto fail = [&](const std::string& why) { broken.push_back(why); };
  const std::vector<int> frets = ints(position["frets"]);
  const std::vector<int> fingers = ints(position["fingers"]);
  const std::vector<int> barres = ints(position["barres"]);
  const int base = static_cast<int>(position["baseFret"].as_int());
  // Returns at once, since the loops below index six strings without checking.
  if (frets.size() != 6 || fingers.size() != 6) return {"six frets and six fingers"};
  if (base < 1 || base > 13) fail("base fret 1 to 13");
  if (position.as_dict().contains("capo") && position["capo"] != Value(true)) {
    fail("capo is true when present");
  }

  std::vector<int> midi;
  std::set<int> heard;
  int lowest_note = 1000;
  int first = -1, last = -1, sounding = 0;
  for (int s = 0; s < 6; ++s) {
    const int f = frets[s];
    if (f < -1 || f > 4) fail("relative fret -1 to 4");
    if (fingers[s] < 0 || fingers[s] > 4) fail("finger 0 to 4");
    // Both directions are checked: a fretted string needs a finger, and an open or unplayed one
    // must not have any.
    if ((f <= 0) != (fingers[s] == 0)) fail("finger 0 exactly on open and unplayed strings");
    if (f < 0) continue;
    // Relative fret 1 is the base fret itself, so relative 3 at base 5 is fret 7. Open strings
    // don't move with the base.
    const int absolute = f == 0 ? 0 : f + base - 1;
    if (absolute > 15) fail("no fret above 15");
    const int note = OPEN_MIDI[s] + absolute;
    midi.push_back(note);
    heard.insert(note % 12);
    lowest_note = std::min(lowest_note, note);
    // The lowest and highest sounding strings are kept for the gap rule and the capo rule.
    if (first < 0) first = s;
    last = s;
    ++sounding;
  }
  if (sounding < 3) return {"3 to 6 strings sound"};
  if (ints(position["midi"]) != midi) fail("midi matches the frets");
  for (int p : heard) {
    if (!tones.allowed.count(p)) fail("pitch class " + std::to_string(p) + " is not in the chord");
  }
  for (int p : tones.required) {
    if (!heard.count(p)) fail("required pitch class " + std::to_string(p) + " sounds");
  }
  if (!tones.one_of.empty()) {
    bool any = false;
    for (int p : tones.one_of) any = any || heard.count(p);
    if (!any) fail("an altered tone sounds");
  }
  // Compared by pitch class, so the slash note may sound in any octave as long as nothing is below
  // it.
  if (tones.bass >= 0 && lowest_note % 12 != tones.bass) fail("the slash note is lowest");
  // The span from first to last sounding string, less those that sound, is the number of gaps. {3,
  // -1, -1, 0, 1, 0} spans 6 strings with 4 sounding, so 2 gaps and a fault; unplayed strings at
  // the edges don't count.
  if ((last - first + 1) - sounding > 1) fail("at most one unplayed string inside");

  // The hand: each finger on one fret, in fret order; fingers on several strings are barres.
  std::map<int, std::vector<int>> strings_of_finger;
  for (int s = 0; s < 6; ++s) {
    // Strings are added in rising order, so front() is a finger's lowest string and back() its
    // highest. The barre and capo checks rely on that.
    if (fingers[s] > 0) strings_of_finger[fingers[s]].push_back(s);
  }
  std::map<int, int> fret_of_finger;
  for (const auto& [finger, strings] : strings_of_finger) {
    for (int s : strings) {
      if (frets[s] != frets[strings.front()]) fail("one finger presses one fret");
    }
    fret_of_finger[finger] = frets[strings.front()];
  }
  for (const auto& [a, fa] : fret_of_finger) {
    for (const auto& [b, fb] : fret_of_finger) {
      // Fingers may share a fret, as 2, 3 and 4 do in the barre shape {1, 1, 3, 3, 3, 1}; the
      // fault is a lower finger strictly further up.
      if (a < b && fa > fb) fail("a lower finger is never on a higher fret");
    }
  }
  // A sorted set, so two barres on one fret count once and the stored list must be in rising order
  // to match.
  std::set<int> barre_frets;
  bool capo = false;
  for (const auto& [finger, strings] : strings_of_finger) {
    if (strings.size() < 2) continue;
    const int fret = frets[strings.front()];
    barre_frets.insert(fret);
    for (int s = strings.front(); s <= strings.back(); ++s) {
      // This takes in strings that other fingers hold. An open or unplayed string under the barre
      // also fails, since 0 and -1 are below any fretted number.
      if (frets[s] < fret) fail("strings under a barre are fretted at or above it");
    }
    // Fret 1 is relative, so a barre at any base fret can qualify. {1, 1, 3, 3, 3, 1} does; {-1,
    // -1, 1, 1, 1, 4} doesn't, because its index finger stops one string short of the highest.
    if (finger == 1 && fret == 1 && strings.front() == first && strings.back() == 5) capo = true;
  }
  if (std::vector<int>(barre_frets.begin(), barre_frets.end()) != barres) {
    fail("barres lists the barre frets");
  }
  // Presence is what is compared here; the value was checked at the top.
  if (capo != position.as_dict().contains("capo")) {
    fail("capo exactly when the index bars fret 1 from the lowest string played to string 1");
  }
  return broken;
}

TEST(ChordLibraryRules, EveryPositionIsARightVoicingOfItsChord) {
  const Value library = chord_lib_value();
  int checked = 0;
  for (const auto& [key, entries] : library["chords"].as_dict()) {
    for (const Value& entry : entries.as_list()) {
      const std::string root = entry["key"].as_text();
      const std::string suffix = entry["suffix"].as_text();
      const Tones tones = tones_of(root, suffix);
      int n = 0;
      for (const Value& position : entry["positions"].as_list()) {
        ++n;
        ++checked;
        for (const std::string& why : broken_rules(position, tones)) {
          ADD_FAILURE() << key << " " << suffix << " position " << n << ": " << why;
        }
      }
    }
  }
  // Also guards against an empty walk: if the loops skipped positions, no rule would be broken and
  // the test would otherwise pass.
  EXPECT_EQ(checked, library["main"]["numberOfChords"].as_int());
}

// The checker itself must catch the faults it is there for.
TEST(ChordLibraryRules, TheCheckerRejectsWrongPositions) {
  // Builds the stored form from hand-written parts. The midi list isn't among them, so the rows
  // can concentrate on the hand and the choice of notes.
  const auto position = [](std::vector<int> frets, std::vector<int> fingers, int base,
                           std::vector<int> barres, bool capo) {
    ChordPosition p;
    std::copy(frets.begin(), frets.end(), p.frets.begin());
    std::copy(fingers.begin(), fingers.end(), p.fingers.begin());
    p.base_fret = base;
    p.barres = barres;
    p.capo = capo;
    return chord_position_value(p);
  };
  const Tones c_major = tones_of("C", "major");
  struct Case {
    // Matched as a piece of the message, so rewording a fault in broken_rules means changing its
    // row here.
    const char* rule;  // the rule the position breaks, as the checker words it
    Value position;
    Tones tones;
  };
  const Tones c_over_g = tones_of("C", "/G");
  // clang-format off
  const std::vector<Case> cases = {
      {"is not in the chord", position({-1, 3, 2, 0, 1, 1}, {0, 3, 2, 0, 1, 1}, 1, {1}, false), c_major},
      {"required pitch class 4", position({-1, 1, 3, 3, -1, -1}, {0, 1, 3, 4, 0, 0}, 3, {}, false), c_major},
      {"one finger presses one fret", position({-1, 3, 2, 0, 1, 0}, {0, 2, 2, 0, 1, 0}, 1, {}, false), c_major},
      {"a lower finger is never on a higher fret", position({-1, 3, 2, 0, 1, 0}, {0, 1, 2, 0, 3, 0}, 1, {}, false), c_major},
      {"capo exactly when", position({1, 1, 3, 3, 3, 1}, {1, 1, 2, 3, 4, 1}, 3, {1}, false), c_major},
      {"capo exactly when", position({-1, -1, 1, 1, 1, 4}, {0, 0, 1, 1, 1, 4}, 5, {1}, true), c_major},
      {"the slash note is lowest", position({0, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, {}, false), c_over_g},
      {"strings under a barre", position({3, 2, 0, 0, 0, 3}, {3, 2, 0, 0, 0, 3}, 1, {3}, false), tones_of("G", "major")},
      {"barres lists", position({1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}, 8, {}, true), c_major},
      {"at most one unplayed string inside", position({3, -1, -1, 0, 1, 0}, {3, 0, 0, 0, 1, 0}, 1, {}, false), c_over_g},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::vector<std::string> broken = broken_rules(c.position, c.tones);
    // One mistake can break more than one rule, so the named one need only be among them. In the
    // row with finger 2 on frets 3 and 2, the barre rules fail as well.
    const bool named = std::any_of(broken.begin(), broken.end(), [&](const std::string& why) {
      return why.find(c.rule) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.rule;
  }
  // The counterpart to the wrong rows: a checker that found fault with everything would pass the
  // loop above but fail here.
  EXPECT_TRUE(broken_rules(position({1, 1, 3, 3, 3, 1}, {1, 1, 2, 3, 4, 1}, 3, {1}, true), c_major)
                  .empty());
}

}  // namespace
}  // namespace tavrin::app
