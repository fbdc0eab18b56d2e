/*
 * Holds the effect kinds to common rules: sane parameter descriptions, bounded output, a complete
 * reset and parameter changes without clicks. The first tests walk the factory's list of kinds, so
 * a kind added there is covered by them at once; the reset and glide tests use hand-written
 * tables, which need a new row for a new kind or parameter. Expected behaviour comes mostly from a
 * second effect of the same kind, run beside the one under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

TEST(EveryEffect, IsMadeByItsKindWithDefaultsInsideTheirRanges) {
  for (std::string_view kind : audio::EFFECT_KINDS) {
    auto effect = audio::make_effect(kind);
    ASSERT_TRUE(effect) << kind;
    EXPECT_EQ(effect->kind(), kind);
    for (const audio::ParamInfo& p : effect->params()) {
      EXPECT_LE(p.min, p.default_value) << kind << " " << p.name;
      EXPECT_LE(p.default_value, p.max) << kind << " " << p.name;
    }
  }
  // Kinds are matched exactly, case included: "eq" is not "EQ", and an unknown kind gives null.
  EXPECT_FALSE(audio::make_effect("Distortion"));
  EXPECT_FALSE(audio::make_effect("eq"));
}

// A kind's description is read without an effect to hand (the preset editor's ranges come from
// it), so it must outlive the effect it was read from and agree with every effect of the kind.
TEST(EveryEffect, DescribesItsParametersWithoutAnEffectAndNamesTheirUnits) {
  // The micro sign is written as its two UTF-8 bytes, independent of the source file's encoding.
  const std::pair<std::string_view, std::string_view> suffixes[] = {
      {"_db", "dB"}, {"_ms", "ms"}, {"_us", "\xC2\xB5s"}, {"_hz", "Hz"}};
  for (std::string_view kind : audio::EFFECT_KINDS) {
    const std::span<const audio::ParamInfo> described = audio::effect_params(kind);
    const auto effect = audio::make_effect(kind);
    const std::span<const audio::ParamInfo> live = effect->params();
    // This has to stop the test on a mismatch, since the loop below uses one index for both spans.
    ASSERT_EQ(described.size(), live.size()) << kind;
    ASSERT_FALSE(described.empty()) << kind;
    for (size_t i = 0; i < described.size(); ++i) {
      const audio::ParamInfo& p = described[i];
      SCOPED_TRACE(std::string(kind) + " " + std::string(p.name));
      EXPECT_EQ(p.name, live[i].name);
      EXPECT_EQ(p.min, live[i].min);
      EXPECT_EQ(p.max, live[i].max);
      EXPECT_EQ(p.default_value, live[i].default_value);
      // Stays empty when no suffix fits, so such a parameter must state no unit. Only the end of
      // the name counts: "band_32hz_db" is in dB, not Hz.
      std::string_view unit;
      for (const auto& [suffix, u] : suffixes)
        if (p.name.ends_with(suffix)) unit = u;
      EXPECT_EQ(p.unit, unit);
    }
  }
  EXPECT_TRUE(audio::effect_params("Distortion").empty());
}

TEST(EveryEffect, StaysFiniteAndBoundedOnTenSecondsOfNoiseAtItsDefaults) {
  const Stereo in{white_noise(441000, 0.5f, 11), white_noise(441000, 0.5f, 12)};
  for (std::string_view kind : audio::EFFECT_KINDS) {
    SCOPED_TRACE(kind);
    auto effect = make_prepared(kind);
    const Stereo out = render(*effect, in);
    // Gathered into one flag so that a broken effect reports one failure instead of one per
    // sample.
    bool finite = true;
    for (size_t i = 0; i < out.left.size(); ++i)
      finite = finite && std::isfinite(out.left[i]) && std::isfinite(out.right[i]);
    EXPECT_TRUE(finite);
    // Sixteen times the input's peak of 0.5, or about 24 dB of headroom.
    EXPECT_LT(peak(out.left), 8.0);
    // Still sounding at the end, not died or blown up.
    EXPECT_GT(rms(std::span(out.left).subspan(out.left.size() - 44100)), 0.01);
  }
}

TEST(EveryEffect, ResetClearsEveryTail) {
  // Several settings make the stored sound strong or long, such as delay feedback at 0 dB, so that
  // anything a reset leaves behind shows up in the silence after it.
  const std::vector<std::pair<std::string_view, Settings>> cases = {
      {"Chorus", {}},
      {"Delay", {{"feedback_active", 1.0f}, {"feedback_level_db", 0.0f}}},
      {"EQ", {{"band_32hz_db", 24.0f}, {"band_10000hz_db", -20.0f}}},
      {"Filter", {{"resonance", 1.0f}, {"slope", 3.0f}}},
      {"Phaser", {}},
      {"Reverb", {{"room_size", 1.0f}}},
      {"StereoEnhance", {{"time_pull_out_ms", 40.0f}, {"surround", 1.0f}}},
      {"Compressor", {{"threshold_db", -40.0f}}},
  };
  for (const auto& [kind, settings] : cases) {
    SCOPED_TRACE(kind);
    auto effect = make_prepared(kind, settings);
    render(*effect, mono(white_noise(44100)));
    effect->reset();
    const Stereo out = render(*effect, mono(std::vector<float>(44100 * 2, 0.0f)));
    // Exact zero, not merely quiet: a single leftover sample in a delay line or filter fails here.
    EXPECT_EQ(peak(out.left), 0.0);
    EXPECT_EQ(peak(out.right), 0.0);
    // And a sound after the reset is treated as by a fresh effect that heard the same silence.
    auto fresh = make_prepared(kind, settings);
    // Chorus and phaser sweeps move with time, so both effects must have run equally long before
    // their outputs can be compared.
    render(*fresh, mono(std::vector<float>(44100 * 2, 0.0f)));
    const Stereo probe = mono(sine(300, 0.3f, 4096));
    EXPECT_EQ(render(*effect, probe).left, render(*fresh, probe).left);
  }
}

// One parameter change: from is set before the sound starts, to while it plays.
struct StepCase {
  std::string_view kind;
  std::string_view param;
  float from, to;
};

TEST(EveryEffect, ParameterStepsGlideWithoutClicks) {
  const StepCase cases[] = {
      {"Amplify", "volume_db", 0, 18},  {"Amplify", "volume_db", -80, 0},
      {"Chorus", "wet", 0, 1},          {"Chorus", "voice_count", 1, 4},
      {"Compressor", "gain_db", 0, 18}, {"Delay", "dry", 1, 0},
      {"EQ", "band_320hz_db", 0, 24},   {"Filter", "cutoff_hz", 200, 8000},
      {"Filter", "gain", 1, 4},         {"Limiter", "threshold_db", 0, -30},
      {"Panner", "pan", -1, 1},         {"Phaser", "depth", 0.1f, 4},
      {"Reverb", "dry", 1, 0},          {"StereoEnhance", "pan_pull_out", 1, 4},
  };
  // A low tone whose own steps are small; the change lands near a crest, where a jump in gain
  // would be largest.
  const Stereo tone{sine(110, 0.25f, 44100), sine(110, 0.2f, 44100)};
  // For a sine starting at phase zero this is 55.249 cycles in, next to the crest at 55.25.
  constexpr size_t CHANGE = 22150;
  auto split = [&](size_t from, size_t to) {
    return Stereo{
        {tone.left.begin() + static_cast<long>(from), tone.left.begin() + static_cast<long>(to)},
        {tone.right.begin() + static_cast<long>(from), tone.right.begin() + static_cast<long>(to)}};
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::string(c.param));
    // The steps the sound has when the parameter holds either value all along...
    auto steady_from = make_prepared(c.kind, {{c.param, c.from}});
    auto steady_to = make_prepared(c.kind, {{c.param, c.to}});
    // The larger of the two counts, because the louder setting has the steeper waveform even when
    // nothing changes.
    const double own = std::max(max_step(render(*steady_from, tone).left),
                                max_step(render(*steady_to, tone).left));
    // ...bound the steps across the change.
    auto effect = make_prepared(c.kind, {{c.param, c.from}});
    const Stereo before = render(*effect, split(0, CHANGE));
    set(*effect, c.param, c.to);
    const Stereo after = render(*effect, split(CHANGE, tone.left.size()));
    // Joins the last 64 samples before the change to the first 4096 after it, about 93 ms, so the
    // step across the seam is measured too.
    std::vector<float> change(before.left.end() - 64, before.left.end());
    change.insert(change.end(), after.left.begin(), after.left.begin() + 4096);
    // With a gain going from 0 to 18 dB, the louder tone's own largest step is about 0.031 and the
    // limit about 0.037. A jump within one sample at the 0.25 crest would be about 1.7.
    EXPECT_LE(max_step(change), own * 1.15 + 1e-3);
  }
}

}  // namespace
}  // namespace tavrin::test
