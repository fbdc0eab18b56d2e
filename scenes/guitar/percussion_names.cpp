/*
 * Turns a percussion sound's stored name into the words the player reads, a short caption or a
 * full name. Both functions go through one linear search of a fixed table and copy the text they
 * find into a new string, so the two wordings of a sound stay side by side in one row.
 */
#include "scenes/guitar/percussion_names.h"

#include <array>

namespace tavrin::app {

namespace {

struct Names {
  std::string_view sound, caption, full;
};

// The library's sounds (guitar_play_controls.h), each as a player calls it.
constexpr std::array<Names, 18> NAMES{{
    {"crash_1", "Crash 1", "Crash cymbal 1"},
    {"crash_2", "Crash 2", "Crash cymbal 2"},
    {"finger_slide", "Slide", "Finger slide"},
    {"gong", "Gong", "Gong"},
    {"hat_closed", "Hi-hat", "Closed hi-hat"},
    {"hat_open", "Open hat", "Open hi-hat"},
    {"kick_bass", "Kick", "Kick drum"},
    {"snare_1", "Snare 1", "Snare drum 1"},
    {"snare_2", "Snare 2", "Snare drum 2"},
    {"tom_1", "Tom 1", "Tom 1"},
    {"tom_2", "Tom 2", "Tom 2"},
    {"tom_3", "Tom 3", "Tom 3"},
    {"tom_4", "Tom 4", "Tom 4"},
    {"wooden_1", "Wood 1", "Wood block 1"},
    {"wooden_2", "Wood 2", "Wood block 2"},
    {"wooden_3", "Wood 3", "Wood block 3"},
    {"wooden_4", "Wood 4", "Wood block 4"},
    {"wooden_5", "Wood 5", "Wood block 5"},
}};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid
// for the whole run; null means no row has that name.
const Names* names_of(std::string_view sound) {
  for (const Names& n : NAMES)
    if (n.sound == sound) return &n;
  return nullptr;
}

}  // namespace

// "snare_2" gives "Snare 2" here and "Snare drum 2" from percussion_full_name.
std::string percussion_pad_caption(std::string_view sound) {
  const Names* n = names_of(sound);
  return n ? std::string(n->caption) : std::string();
}

std::string percussion_full_name(std::string_view sound) {
  const Names* n = names_of(sound);
  return n ? std::string(n->full) : std::string();
}

}  // namespace tavrin::app
