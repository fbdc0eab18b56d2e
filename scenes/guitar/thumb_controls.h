#pragma once

// The volume control and the effect pedal on the guitar screen: the first two round buttons of
// the bar's round row, at the sixth string's edge (the string a melody needs least), in reach of
// the thumb of the hand that holds the phone.

#include <functional>

#include "platform/ui/control.h"

namespace tavrin::app {

void add_thumb_controls(ui::Control& bar, std::function<bool()> looper_playing,
                        std::function<void(bool distortion)> set_distortion);
// The volume at the edge, the pedal beside it, in the round row of the bar that starts at
// `bar_top`; `right_hand` puts the sixth string on the right.
void place_thumb_controls(ui::Control& bar, bool right_hand, double bar_top);
// The guitar bus was reset or given a preset: the pedal is on again.
void thumb_controls_bus_changed(ui::Control& bar);

}  // namespace tavrin::app
