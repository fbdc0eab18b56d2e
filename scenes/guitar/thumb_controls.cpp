#include "scenes/guitar/thumb_controls.h"

#include "platform/render/frame.h"
#include "scenes/guitar/effect_pedal.h"
#include "scenes/guitar/volume_control.h"

namespace tavrin::app {

namespace {
constexpr double MARGIN = 14;  // as far apart as the recorder's buttons
}

void add_thumb_controls(ui::Control& bar, std::function<bool()> looper_playing,
                        std::function<void(bool)> set_distortion) {
  bar.add<VolumeButton>(std::move(looper_playing));
  bar.add<EffectPedal>(std::move(set_distortion));
}

void place_thumb_controls(ui::Control& bar, bool right_hand, double bar_top) {
  auto* pedal = bar.find<EffectPedal>("btn_current_preset");
  auto* volume = bar.find<VolumeButton>("btn_volume");
  if (!pedal || !volume) return;
  // On top of the recorder's column: the record button's top, wherever it sits.
  double top = bar_top - MARGIN;
  double x = right_hand ? render::FRAME_WIDTH - MARGIN - EffectPedal::SIDE : MARGIN;
  if (auto* record = bar.find<ui::Control>("btn_record")) {
    top = record->position.y - MARGIN;
    x = record->position.x;
  }
  pedal->position = {x, top - EffectPedal::SIDE};
  volume->position = {x, top - EffectPedal::SIDE - MARGIN - VolumeButton::SIDE};
  // The level card opens toward the middle of the screen.
  volume->place_level(right_hand);
}

void thumb_controls_bus_changed(ui::Control& bar) {
  if (auto* pedal = bar.find<EffectPedal>("btn_current_preset")) pedal->bus_changed();
}

}  // namespace tavrin::app
