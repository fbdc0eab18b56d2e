#pragma once

// The volume control and the effect pedal on the guitar screen: two round buttons stacked on the
// recorder's column above the bar, at the sixth string's edge (the string a melody needs least),
// in reach of the thumb of the hand that holds the phone.

#include <functional>

#include "platform/ui/control.h"

namespace tavrin::app {

void add_thumb_controls(ui::Control& bar, std::function<bool()> looper_playing,
                        std::function<void(bool distortion)> set_distortion);
// The pedal just above the record button, the volume above it; `right_hand` puts the sixth
// string on the right. Placed after the recorder's buttons.
void place_thumb_controls(ui::Control& bar, bool right_hand, double bar_top);
// The guitar bus was reset or given a preset: the pedal is on again.
void thumb_controls_bus_changed(ui::Control& bar);

}  // namespace tavrin::app
