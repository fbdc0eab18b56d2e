/*
 * Numbers the colour buses by one formula, playing bus first and colour within it, so the setup
 * loop and the lookup for a player agree as long as both follow PLAYING_BUSES and the colours in
 * table order. The click bus is placed after them from the table sizes.
 */
#include "scenes/global/colour_buses.h"

#include <memory>
#include <string>

#include "platform/audio/effects/filter_chain_effect.h"
#include "platform/audio/mixer.h"
#include "scenes/global/global.h"
#include "scenes/global/sample_sets.h"
#include "scenes/global/tone_colours.h"

namespace tavrin::app {

namespace {

struct PlayingBus {
  int bus;
  const char* name;
};
constexpr PlayingBus PLAYING_BUSES[] = {{Global::GUITAR_BUS, "Guitar"},
                                        {Global::PRESET_BUS, "Preset"}};
constexpr int COLOURS = int(TONE_COLOURS.size());

// Matched to TONE_COLOURS by index, so both lists must keep the same order.
constexpr const char* COLOUR_NAMES[COLOURS] = {"clean", "cabinet", "nylon", "steel"};

}  // namespace

int app_bus_count() {
  return click_bus() + 1;
}

int click_bus() {
  return FIRST_COLOUR_BUS + int(std::size(PLAYING_BUSES)) * COLOURS;
}

void setup_colour_buses(audio::Mixer& mixer) {
  audio::Mixer::Batch batch(mixer);
  int bus = FIRST_COLOUR_BUS;
  for (const PlayingBus& playing : PLAYING_BUSES) {
    for (int c = 0; c < COLOURS; ++c, ++bus) {
      mixer.set_bus_name(bus, std::string(playing.name) + " " + COLOUR_NAMES[c]);
      mixer.set_bus_send(bus, playing.name);
      mixer.clear_bus_effects(bus);
      const int pos = mixer.add_bus_effect(
          bus, std::make_unique<audio::FilterChainEffect>(*TONE_COLOURS[size_t(c)]), "Colour");
      mixer.set_bus_effect_enabled(bus, pos, true);
    }
  }
}

int coloured_bus(int bus, std::string_view asset_path) {
  const int colour = tone_colour_index(sample_set_of(asset_path));
  if (colour < 0) return bus;
  // With four colours, colour 2 gives bus 5 + 0 * 4 + 2 = 7 for the guitar and 5 + 1 * 4 + 2 = 11
  // for the preset editor.
  for (size_t p = 0; p < std::size(PLAYING_BUSES); ++p)
    if (PLAYING_BUSES[p].bus == bus) return FIRST_COLOUR_BUS + int(p) * COLOURS + colour;
  return bus;
}

}  // namespace tavrin::app
