#pragma once

// The buses that give the strings their tone colour after the pitch change: for each bus the
// strings play on (the guitar's and the preset editor's), one bus per colour of
// tone_colours.h, numbered after the app's five, holding that colour and sending into its
// playing bus. A player goes to the colour bus of its sample's set, so however many notes sound,
// each colour runs once per playing bus. Main thread.

#include <string_view>

namespace tavrin::audio {
class Mixer;
}

namespace tavrin::app {

// The first colour bus; the guitar's colours come first, then the preset editor's.
inline constexpr int FIRST_COLOUR_BUS = 5;

// How many buses the app has: the colour buses, then the metronome's click bus last.
int app_bus_count();
int click_bus();

// Names the colour buses ("Guitar clean", ..., "Preset steel"), gives each its colour and its
// send; the playing buses must exist and be named already.
void setup_colour_buses(audio::Mixer& mixer);

// Where a player meant for `bus` plays a packaged sample ("sound/<set>/<n>.wav"): the colour bus
// of the set's colour, or `bus` itself for a sound heard as it is or a bus without colours.
int coloured_bus(int bus, std::string_view asset_path);

}  // namespace tavrin::app
