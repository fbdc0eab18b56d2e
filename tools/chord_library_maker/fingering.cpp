#include "tools/chord_library_maker/fingering.h"

#include <algorithm>

namespace chord_maker {

namespace {

// Awkwardness weights.
constexpr double BARRE_COST = 3.0;
constexpr double NON_INDEX_BARRE_COST = 3.0;
constexpr double CROWDED_FRET_COST = 0.5;  // two fingers side by side in one fret
constexpr double STRETCH_COST = 3.0;       // per fret beyond a relaxed hand's reach
constexpr double BEHIND_BARRE_COST = 8.0;  // a finger reaching over the barre to a lower string

struct FretGroup {
  int fret = 0;
  std::vector<int> strings;  // string indices, lowest string first
};

// A barre over strings lo..hi of a group, or none (lo = hi = -1).
struct BarreChoice {
  int lo = -1;
  int hi = -1;
};

// One finger's job: a single string, or a barre from lo to hi.
struct Press {
  int fret = 0;
  int lo = 0;
  int hi = 0;
  bool barre = false;
};

std::vector<BarreChoice> barre_choices(const FretGroup& g, const StringArray& frets) {
  std::vector<BarreChoice> choices = {{}};
  for (size_t a = 0; a < g.strings.size(); ++a) {
    for (size_t b = a + 1; b < g.strings.size(); ++b) {
      const int lo = g.strings[a];
      const int hi = g.strings[b];
      bool held = true;
      for (int s = lo; s <= hi; ++s) held = held && frets[s] >= g.fret;
      if (held) choices.push_back({lo, hi});
    }
  }
  return choices;
}

// Numbers the presses: the index sits on the hand's lowest fret and each finger one fret higher;
// a fret that needs more fingers pushes the following ones up. Empty when four are not enough.
std::vector<std::pair<int, Press>> number_fingers(const std::vector<std::vector<Press>>& groups,
                                                  int lowest_fret) {
  int remaining = 0;
  for (const auto& g : groups) remaining += static_cast<int>(g.size());
  std::vector<std::pair<int, Press>> numbered;
  if (remaining > FINGERS) return numbered;
  int next = 1;
  for (const auto& g : groups) {
    const int nominal = g.front().fret - lowest_fret + 1;
    const int latest_start = FINGERS - remaining + 1;
    int finger = std::max(next, std::min(nominal, latest_start));
    for (const Press& p : g) numbered.push_back({finger++, p});
    next = finger;
    remaining -= static_cast<int>(g.size());
  }
  return numbered;
}

}  // namespace

std::optional<Fingering> best_fingering(const StringArray& frets) {
  std::vector<FretGroup> groups;
  for (int s = 0; s < STRINGS; ++s) {
    if (frets[s] <= 0) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const FretGroup& g) { return g.fret == frets[s]; });
    if (it == groups.end()) {
      groups.push_back({frets[s], {s}});
    } else {
      it->strings.push_back(s);
    }
  }
  Fingering open_hand;
  if (groups.empty()) return open_hand;
  std::sort(groups.begin(), groups.end(),
            [](const FretGroup& a, const FretGroup& b) { return a.fret < b.fret; });
  for (auto& g : groups) std::sort(g.strings.begin(), g.strings.end());

  std::vector<std::vector<BarreChoice>> choices;
  for (const auto& g : groups) choices.push_back(barre_choices(g, frets));

  int lowest_string = 0;
  while (frets[lowest_string] < 0) ++lowest_string;

  std::optional<Fingering> best;
  std::vector<size_t> pick(groups.size(), 0);
  while (true) {
    // The presses of each fret, ordered from the lowest string.
    std::vector<std::vector<Press>> presses(groups.size());
    int barre_count = 0;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
      const BarreChoice c = choices[gi][pick[gi]];
      auto& list = presses[gi];
      bool barre_added = false;
      for (int s : groups[gi].strings) {
        if (c.lo >= 0 && s >= c.lo && s <= c.hi) {
          if (!barre_added) list.push_back({groups[gi].fret, c.lo, c.hi, true});
          barre_added = true;
        } else {
          list.push_back({groups[gi].fret, s, s, false});
        }
      }
      barre_count += barre_added ? 1 : 0;
    }

    const auto numbered = number_fingers(presses, groups.front().fret);
    if (!numbered.empty() && barre_count <= 2) {
      Fingering f;
      f.fingers_used = static_cast<int>(numbered.size());
      double cost = 0;
      for (const auto& [finger, p] : numbered) {
        for (int s = p.lo; s <= p.hi; ++s) {
          if (frets[s] == p.fret) f.fingers[s] = static_cast<int8_t>(finger);
        }
        if (!p.barre) continue;
        cost += BARRE_COST + (finger == 1 ? 0.0 : NON_INDEX_BARRE_COST);
        f.barres.push_back(p.fret);
        if (finger == 1 && p.fret == 1 && p.lo == lowest_string && p.hi == STRINGS - 1) {
          f.capo = true;
        }
      }
      for (size_t i = 0; i < numbered.size(); ++i) {
        for (size_t j = i + 1; j < numbered.size(); ++j) {
          const auto& [fi, pi] = numbered[i];
          const auto& [fj, pj] = numbered[j];
          const int reach = pj.fret - pi.fret;
          if (reach == 0) cost += CROWDED_FRET_COST;
          const int relaxed = (fj - fi) + 1;
          if (reach > relaxed) cost += STRETCH_COST * (reach - relaxed);
          if (pi.barre && pj.hi < pi.lo) cost += BEHIND_BARRE_COST;
        }
      }
      f.cost = cost;
      std::sort(f.barres.begin(), f.barres.end());
      if (!best || cost < best->cost) best = f;
    }

    size_t gi = 0;
    while (gi < groups.size() && ++pick[gi] == choices[gi].size()) pick[gi++] = 0;
    if (gi == groups.size()) break;
  }
  return best;
}

}  // namespace chord_maker
