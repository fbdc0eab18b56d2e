#pragma once

// The last stage of "Master": transparent below -3 dBFS, never above -0.3 dBFS. A soft knee
// bends the peak level from -3 dBFS towards the ceiling; the gain drops at once (no look-ahead)
// and recovers smoothly; both channels share one gain so the image does not shift.

namespace tavrin::audio {

class SafetyLimiter {
 public:
  static constexpr float KNEE_DBFS = -3.0f;
  static constexpr float CEILING_DBFS = -0.3f;

  // Main thread, before use.
  explicit SafetyLimiter(float sample_rate = 44100.0f);
  // Audio thread.
  void reset() { gain_ = 1.0f; }
  void process(float* left, float* right, int frames);

 private:
  float knee_;
  float ceiling_;
  float release_;  // per-sample recovery coefficient
  float gain_ = 1.0f;
};

}  // namespace tavrin::audio
