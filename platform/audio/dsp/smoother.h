#pragma once

// A parameter that glides linearly to a new target over a fixed number of frames, so a
// change made between blocks never clicks. Audio thread only.

#include <algorithm>

namespace tavrin::audio {

// How long a parameter change takes to arrive, in seconds.
inline constexpr float PARAM_RAMP_SECONDS = 0.005f;

class Smoother {
 public:
  void set_ramp_frames(int frames) { ramp_ = std::max(1, frames); }
  void set_target(float target) {
    if (target == target_) return;
    target_ = target;
    step_ = (target_ - value_) / static_cast<float>(ramp_);
    left_ = ramp_;
  }
  // Jump straight to the target (after a reset, or before the first block).
  void snap() {
    value_ = target_;
    left_ = 0;
  }
  void snap_to(float target) {
    target_ = target;
    snap();
  }
  float next() {
    if (left_ > 0) {
      value_ += step_;
      if (--left_ == 0) value_ = target_;
    }
    return value_;
  }
  // Advance by `frames` at once; used where coefficients are refreshed once per sub-block.
  float advance(int frames) {
    if (left_ > 0) {
      if (frames >= left_) {
        left_ = 0;
        value_ = target_;
      } else {
        left_ -= frames;
        value_ += step_ * static_cast<float>(frames);
      }
    }
    return value_;
  }
  bool ramping() const { return left_ > 0; }
  float value() const { return value_; }
  float target() const { return target_; }

 private:
  float value_ = 0.0f;
  float target_ = 0.0f;
  float step_ = 0.0f;
  int left_ = 0;
  int ramp_ = 1;
};

}  // namespace tavrin::audio

namespace tavrin::audio {

// A working copy of a smoother for one block. Output samples are floats like the smoother's
// state, so the compiler would otherwise reload the state after every sample written; the copy
// stays in registers and goes back when the block is done.
class BlockSmoother {
 public:
  explicit BlockSmoother(Smoother& home) : home_(home), local_(home) {}
  ~BlockSmoother() { home_ = local_; }
  BlockSmoother(const BlockSmoother&) = delete;
  BlockSmoother& operator=(const BlockSmoother&) = delete;

  float next() { return local_.next(); }
  float advance(int frames) { return local_.advance(frames); }
  // The next `frames` values into out; a settled value is a plain fill the compiler vectorises.
  void fill(float* out, int frames) {
    if (!local_.ramping()) {
      const float v = local_.value();
      for (int i = 0; i < frames; ++i) out[i] = v;
      return;
    }
    for (int i = 0; i < frames; ++i) out[i] = local_.next();
  }
  bool ramping() const { return local_.ramping(); }
  float value() const { return local_.value(); }
  float target() const { return local_.target(); }
  // Where the working copy stands now, to replay the same values a second time.
  Smoother now() const { return local_; }

 private:
  Smoother& home_;
  Smoother local_;
};

}  // namespace tavrin::audio
