#pragma once

namespace tavrin::app {

// The calls the effect chain makes back into the playing screen and its fret cells when the
// guitar bus is reset or a preset with "Distortion" is applied. The guitar screen implements it.
struct EffectHooks {
  virtual ~EffectHooks() = default;
  // The playing screen reloads its samples: the distortion set when `distortion` is true (electric
  // type only), else the clean or nylon set; it also sets is_distortion_mode.
  virtual void guitar_prepare_app_type(bool distortion) = 0;
  // Every fret cell of the group "grips" reloads its sample players and stops what it plays.
  virtual void grips_prepare_app_type() = 0;
};

}  // namespace tavrin::app
