#pragma once

// One effect of a bus's chain. The mixer owns effect instances and calls them from the audio
// thread; an effect never allocates, locks or does I/O once prepared.

#include <span>
#include <string_view>

namespace tavrin::audio {

// One parameter as its effect describes it: the one place its range and default are written.
struct ParamInfo {
  std::string_view name;  // the effect's own parameter name, e.g. "volume_db"
  float min;
  float max;
  float default_value;
  std::string_view unit;  // "dB", "ms", "Hz", ...; empty for amounts, ratios, counts and switches
};

class Effect {
 public:
  virtual ~Effect() = default;

  // Any thread. The kind, e.g. "Amplify", "Chorus".
  virtual std::string_view kind() const = 0;
  // Any thread. The parameters in a fixed order; set_param takes an index into this list. The
  // list is the kind's own and outlives the effect.
  virtual std::span<const ParamInfo> params() const = 0;

  // Main thread, before the effect reaches the audio thread: size every buffer for the
  // largest delay and block, so process() never allocates.
  virtual void prepare(float sample_rate, int max_block_frames) = 0;
  // Audio thread: clears every delay line, filter and envelope; smoothed parameters jump to
  // their targets, so an effect switched on later plays no stale tail and no ramp.
  virtual void reset() = 0;
  // Audio thread: value already clamped to the parameter's range; the effect smooths it.
  virtual void set_param(int index, float value) = 0;
  // Audio thread: processes one block in place.
  virtual void process(float* left, float* right, int frames) = 0;
};

}  // namespace tavrin::audio
