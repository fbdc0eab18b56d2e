/*
 * Ties each stored preset key to an effect parameter through one fixed table, and works out from
 * it how the editor shows that parameter. The table holds the names, the step and the switch flag;
 * ranges, start values and units are looked up in the audio effect's own parameter list by
 * info_of, so they are not repeated here. find_preset_key gives the table row that the other
 * functions take.
 */
#include "scenes/presets/preset_keys.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/audio/effects/effect_factory.h"
#include "platform/core/read_real.h"

namespace tavrin::app {

namespace {

// The first column must match the stored text letter for letter, "pharser_" included, or presets
// already saved would lose those settings. The array size has to follow the rows: with too few,
// the rest would be empty entries. Rows that end at the step are not switches.
constexpr std::array<PresetKey, 52> KEYS = {{
    {"amplify_volume_db", "Amplify", "volume_db", "Volume", 0.1},
    {"chorus_voice_count", "Chorus", "voice_count", "Voices", 1},
    {"chorus_dry", "Chorus", "dry", "Dry", 0.01},
    {"chorus_wet", "Chorus", "wet", "Wet", 0.01},
    {"compressor_threshold", "Compressor", "threshold_db", "Threshold", 0.1},
    {"compressor_ratio", "Compressor", "ratio", "Ratio", 0.1},
    {"compressor_gain", "Compressor", "gain_db", "Gain", 0.1},
    {"compressor_attack_us", "Compressor", "attack_us", "Attack", 1},
    {"compressor_release_ms", "Compressor", "release_ms", "Release", 1},
    {"compressor_mix", "Compressor", "mix", "Mix", 0.01},
    {"delay_dry", "Delay", "dry", "Dry", 0.01},
    {"delay_tap1_active", "Delay", "tap1_active", "Tap 1", 1, true},
    {"delay_tap1DelayMs", "Delay", "tap1_delay_ms", "Tap 1 delay", 1},
    {"delay_tap1LevelDb", "Delay", "tap1_level_db", "Tap 1 level", 0.1},
    {"delay_tap1Pan", "Delay", "tap1_pan", "Tap 1 pan", 0.01},
    {"delay_tap2_active", "Delay", "tap2_active", "Tap 2", 1, true},
    {"delay_tap2DelayMs", "Delay", "tap2_delay_ms", "Tap 2 delay", 1},
    {"delay_tap2LevelDb", "Delay", "tap2_level_db", "Tap 2 level", 0.1},
    {"delay_tap2Pan", "Delay", "tap2_pan", "Tap 2 pan", 0.01},
    {"delay_feedback_active", "Delay", "feedback_active", "Feedback", 1, true},
    {"delay_feedbackDelayMs", "Delay", "feedback_delay_ms", "Feedback delay", 1},
    {"delay_feedbackLevelDb", "Delay", "feedback_level_db", "Feedback level", 0.1},
    {"delay_feedbackLowpass", "Delay", "feedback_lowpass_hz", "Feedback low-pass", 1},
    {"eq_32hz", "EQ", "band_32hz_db", "32 Hz", 0.1},
    {"eq_100hz", "EQ", "band_100hz_db", "100 Hz", 0.1},
    {"eq_320hz", "EQ", "band_320hz_db", "320 Hz", 0.1},
    {"eq_1000hz", "EQ", "band_1000hz_db", "1 kHz", 0.1},
    {"eq_3200hz", "EQ", "band_3200hz_db", "3.2 kHz", 0.1},
    {"eq_10000hz", "EQ", "band_10000hz_db", "10 kHz", 0.1},
    {"filter_cutoffhz", "Filter", "cutoff_hz", "Cut-off", 1},
    {"filter_resonance", "Filter", "resonance", "Resonance", 0.01},
    {"filter_gain", "Filter", "gain", "Gain", 0.01},
    {"filter_Db", "Filter", "slope", "Slope (0: 6 ... 3: 24 dB/oct)", 1},
    {"limiter_ceilingDb", "Limiter", "ceiling_db", "Ceiling", 0.1},
    {"limiter_thresholdDb", "Limiter", "threshold_db", "Threshold", 0.1},
    {"limiter_softClipDb", "Limiter", "soft_clip_db", "Soft clip", 0.1},
    {"limiter_softClipRatio", "Limiter", "soft_clip_ratio", "Soft-clip ratio", 0.1},
    {"panner_pan", "Panner", "pan", "Pan (left -1, right 1)", 0.01},
    {"pharser_rangeMinHz", "Phaser", "range_min_hz", "Sweep from", 1},
    {"pharser_rangeMaxHz", "Phaser", "range_max_hz", "Sweep to", 1},
    {"pharser_rateHz", "Phaser", "rate_hz", "Rate", 0.01},
    {"pharser_feedback", "Phaser", "feedback", "Feedback", 0.01},
    {"pharser_depth", "Phaser", "depth", "Depth", 0.01},
    {"reverb_roomSize", "Reverb", "room_size", "Room size", 0.01},
    {"reverb_damping", "Reverb", "damping", "Damping", 0.01},
    {"reverb_spread", "Reverb", "spread", "Spread", 0.01},
    {"reverb_hiPass", "Reverb", "hi_pass", "High-pass", 0.01},
    {"reverb_dry", "Reverb", "dry", "Dry", 0.01},
    {"reverb_wet", "Reverb", "wet", "Wet", 0.01},
    {"stereo_panPullOut", "StereoEnhance", "pan_pull_out", "Pan pull-out", 0.01},
    {"stereo_timePullOutMs", "StereoEnhance", "time_pull_out_ms", "Time pull-out", 0.1},
    {"stereo_surround", "StereoEnhance", "surround", "Surround", 0.01},
}};

// Goes through text because widening a float directly keeps its binary error: 0.1f would become
// 0.10000000149 as a double. to_chars writes the shortest text that reads back as the same float,
// here "0.1", and reading that as a double gives 0.1.
double as_written(float x) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, x);
  double value = 0;
  read_real(text, written.ptr, value);
  return value;
}

// The kind's own description outlives the effect it is read from.
const audio::ParamInfo* info_of(const PresetKey& key) {
  for (const audio::ParamInfo& p : audio::effect_params(key.effect)) {
    if (p.name == key.param) return &p;
  }
  return nullptr;
}

}  // namespace

std::span<const PresetKey> preset_keys() {
  return KEYS;
}

// Both names must match, so "delay_dry" asked for under "Reverb" gives null. The pointer refers to
// the constant table and stays valid for the whole run.
const PresetKey* find_preset_key(std::string_view effect, std::string_view key) {
  for (const PresetKey& k : KEYS) {
    if (k.effect == effect && k.key == key) return &k;
  }
  return nullptr;
}

double preset_param_value(const PresetKey& key, double stored) {
  // The comparison is exact: 0.99 is off.
  if (key.is_switch) return stored == 1.0 ? 1.0 : 0.0;
  return stored;
}

PresetRange preset_range(const PresetKey& key) {
  const audio::ParamInfo* p = info_of(key);
  // A parameter its effect does not describe gets the PresetRange defaults: 0 to 1, starting at 0.
  if (!p) return {};
  return {as_written(p->min), as_written(p->max), as_written(p->default_value)};
}

std::string preset_caption(const PresetKey& key) {
  const audio::ParamInfo* p = info_of(key);
  // An unknown parameter is treated like one without a unit: the bare title, with no empty
  // brackets after it.
  if (!p || p->unit.empty()) return std::string(key.title);
  return std::string(key.title) + " (" + std::string(p->unit) + ")";
}

}  // namespace tavrin::app
