#include "scenes/presets/preset_params.h"

#include <array>

namespace tavrin::app {

namespace {

// Ranges as the effects accept them; steps fine enough for the ear, coarse enough that a knob
// lands on round values.
constexpr std::array AMPLIFY{
    PresetParam{"amplify_volume_db", "Volume (dB)", -80, 24, 0.1, 0},
};
constexpr std::array CHORUS{
    PresetParam{"chorus_voice_count", "Voices", 1, 4, 1, 2},
    PresetParam{"chorus_dry", "Dry", 0, 1, 0.01, 1},
    PresetParam{"chorus_wet", "Wet", 0, 1, 0.01, 0.5},
};
constexpr std::array COMPRESSOR{
    PresetParam{"compressor_threshold", "Threshold (dB)", -60, 0, 0.1, 0},
    PresetParam{"compressor_ratio", "Ratio", 1, 48, 0.1, 4},
    PresetParam{"compressor_gain", "Gain (dB)", -20, 20, 0.1, 0},
    PresetParam{"compressor_attack_us", "Attack (\xC2\xB5s)", 20, 2000, 1, 20},
    PresetParam{"compressor_release_ms", "Release (ms)", 20, 2000, 1, 250},
    PresetParam{"compressor_mix", "Mix", 0, 1, 0.01, 1},
};
constexpr std::array DELAY{
    PresetParam{"delay_dry", "Dry", 0, 1, 0.01, 1},
    PresetParam{"delay_tap1_active", "Tap 1", 0, 1, 1, 1, false},
    PresetParam{"delay_tap1DelayMs", "Tap 1 delay (ms)", 0, 1500, 1, 250},
    PresetParam{"delay_tap1LevelDb", "Tap 1 level (dB)", -60, 0, 0.1, -6},
    PresetParam{"delay_tap1Pan", "Tap 1 pan", -1, 1, 0.01, 0.2},
    PresetParam{"delay_tap2_active", "Tap 2", 0, 1, 1, 1, false},
    PresetParam{"delay_tap2DelayMs", "Tap 2 delay (ms)", 0, 1500, 1, 500},
    PresetParam{"delay_tap2LevelDb", "Tap 2 level (dB)", -60, 0, 0.1, -12},
    PresetParam{"delay_tap2Pan", "Tap 2 pan", -1, 1, 0.01, -0.4},
    PresetParam{"delay_feedback_active", "Feedback", 0, 1, 1, 0, false},
    PresetParam{"delay_feedbackDelayMs", "Feedback delay (ms)", 0, 1500, 1, 340},
    PresetParam{"delay_feedbackLevelDb", "Feedback level (dB)", -60, 0, 0.1, -6},
    PresetParam{"delay_feedbackLowpass", "Feedback low-pass (Hz)", 1, 16000, 1, 16000},
};
constexpr std::array<PresetParam, 0> DISTORTION{};
constexpr std::array EQ{
    PresetParam{"eq_32hz", "32 Hz (dB)", -60, 24, 0.1, 0},
    PresetParam{"eq_100hz", "100 Hz (dB)", -60, 24, 0.1, 0},
    PresetParam{"eq_320hz", "320 Hz (dB)", -60, 24, 0.1, 0},
    PresetParam{"eq_1000hz", "1 kHz (dB)", -60, 24, 0.1, 0},
    PresetParam{"eq_3200hz", "3.2 kHz (dB)", -60, 24, 0.1, 0},
    PresetParam{"eq_10000hz", "10 kHz (dB)", -60, 24, 0.1, 0},
};
constexpr std::array FILTER{
    PresetParam{"filter_cutoffhz", "Cut-off (Hz)", 1, 20500, 1, 2000},
    PresetParam{"filter_resonance", "Resonance", 0, 1, 0.01, 0.5},
    PresetParam{"filter_gain", "Gain", 0, 4, 0.01, 1},
    PresetParam{"filter_Db", "Slope (0: 6 ... 3: 24 dB/oct)", 0, 3, 1, 0},
};
constexpr std::array LIMITER{
    PresetParam{"limiter_ceilingDb", "Ceiling (dB)", -20, -0.1, 0.1, -0.1},
    PresetParam{"limiter_thresholdDb", "Threshold (dB)", -30, 0, 0.1, 0},
    PresetParam{"limiter_softClipDb", "Soft clip (dB)", 0, 6, 0.1, 2},
    PresetParam{"limiter_softClipRatio", "Soft-clip ratio", 3, 20, 0.1, 10},
};
constexpr std::array PANNER{
    PresetParam{"panner_pan", "Pan (left -1, right 1)", -1, 1, 0.01, 0},
};
constexpr std::array PHASER{
    PresetParam{"pharser_rangeMinHz", "Sweep from (Hz)", 10, 10000, 1, 440},
    PresetParam{"pharser_rangeMaxHz", "Sweep to (Hz)", 10, 10000, 1, 1600},
    PresetParam{"pharser_rateHz", "Rate (Hz)", 0.01, 20, 0.01, 0.5},
    PresetParam{"pharser_feedback", "Feedback", 0.1, 0.9, 0.01, 0.7},
    PresetParam{"pharser_depth", "Depth", 0.1, 4, 0.01, 1},
};
constexpr std::array REVERB{
    PresetParam{"reverb_roomSize", "Room size", 0, 1, 0.01, 0.8},
    PresetParam{"reverb_damping", "Damping", 0, 1, 0.01, 0.5},
    PresetParam{"reverb_spread", "Spread", 0, 1, 0.01, 1},
    PresetParam{"reverb_hiPass", "High-pass", 0, 1, 0.01, 0},
    PresetParam{"reverb_dry", "Dry", 0, 1, 0.01, 1},
    PresetParam{"reverb_wet", "Wet", 0, 1, 0.01, 0.5},
};
constexpr std::array STEREO{
    PresetParam{"stereo_panPullOut", "Pan pull-out", 0, 4, 0.01, 1},
    PresetParam{"stereo_timePullOutMs", "Time pull-out (ms)", 0, 50, 0.1, 0},
    PresetParam{"stereo_surround", "Surround", 0, 1, 0.01, 0},
};

constexpr std::array<PresetEffect, 12> EFFECTS{{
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

}  // namespace

std::span<const PresetEffect> preset_effects() {
  return EFFECTS;
}

}  // namespace tavrin::app
