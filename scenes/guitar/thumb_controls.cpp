/*
 * Adds the volume button and the effect pedal to the bar, then finds them again by node name to
 * place them or to pass on a bus change.
 */
#include "scenes/guitar/thumb_controls.h"

#include "scenes/guitar/effect_pedal.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/volume_control.h"

namespace tavrin::app {

void add_thumb_controls(ui::Control& bar, std::function<bool()> looper_playing,
                        std::function<void(bool)> set_distortion) {
  bar.add<VolumeButton>(std::move(looper_playing));
  bar.add<EffectPedal>(std::move(set_distortion));
}

// Needs both controls: with either one absent, neither moves. The volume takes slot 0 and the
// pedal slot 1, and right_hand also makes the level card reach left.
void place_thumb_controls(ui::Control& bar, bool right_hand, double bar_top) {
  auto* pedal = bar.find<EffectPedal>("btn_current_preset");
  auto* volume = bar.find<VolumeButton>("btn_volume");
  if (!pedal || !volume) return;
  const double y = round_row_y(bar_top);
  volume->position = {round_slot_x(0, right_hand), y};
  pedal->position = {round_slot_x(1, right_hand), y};
  // The level card rises above the control, toward the middle of the screen.
  volume->place_level(right_hand);
}

void thumb_controls_bus_changed(ui::Control& bar) {
  if (auto* pedal = bar.find<EffectPedal>("btn_current_preset")) pedal->bus_changed();
}

}  // namespace tavrin::app
