#pragma once

// The effect pedal `btn_current_preset` of the guitar screen: tapped off, the guitar bus's
// preset effects are bypassed (and the distortion samples give way to the clean ones); tapped on,
// the same effects come back with their settings. Lit while the effects are on. Applying a
// preset, or any reset of the guitar bus, switches the pedal back on.

#include <functional>
#include <vector>

#include "platform/ui/toggle_button.h"

namespace tavrin::app {

class EffectPedal : public ui::ToggleButton {
 public:
  static constexpr double SIDE = 96;

  // set_distortion loads the playing screen's distortion samples (true) or its plain ones.
  explicit EffectPedal(std::function<void(bool distortion)> set_distortion);
  std::string_view type_name() const override { return "PedalButton"; }

  // The guitar bus was reset or given a preset: the pedal is on, nothing is bypassed.
  void bus_changed();

  void draw(render::Canvas& canvas) override;

 private:
  void switch_off();
  void switch_on();

  std::function<void(bool)> set_distortion_;
  std::vector<int> bypassed_;  // chain positions the pedal switched off
  bool distortion_ = false;    // the distortion samples were in use
};

}  // namespace tavrin::app
