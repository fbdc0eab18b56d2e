#include "scenes/presets/preset_params.h"

#include <array>
#include <cstddef>

#include "scenes/presets/preset_keys.h"

namespace tavrin::app {

namespace {

// A control as the screen has it: its stored key, its caption and its step, fine enough for the
// ear, coarse enough that a knob lands on round values.
struct Control {
  std::string_view key;
  std::string_view title;
  double step = 0.01;
};

constexpr std::array AMPLIFY{
    Control{"amplify_volume_db", "Volume (dB)", 0.1},
};
constexpr std::array CHORUS{
    Control{"chorus_voice_count", "Voices", 1},
    Control{"chorus_dry", "Dry", 0.01},
    Control{"chorus_wet", "Wet", 0.01},
};
constexpr std::array COMPRESSOR{
    Control{"compressor_threshold", "Threshold (dB)", 0.1},
    Control{"compressor_ratio", "Ratio", 0.1},
    Control{"compressor_gain", "Gain (dB)", 0.1},
    Control{"compressor_attack_us", "Attack (\xC2\xB5s)", 1},
    Control{"compressor_release_ms", "Release (ms)", 1},
    Control{"compressor_mix", "Mix", 0.01},
};
constexpr std::array DELAY{
    Control{"delay_dry", "Dry", 0.01},
    Control{"delay_tap1_active", "Tap 1", 1},
    Control{"delay_tap1DelayMs", "Tap 1 delay (ms)", 1},
    Control{"delay_tap1LevelDb", "Tap 1 level (dB)", 0.1},
    Control{"delay_tap1Pan", "Tap 1 pan", 0.01},
    Control{"delay_tap2_active", "Tap 2", 1},
    Control{"delay_tap2DelayMs", "Tap 2 delay (ms)", 1},
    Control{"delay_tap2LevelDb", "Tap 2 level (dB)", 0.1},
    Control{"delay_tap2Pan", "Tap 2 pan", 0.01},
    Control{"delay_feedback_active", "Feedback", 1},
    Control{"delay_feedbackDelayMs", "Feedback delay (ms)", 1},
    Control{"delay_feedbackLevelDb", "Feedback level (dB)", 0.1},
    Control{"delay_feedbackLowpass", "Feedback low-pass (Hz)", 1},
};
constexpr std::array<Control, 0> DISTORTION{};
constexpr std::array EQ{
    Control{"eq_32hz", "32 Hz (dB)", 0.1},     Control{"eq_100hz", "100 Hz (dB)", 0.1},
    Control{"eq_320hz", "320 Hz (dB)", 0.1},   Control{"eq_1000hz", "1 kHz (dB)", 0.1},
    Control{"eq_3200hz", "3.2 kHz (dB)", 0.1}, Control{"eq_10000hz", "10 kHz (dB)", 0.1},
};
constexpr std::array FILTER{
    Control{"filter_cutoffhz", "Cut-off (Hz)", 1},
    Control{"filter_resonance", "Resonance", 0.01},
    Control{"filter_gain", "Gain", 0.01},
    Control{"filter_Db", "Slope (0: 6 ... 3: 24 dB/oct)", 1},
};
constexpr std::array LIMITER{
    Control{"limiter_ceilingDb", "Ceiling (dB)", 0.1},
    Control{"limiter_thresholdDb", "Threshold (dB)", 0.1},
    Control{"limiter_softClipDb", "Soft clip (dB)", 0.1},
    Control{"limiter_softClipRatio", "Soft-clip ratio", 0.1},
};
constexpr std::array PANNER{
    Control{"panner_pan", "Pan (left -1, right 1)", 0.01},
};
constexpr std::array PHASER{
    Control{"pharser_rangeMinHz", "Sweep from (Hz)", 1},
    Control{"pharser_rangeMaxHz", "Sweep to (Hz)", 1},
    Control{"pharser_rateHz", "Rate (Hz)", 0.01},
    Control{"pharser_feedback", "Feedback", 0.01},
    Control{"pharser_depth", "Depth", 0.01},
};
constexpr std::array REVERB{
    Control{"reverb_roomSize", "Room size", 0.01},
    Control{"reverb_damping", "Damping", 0.01},
    Control{"reverb_spread", "Spread", 0.01},
    Control{"reverb_hiPass", "High-pass", 0.01},
    Control{"reverb_dry", "Dry", 0.01},
    Control{"reverb_wet", "Wet", 0.01},
};
constexpr std::array STEREO{
    Control{"stereo_panPullOut", "Pan pull-out", 0.01},
    Control{"stereo_timePullOutMs", "Time pull-out (ms)", 0.1},
    Control{"stereo_surround", "Surround", 0.01},
};

struct Window {
  std::string_view name;
  std::string_view caption;
  std::span<const Control> controls;
};

constexpr std::array<Window, 12> WINDOWS{{
    {"Amplify", "Amplify", AMPLIFY},
    {"Chorus", "Chorus", CHORUS},
    {"Compressor", "Compressor", COMPRESSOR},
    {"Delay", "Delay", DELAY},
    {"Distortion", "Distortion", DISTORTION},
    {"EQ", "EQ", EQ},
    {"Filter", "Filter", FILTER},
    {"Limiter", "Limiter", LIMITER},
    {"Panner", "Panner", PANNER},
    {"Phaser", "Phaser", PHASER},
    {"Reverb", "Reverb", REVERB},
    {"StereoEnhance", "Stereo", STEREO},
}};

constexpr size_t CONTROL_COUNT = [] {
  size_t n = 0;
  for (const Window& w : WINDOWS) n += w.controls.size();
  return n;
}();

// The screen's controls with their effects' ranges and starting values, made once.
struct Offered {
  std::array<PresetParam, CONTROL_COUNT> params;
  std::array<PresetEffect, WINDOWS.size()> effects;

  Offered() {
    size_t at = 0;
    for (size_t w = 0; w < WINDOWS.size(); ++w) {
      const Window& window = WINDOWS[w];
      const size_t first = at;
      for (const Control& c : window.controls) {
        PresetParam& p = params[at++];
        p.key = c.key;
        p.title = c.title;
        p.step = c.step;
        if (const PresetKey* k = find_preset_key(window.name, c.key)) {
          const PresetRange range = preset_range(*k);
          p.min = range.min;
          p.max = range.max;
          p.start = range.start;
          p.is_slider = !k->is_switch;
        }
      }
      effects[w] = {window.name, window.caption,
                    std::span<const PresetParam>(params).subspan(first, at - first)};
    }
  }
};

}  // namespace

std::span<const PresetEffect> preset_effects() {
  static const Offered offered;
  return offered.effects;
}

}  // namespace tavrin::app
