#pragma once

// The volume control and the effect pedal on the guitar screen: two round buttons stacked above
// the bar at the first string's edge, across the neck from the recorder's, where the thumb of
// the hand that holds the phone rests.

#include <functional>

#include "platform/ui/control.h"

namespace tavrin::app {

void add_thumb_controls(ui::Control& bar, std::function<bool()> looper_playing,
                        std::function<void(bool distortion)> set_distortion);
// The pedal at the bottom, the volume above it; `right_hand` puts the first string on the left.
void place_thumb_controls(ui::Control& bar, bool right_hand, double bar_top);
// The guitar bus was reset or given a preset: the pedal is on again.
void thumb_controls_bus_changed(ui::Control& bar);

}  // namespace tavrin::app
