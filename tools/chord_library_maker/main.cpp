// chord_library_maker OUT.cpp        voice the whole library and write it as the app's data
// chord_library_maker --explain KEY SUFFIX [N]   show the N best-ranked voicings of one entry

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/chord_library_maker/chord_formulas.h"
#include "tools/chord_library_maker/data_writer.h"
#include "tools/chord_library_maker/library_layout.h"
#include "tools/chord_library_maker/voicing_rank.h"
#include "tools/chord_library_maker/voicing_search.h"

namespace {

using namespace chord_maker;

// The list comes back scored but unsorted, since choose_positions does its own sorting. A suffix
// without a formula ends the whole program with status 1, so callers need no error path.
std::vector<Voicing> ranked_voicings(const KeyLayout& key, const std::string& suffix) {
  const auto tones = chord_tones(key.root, suffix);
  if (!tones) {
    std::fprintf(stderr, "chord_library_maker: no formula for \"%s\"\n", suffix.c_str());
    std::exit(1);
  }
  std::vector<Voicing> voicings = playable_voicings(*tones);
  score_voicings(*tones, key.chords_key, suffix, voicings);
  return voicings;
}

void print_voicing(const Voicing& v) {
  std::printf("  frets [");
  for (int s = 0; s < STRINGS; ++s) std::printf("%s%d", s ? ", " : "", v.frets[s]);
  std::printf("] fingers [");
  for (int s = 0; s < STRINGS; ++s) std::printf("%s%d", s ? ", " : "", v.hand.fingers[s]);
  std::printf("] base %d%s score %.2f hand %.1f\n", v.base_fret, v.hand.capo ? " capo" : "",
              v.score, v.hand.cost);
}

// KEY must be spelled as chords_key, "Csharp" rather than "C#". SUFFIX is not checked against the
// key's own list, so any suffix with a formula can be explored.
int explain(const std::string& chords_key, const std::string& suffix, int n) {
  for (const KeyLayout& key : library_layout()) {
    if (key.chords_key != chords_key) continue;
    std::vector<Voicing> voicings = ranked_voicings(key, suffix);
    std::printf("%s %s: %zu playable voicings\nchosen:\n", chords_key.c_str(), suffix.c_str(),
                voicings.size());
    // choose_positions takes its list by value, so voicings is still complete for the sort below.
    for (const Voicing& v : choose_positions(voicings, positions_wanted(chords_key, suffix))) {
      print_voicing(v);
    }
    std::sort(voicings.begin(), voicings.end(),
              [](const Voicing& a, const Voicing& b) { return a.score > b.score; });
    std::printf("best ranked:\n");
    for (int i = 0; i < n && i < static_cast<int>(voicings.size()); ++i) print_voicing(voicings[i]);
    return 0;
  }
  std::fprintf(stderr, "chord_library_maker: no key \"%s\"\n", chords_key.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--explain") {
    // atoi turns text that is not a number into 0, which lists no best-ranked voicings.
    return explain(argv[2], argv[3], argc >= 5 ? std::atoi(argv[4]) : 20);
  }
  if (argc != 2) {
    std::fputs("usage: chord_library_maker OUT.cpp | --explain KEY SUFFIX [N]\n", stderr);
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  std::vector<VoicedKey> keys;
  int positions = 0;
  int capos = 0;
  int stretch = 0;
  // Indexed by how many positions an entry got; slot 5 also takes anything above five.
  int by_count[6] = {};
  for (const KeyLayout& key : library_layout()) {
    VoicedKey voiced{key.chords_key, key.root_name, {}};
    for (const std::string& suffix : key.suffixes) {
      VoicedEntry entry{suffix, choose_positions(ranked_voicings(key, suffix),
                                                 positions_wanted(key.chords_key, suffix))};
      for (const Voicing& v : entry.positions) {
        capos += v.hand.capo ? 1 : 0;
        // Starts above HIGHEST_FRET so that the first fretted string replaces it. Open and
        // unplayed strings are skipped: frets 3, 2, 0, 0, 0, 3 give lo 2, hi 3 and a stretch of 1.
        int lo = 99;
        int hi = 0;
        for (int f : v.absolute) {
          if (f > 0) lo = std::min(lo, f), hi = std::max(hi, f);
        }
        // hi stays 0 when only open strings sound; there is no stretch to measure then.
        if (hi > 0) stretch = std::max(stretch, hi - lo);
      }
      positions += static_cast<int>(entry.positions.size());
      ++by_count[std::min<size_t>(entry.positions.size(), 5)];
      // Moved last, because the counts above still read entry.
      voiced.entries.push_back(std::move(entry));
    }
    keys.push_back(std::move(voiced));
  }
  // Opened only once the whole library is voiced, so a missing formula exits before an existing
  // file is truncated.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << library_source(keys, header_suffixes());
  out.close();
  // close flushes the buffer, so testing the stream afterwards catches a failed open, write or
  // flush in one place.
  if (!out) {
    std::fprintf(stderr, "chord_library_maker: cannot write %s\n", argv[1]);
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "%d positions; entries with 3/4/5 positions: %d/%d/%d; capo %d; widest hand %d frets "
      "between lowest and highest fretted; %.2f s\n",
      positions, by_count[3], by_count[4], by_count[5], capos, stretch, seconds);
  return 0;
}
