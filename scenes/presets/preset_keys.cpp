#include "scenes/presets/preset_keys.h"

#include <array>
#include <charconv>

#include "platform/audio/effects/effect_factory.h"
#include "platform/core/read_real.h"

namespace tavrin::app {

namespace {

constexpr std::array<PresetKey, 52> KEYS = {{
    {"amplify_volume_db", "Amplify", "volume_db"},
    {"chorus_voice_count", "Chorus", "voice_count"},
    {"chorus_dry", "Chorus", "dry"},
    {"chorus_wet", "Chorus", "wet"},
    {"compressor_threshold", "Compressor", "threshold_db"},
    {"compressor_ratio", "Compressor", "ratio"},
    {"compressor_gain", "Compressor", "gain_db"},
    {"compressor_attack_us", "Compressor", "attack_us"},
    {"compressor_release_ms", "Compressor", "release_ms"},
    {"compressor_mix", "Compressor", "mix"},
    {"delay_dry", "Delay", "dry"},
    {"delay_tap1_active", "Delay", "tap1_active", true},
    {"delay_tap1DelayMs", "Delay", "tap1_delay_ms"},
    {"delay_tap1LevelDb", "Delay", "tap1_level_db"},
    {"delay_tap1Pan", "Delay", "tap1_pan"},
    {"delay_tap2_active", "Delay", "tap2_active", true},
    {"delay_tap2DelayMs", "Delay", "tap2_delay_ms"},
    {"delay_tap2LevelDb", "Delay", "tap2_level_db"},
    {"delay_tap2Pan", "Delay", "tap2_pan"},
    {"delay_feedback_active", "Delay", "feedback_active", true},
    {"delay_feedbackDelayMs", "Delay", "feedback_delay_ms"},
    {"delay_feedbackLevelDb", "Delay", "feedback_level_db"},
    {"delay_feedbackLowpass", "Delay", "feedback_lowpass_hz"},
    {"eq_32hz", "EQ", "band_32hz_db"},
    {"eq_100hz", "EQ", "band_100hz_db"},
    {"eq_320hz", "EQ", "band_320hz_db"},
    {"eq_1000hz", "EQ", "band_1000hz_db"},
    {"eq_3200hz", "EQ", "band_3200hz_db"},
    {"eq_10000hz", "EQ", "band_10000hz_db"},
    {"filter_cutoffhz", "Filter", "cutoff_hz"},
    {"filter_resonance", "Filter", "resonance"},
    {"filter_gain", "Filter", "gain"},
    {"filter_Db", "Filter", "slope"},
    {"limiter_ceilingDb", "Limiter", "ceiling_db"},
    {"limiter_thresholdDb", "Limiter", "threshold_db"},
    {"limiter_softClipDb", "Limiter", "soft_clip_db"},
    {"limiter_softClipRatio", "Limiter", "soft_clip_ratio"},
    {"panner_pan", "Panner", "pan"},
    {"pharser_rangeMinHz", "Phaser", "range_min_hz"},
    {"pharser_rangeMaxHz", "Phaser", "range_max_hz"},
    {"pharser_rateHz", "Phaser", "rate_hz"},
    {"pharser_feedback", "Phaser", "feedback"},
    {"pharser_depth", "Phaser", "depth"},
    {"reverb_roomSize", "Reverb", "room_size"},
    {"reverb_damping", "Reverb", "damping"},
    {"reverb_spread", "Reverb", "spread"},
    {"reverb_hiPass", "Reverb", "hi_pass"},
    {"reverb_dry", "Reverb", "dry"},
    {"reverb_wet", "Reverb", "wet"},
    {"stereo_panPullOut", "StereoEnhance", "pan_pull_out"},
    {"stereo_timePullOutMs", "StereoEnhance", "time_pull_out_ms"},
    {"stereo_surround", "StereoEnhance", "surround"},
}};

double as_written(float x) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, x);
  double value = 0;
  read_real(text, written.ptr, value);
  return value;
}

PresetRange range_of(const PresetKey& key) {
  for (const audio::ParamInfo& p : audio::effect_params(key.effect)) {
    if (p.name == key.param)
      return {as_written(p.min), as_written(p.max), as_written(p.default_value)};
  }
  return {};
}

}  // namespace

std::span<const PresetKey> preset_keys() {
  return KEYS;
}

const PresetKey* find_preset_key(std::string_view effect, std::string_view key) {
  for (const PresetKey& k : KEYS) {
    if (k.effect == effect && k.key == key) return &k;
  }
  return nullptr;
}

double preset_param_value(const PresetKey& key, double stored) {
  if (key.is_switch) return stored == 1.0 ? 1.0 : 0.0;
  return stored;
}

PresetRange preset_range(const PresetKey& key) {
  static const std::array<PresetRange, KEYS.size()> ranges = [] {
    std::array<PresetRange, KEYS.size()> out;
    for (size_t i = 0; i < KEYS.size(); ++i) out[i] = range_of(KEYS[i]);
    return out;
  }();
  for (size_t i = 0; i < KEYS.size(); ++i) {
    if (KEYS[i].effect == key.effect && KEYS[i].key == key.key) return ranges[i];
  }
  return range_of(key);
}

}  // namespace tavrin::app
