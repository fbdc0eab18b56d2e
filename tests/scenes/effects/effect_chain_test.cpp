/*
 * Checks the global effect chain against a real mixer and a recording fake of the sample hooks.
 * The tests that apply a preset reset a bus, apply the preset by name and read back what the mixer
 * holds: the enabled effects, their parameters and, where it matters, the hook calls. Presets made
 * up by a test must first be saved to the settings document. Two tests also render a tone offline
 * in 256-frame blocks and measure its level, so the effects and the bus routing are judged by
 * sound as well as by state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/capture.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/effects/effect_factory.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "platform/audio/stream.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/effect_hooks.h"
#include "scenes/global/global.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

using test::TempDir;

// Keeps the distortion flags in call order, so a test can tell a reset followed by a distorted
// load, {false, true}, from either one alone.
struct FakeHooks : EffectHooks {
  std::vector<bool> guitar_calls;  // the distortion flag of each call
  int grips_calls = 0;
  void guitar_prepare_app_type(bool distortion) override { guitar_calls.push_back(distortion); }
  void grips_prepare_app_type() override { ++grips_calls; }
};

class EffectChain : public ::testing::Test {
 protected:
  // The buses are set up and the mixer is handed over before take_record_tap; the recording test
  // expects record_effect_in_bus to be the capture at slot 0 of the mixer's recording bus.
  EffectChain() : global(GlobalOptions{dir.path(), "0123456789abcdef0123456789abcdef"}) {
    setup_audio_buses(mixer);
    global.mixer = &mixer;
    global.effect_hooks = &hooks;
    global.take_record_tap();
  }

  // Stores a preset in the settings document on disk, where set_audio_effect reads it.
  void store_preset(const std::string& name, Value preset) {
    global.appdata["presets"].dict().set(name, std::move(preset));
    // A fatal assertion returns only from this helper: if the save fails, the test is marked
    // failed but the caller still runs on.
    ASSERT_TRUE(global.save_appdata());
  }

  // Names come in bus order, so comparing the result with a list also pins the order of the
  // effects.
  std::vector<std::string> enabled(int bus) const {
    std::vector<std::string> names;
    for (int pos = 0; pos < mixer.get_bus_effect_count(bus); ++pos) {
      if (mixer.is_bus_effect_enabled(bus, pos))
        names.push_back(mixer.get_bus_effect_name(bus, pos));
    }
    return names;
  }
  int position(int bus, std::string_view name) const {
    for (int pos = 0; pos < mixer.get_bus_effect_count(bus); ++pos) {
      if (mixer.get_bus_effect_name(bus, pos) == name) return pos;
    }
    return -1;
  }
  double param(int bus, std::string_view effect, std::string_view name) const {
    return mixer.get_bus_effect_param(bus, position(bus, effect), name);
  }
  // Pairs each name with its kind, as in "Extra/Reverb", so an effect that was renamed or swapped
  // for another kind shows up in a comparison.
  std::vector<std::string> chain(int bus) const {
    std::vector<std::string> names;
    for (int pos = 0; pos < mixer.get_bus_effect_count(bus); ++pos) {
      names.push_back(mixer.get_bus_effect_name(bus, pos) + "/" +
                      std::string(mixer.get_bus_effect_kind(bus, pos)));
    }
    return names;
  }
  // Every parameter of every effect of the bus is at its reset value, except `except`.
  void expect_defaults(int bus, const std::vector<std::string>& except) const {
    // Expected values come from a freshly made effect, so no list of defaults is kept here. The
    // kind also serves as the name to look up, which works because a reset names each effect after
    // its kind.
    for (std::string_view kind : audio::EFFECT_KINDS) {
      if (std::find(except.begin(), except.end(), kind) != except.end()) continue;
      auto fresh = audio::make_effect(kind);
      for (const audio::ParamInfo& p : fresh->params()) {
        EXPECT_FLOAT_EQ(param(bus, kind, p.name), p.default_value) << kind << " " << p.name;
      }
    }
  }

  // Declaration order matters: global is built from the path of dir, and it holds pointers to
  // mixer and hooks. Being last, it is destroyed first, while both still exist.
  TempDir dir;
  audio::Mixer mixer;
  FakeHooks hooks;
  Global global;
};

TEST_F(EffectChain, CleanSwitchesOnChorusAndEqAndKeepsTheCleanSamples) {
  struct Case {
    int bus;
    std::vector<bool> guitar_calls;
    int grips_calls;
  };
  // Only a reset of the guitar bus reloads samples, and without distortion.
  for (const Case& c : {Case{Global::GUITAR_BUS, {false}, 1}, Case{Global::PRESET_BUS, {}, 0}}) {
    SCOPED_TRACE("bus " + std::to_string(c.bus));
    // Cleared before the reset, so the expected calls include those the reset itself makes.
    hooks = FakeHooks{};
    global.reset_audio_bus_effect(c.bus);
    global.set_audio_effect(c.bus, "Clean");
    EXPECT_EQ(enabled(c.bus), (std::vector<std::string>{"Chorus", "EQ"}));
    EXPECT_EQ(param(c.bus, "Chorus", "voice_count"), 2);
    EXPECT_EQ(param(c.bus, "Chorus", "dry"), 1);
    EXPECT_FLOAT_EQ(param(c.bus, "Chorus", "wet"), 0.25);
    // 6.1 has no exact binary form, so it is compared within float rounding; whole numbers can be
    // compared exactly.
    EXPECT_FLOAT_EQ(param(c.bus, "EQ", "band_32hz_db"), 6.1);
    EXPECT_FLOAT_EQ(param(c.bus, "EQ", "band_100hz_db"), 6);
    for (const char* band :
         {"band_320hz_db", "band_1000hz_db", "band_3200hz_db", "band_10000hz_db"}) {
      EXPECT_EQ(param(c.bus, "EQ", band), 0) << band;
    }
    expect_defaults(c.bus, {"Chorus", "EQ"});
    EXPECT_EQ(hooks.guitar_calls, c.guitar_calls);
    EXPECT_EQ(hooks.grips_calls, c.grips_calls);
  }
}

TEST_F(EffectChain, MetalSwitchesOnOnlyTheDelayAndDistortionOnlyOnTheGuitarBus) {
  // On the guitar bus the reset accounts for the false and one grips call, and Metal adds the true
  // and the second grips call. The preset bus must cause neither.
  struct Case {
    int bus;
    int guitar_type;
    std::vector<bool> guitar_calls;
    int grips_calls;
  };
  // Under the fingerstyle type the chain asks for distortion all the same: the guitar screen's
  // sample load keeps the nylon set for that type.
  const Case cases[] = {
      {Global::GUITAR_BUS, Global::GITAR_LISTRIK, {false, true}, 2},
      {Global::GUITAR_BUS, Global::GITAR_FINGERSTYLE, {false, true}, 2},
      {Global::PRESET_BUS, Global::GITAR_LISTRIK, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bus " + std::to_string(c.bus) + ", guitar type " + std::to_string(c.guitar_type));
    global.appdata["settings"]["app_mode"] = Value(c.guitar_type);
    // Changing the value in memory is not enough, because set_audio_effect reads the document from
    // disk.
    ASSERT_TRUE(global.save_appdata());
    hooks = FakeHooks{};
    global.reset_audio_bus_effect(c.bus);
    global.set_audio_effect(c.bus, "Metal");
    EXPECT_EQ(enabled(c.bus), std::vector<std::string>{"Delay"});
    EXPECT_EQ(param(c.bus, "Delay", "dry"), 1);
    EXPECT_EQ(param(c.bus, "Delay", "tap1_active"), 1);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "tap1_delay_ms"), 750);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "tap1_level_db"), -11.42);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "tap1_pan"), 0.2);
    EXPECT_EQ(param(c.bus, "Delay", "tap2_active"), 1);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "tap2_delay_ms"), 955);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "tap2_level_db"), -16.94);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "tap2_pan"), -0.4);
    // The feedback tap is off, yet its delay, level and lowpass are still pinned below.
    EXPECT_EQ(param(c.bus, "Delay", "feedback_active"), 0);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "feedback_delay_ms"), 716);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "feedback_level_db"), -6);
    EXPECT_FLOAT_EQ(param(c.bus, "Delay", "feedback_lowpass_hz"), 16000);
    expect_defaults(c.bus, {"Delay"});
    EXPECT_EQ(hooks.guitar_calls, c.guitar_calls);
    EXPECT_EQ(hooks.grips_calls, c.grips_calls);
  }
}

TEST_F(EffectChain, OnlyTheValueOneSwitchesATapOn) {
  // 2, -1 and 0.5 would all count as true in a plain test for non-zero; they are here to show that
  // the flag is compared with exactly 1.
  for (const double value : {0.0, 1.0, 2.0, -1.0, 0.5}) {
    SCOPED_TRACE(value);
    store_preset(
        "Taps",
        Dict{{"Delay", Dict{{"delay_tap1_active", value}, {"delay_feedback_active", value}}}});
    global.reset_audio_bus_effect(Global::PRESET_BUS);
    global.set_audio_effect(Global::PRESET_BUS, "Taps");
    EXPECT_EQ(param(Global::PRESET_BUS, "Delay", "tap1_active"), value == 1.0 ? 1 : 0);
    EXPECT_EQ(param(Global::PRESET_BUS, "Delay", "feedback_active"), value == 1.0 ? 1 : 0);
  }
}

TEST_F(EffectChain, UnknownNamesAndMissingKeysChangeNothingElse) {
  // Mixes an unknown effect, an unknown key and values out of range in one preset. The EQ gains
  // come back limited at both ends: 100 becomes 24 and -100 becomes -60.
  store_preset("Odd", Dict{{"Wah", Dict{{"wah_depth", 3}}},
                           {"Delay", Dict{{"delay_dry", 0.5}, {"delay_unknown", 4}}},
                           {"EQ", Dict{{"eq_1000hz", 100}, {"eq_100hz", -100}}}});
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  global.set_audio_effect(Global::PRESET_BUS, "Odd");
  // Wah neither appears nor stops the effects beside it, and Delay is switched on although one of
  // its two keys is unknown.
  EXPECT_EQ(enabled(Global::PRESET_BUS), (std::vector<std::string>{"Delay", "EQ"}));
  EXPECT_EQ(param(Global::PRESET_BUS, "Delay", "dry"), 0.5);
  // Keys the preset lacks keep their reset values.
  EXPECT_EQ(param(Global::PRESET_BUS, "Delay", "tap1_delay_ms"), 250);
  EXPECT_EQ(param(Global::PRESET_BUS, "Delay", "tap2_level_db"), -12);
  // Values from outside are held to the slider ranges.
  EXPECT_EQ(param(Global::PRESET_BUS, "EQ", "band_1000hz_db"), 24);
  EXPECT_EQ(param(Global::PRESET_BUS, "EQ", "band_100hz_db"), -60);

  // A preset name the document lacks applies nothing: the bus stays reset.
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  global.set_audio_effect(Global::PRESET_BUS, "Nowhere");
  EXPECT_TRUE(enabled(Global::PRESET_BUS).empty());
  expect_defaults(Global::PRESET_BUS, {});
}

TEST_F(EffectChain, AResetLeavesTheSameElevenEffectsWhateverStoodBefore) {
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  const auto first = chain(Global::PRESET_BUS);
  // Fatal, because the loop below uses the same index for EFFECT_KINDS.
  ASSERT_EQ(first.size(), 11u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i],
              std::string(audio::EFFECT_KINDS[i]) + "/" + std::string(audio::EFFECT_KINDS[i]));
  }
  global.set_audio_effect(Global::PRESET_BUS, "Clean");
  // The reset chain fills positions 0 to 10, so this twelfth effect lands at 11, the index enabled
  // on the next line. Its name differs from its kind, so it matches nothing in the standard chain.
  mixer.add_bus_effect(Global::PRESET_BUS, audio::make_effect("Reverb"), "Extra");
  mixer.set_bus_effect_enabled(Global::PRESET_BUS, 11, true);
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  EXPECT_EQ(chain(Global::PRESET_BUS), first);
  // A second reset in a row must replace the chain, not append another eleven effects.
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  EXPECT_EQ(chain(Global::PRESET_BUS), first);
  EXPECT_TRUE(enabled(Global::PRESET_BUS).empty());
  expect_defaults(Global::PRESET_BUS, {});
}

// A steady tone played on a bus, rendered offline.
struct Rendered {
  std::vector<float> left, right;
};
// Plays the mono tone on both channels and splits the interleaved output again. Only whole blocks
// are rendered, so the length rounds up: 22050 frames become 87 blocks, or 22272 frames. The
// player is local and is gone before a later call renders.
Rendered play_and_render(audio::Mixer& mixer, int bus, const std::vector<float>& tone, int frames,
                         std::function<void(int)> at_block = {}) {
  std::vector<int16_t> pcm;
  for (float v : tone) {
    pcm.push_back(audio::float_to_pcm16(v));
    pcm.push_back(audio::float_to_pcm16(v));
  }
  auto stream = std::make_shared<const audio::Stream>(pcm, 2);
  audio::SamplePlayer player(mixer);
  player.set_stream(stream);
  player.set_bus(bus);
  player.play(0.0);
  Rendered out;
  std::vector<float> block(2 * 256);
  for (int done = 0, n = 0; done < frames; done += 256, ++n) {
    if (at_block) at_block(n);
    mixer.render(block.data(), 256);
    // Runs after every block, so the mixer's main-thread work keeps pace with the rendering as it
    // would in a running app.
    mixer.process_main_thread();
    for (int i = 0; i < 256; ++i) {
      out.left.push_back(block[2 * static_cast<size_t>(i)]);
      out.right.push_back(block[2 * static_cast<size_t>(i) + 1]);
    }
  }
  return out;
}

TEST_F(EffectChain, AnAppliedPresetIsHeardOnMaster) {
  store_preset("Bright", Dict{{"EQ", Dict{{"eq_1000hz", 9.0}}}});
  // The tone is quiet to leave headroom: 9 dB multiplies 0.05 by about 2.8, giving 0.14, well
  // below full scale.
  const auto tone = test::sine(1000, 0.05f, 44100);
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  // The reference takes the same path with every effect off, so the difference of the two levels
  // is the gain of the preset alone.
  const Rendered flat = play_and_render(mixer, Global::PRESET_BUS, tone, 22050);
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  global.set_audio_effect(Global::PRESET_BUS, "Bright");
  const Rendered bright = play_and_render(mixer, Global::PRESET_BUS, tone, 22050);
  const auto settled = [](const std::vector<float>& x) {
    // Skips the start, where the filter is still settling. The window ends at 4096 + 16384 =
    // 20480, within the 22272 frames rendered.
    return std::span(x).subspan(4096, 16384);
  };
  EXPECT_NEAR(
      test::goertzel_db(settled(bright.left), 1000) - test::goertzel_db(settled(flat.left), 1000),
      9.0, 0.3);
}

TEST_F(EffectChain, RecordingRoutesGuitarAndLooperIntoTheCaptureAndBack) {
  // Fatal, since the pointer is dereferenced throughout the test.
  ASSERT_NE(global.record_effect_in_bus, nullptr);
  EXPECT_EQ(global.record_effect_in_bus, mixer.get_bus_capture(Global::RECORDING_BUS, 0));
  global.start_recording();
  EXPECT_EQ(mixer.get_bus_send(Global::GUITAR_BUS), "Recording");
  EXPECT_EQ(mixer.get_bus_send(Global::LOOPER_BUS), "Recording");
  EXPECT_TRUE(global.record_effect_in_bus->is_recording_active());
  const auto tone = test::sine(440, 0.25f, 44100);
  const Rendered during = play_and_render(mixer, Global::GUITAR_BUS, tone, 44100);
  global.stop_recording();
  EXPECT_EQ(mixer.get_bus_send(Global::GUITAR_BUS), "Master");
  EXPECT_EQ(mixer.get_bus_send(Global::LOOPER_BUS), "Master");
  EXPECT_FALSE(global.record_effect_in_bus->is_recording_active());
  // Recording still reaches Master, and the capture holds what was played.
  EXPECT_NEAR(test::goertzel_db(std::span(during.left).subspan(4096, 32768), 440),
              test::to_db(0.25), 0.5);
  audio::StreamPtr take = global.record_effect_in_bus->get_recording();
  ASSERT_TRUE(take);
  // The 44100 frames asked for round up to 173 blocks, or 44288 frames, about 1.004 seconds; the
  // tolerance covers this.
  EXPECT_NEAR(take->seconds(), 1.0, 0.05);
  std::vector<float> captured;
  // Reads the left channel over the same window as the Master measurement, so both are compared
  // with the same level.
  for (int64_t f = 4096; f < 4096 + 32768; ++f) captured.push_back(take->sample(0, f));
  EXPECT_NEAR(test::goertzel_db(captured, 440), test::to_db(0.25), 0.5);
  // After the stop the guitar is heard through Master again, and nothing more is captured.
  const Rendered after = play_and_render(mixer, Global::GUITAR_BUS, tone, 8192);
  EXPECT_NEAR(test::goertzel_db(std::span(after.left).subspan(2048, 4096), 440), test::to_db(0.25),
              0.5);
  // The 8192 frames just played would add about 0.19 seconds if the capture were still running.
  EXPECT_NEAR(global.record_effect_in_bus->get_recording()->seconds(), take->seconds(), 1e-9);
}

}  // namespace
}  // namespace tavrin::app
