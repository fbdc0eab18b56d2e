/*
 * Keeps each parameter twice: the raw value in user units, and a smoother in the effect's internal
 * units. After a reset, setting a parameter snaps its smoother; once process has been called, it
 * only moves the target, and the value glides there during rendering. prepare comes before
 * process, as it sets the sample rate and ramp length and lets the effect allocate.
 */
#include "platform/audio/effects/effect_base.h"

#include "platform/audio/dsp/denormal_guard.h"

#include <algorithm>
#include <cmath>

namespace tavrin::audio {

EffectBase::EffectBase(std::string_view kind, std::span<const ParamInfo> info)
    : kind_(kind), info_(info) {
  for (size_t i = 0; i < info_.size() && i < raw_.size(); ++i) raw_[i] = info_[i].default_value;
}

void EffectBase::prepare(float sample_rate, int max_block_frames) {
  sample_rate_ = sample_rate > 0.0f ? sample_rate : 44100.0f;
  max_block_ = std::max(1, max_block_frames);
  ramp_frames_ = std::max(1, static_cast<int>(std::lround(PARAM_RAMP_SECONDS * sample_rate_)));
  for (auto& s : smoothers_) s.set_ramp_frames(ramp_frames_);
  for (int i = 0; i < derived_count_; ++i)
    derived_[static_cast<size_t>(i)]->set_ramp_frames(ramp_frames_);
  // allocate and the unit conversions in reset may depend on sample_rate_, so it must be set by
  // now.
  allocate();
  reset();
}

void EffectBase::reset() {
  snap_all();
  clear_state();
  fresh_ = true;
}

void EffectBase::snap_all() {
  for (size_t i = 0; i < info_.size(); ++i)
    smoothers_[i].snap_to(to_internal(static_cast<int>(i), raw_[i]));
  snap_derived();
}

// Derived targets are computed from parameter targets, so the parameters have to be snapped first.
void EffectBase::snap_derived() {
  update_derived();
  for (int i = 0; i < derived_count_; ++i) derived_[static_cast<size_t>(i)]->snap();
  on_snap();
}

void EffectBase::set_param(int index, float value) {
  // NaN would pass straight through the clamp below, so non-finite values are dropped here.
  if (index < 0 || static_cast<size_t>(index) >= info_.size() || !std::isfinite(value)) return;
  const ParamInfo& p = info_[static_cast<size_t>(index)];
  value = std::clamp(value, p.min, p.max);
  raw_[static_cast<size_t>(index)] = value;
  Smoother& s = smoothers_[static_cast<size_t>(index)];
  // Nothing has been heard since the reset, so there is nothing to glide from.
  if (fresh_) {
    s.snap_to(to_internal(index, value));
    snap_derived();
  } else {
    s.set_target(to_internal(index, value));
  }
}

void EffectBase::process(float* left, float* right, int frames) {
  fresh_ = false;
  if (frames <= 0) return;
  const DenormalGuard guard;
  render(left, right, frames);
}

}  // namespace tavrin::audio
