#pragma once

// Shared plumbing of our effects: the parameter table, clamping, smoothing and the rule that
// a freshly reset effect starts at its parameters' targets instead of ramping towards them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/dsp/smoother.h"
#include "platform/audio/effect.h"

namespace tavrin::audio {

class EffectBase : public Effect {
 public:
  std::string_view kind() const final { return kind_; }
  std::span<const ParamInfo> params() const final { return info_; }

  void prepare(float sample_rate, int max_block_frames) final;
  void reset() final;
  void set_param(int index, float value) final;
  void process(float* left, float* right, int frames) final;

 protected:
  static constexpr int MAX_PARAMS = 16;
  static constexpr int MAX_DERIVED = 8;
  static constexpr int SUB_BLOCK = 16;  // frames between coefficient refreshes while gliding

  EffectBase(std::string_view kind, std::span<const ParamInfo> info);
  template <size_t N>
  EffectBase(std::string_view kind, const ParamInfo (&info)[N])
      : EffectBase(kind, std::span<const ParamInfo>(info)) {
    static_assert(N <= MAX_PARAMS);
  }

  // Maps a parameter to the quantity that is smoothed (a linear gain for a dB level, say).
  virtual float to_internal(int /*index*/, float value) const { return value; }
  // Main thread: size buffers for sample_rate_ and max_block_.
  virtual void allocate() {}
  // Clears delay lines, filter states and envelopes.
  virtual void clear_state() = 0;
  // Smoothers an effect derives from its parameters (a tap's left gain from its level and pan,
  // say), registered once by its constructor. They glide with the parameters' ramp; whenever the
  // parameters jump to their targets, update_derived() sets their targets and they jump too.
  template <typename... S>
  void derive_smoothers(S&... smoothers) {
    static_assert(sizeof...(S) <= MAX_DERIVED);
    ((derived_[derived_count_++] = &smoothers), ...);
  }
  virtual void update_derived() {}
  // Called after every parameter and derived smoother jumped to its target.
  virtual void on_snap() {}
  virtual void render(float* left, float* right, int frames) = 0;

  Smoother& param(int index) { return smoothers_[static_cast<size_t>(index)]; }
  const Smoother& param(int index) const { return smoothers_[static_cast<size_t>(index)]; }
  int ramp_frames() const { return ramp_frames_; }

  float sample_rate_ = 44100.0f;
  int max_block_ = 256;

 private:
  void snap_all();
  void snap_derived();

  std::string_view kind_;
  std::span<const ParamInfo> info_;
  std::array<Smoother, MAX_PARAMS> smoothers_{};
  std::array<float, MAX_PARAMS> raw_{};
  std::array<Smoother*, MAX_DERIVED> derived_{};
  int ramp_frames_ = 1;
  bool fresh_ = true;
  uint8_t derived_count_ = 0;
};

}  // namespace tavrin::audio
