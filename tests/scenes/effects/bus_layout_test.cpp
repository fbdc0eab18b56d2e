// The app's five buses as they sound: where each bus goes, that the preset and guitar buses
// keep their own effects, that a string sample is coloured on its way into them, that a reset
// drops a ringing tail, that a recording starts whole, and that a loud strum through the
// guitar's chain stays under the ceiling in the written file.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/backends/offline_renderer.h"
#include "platform/audio/capture.h"
#include "platform/audio/dsp/filter_chain.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "platform/audio/stream.h"
#include "scenes/global/colour_buses.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/effect_hooks.h"
#include "scenes/global/global.h"
#include "scenes/global/tone_colours.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

struct QuietHooks : EffectHooks {
  void guitar_prepare_app_type(bool) override {}
  void grips_prepare_app_type() override {}
};

class BusLayout : public ::testing::Test {
 protected:
  BusLayout() : global(GlobalOptions{dir.path(), "0123456789abcdef0123456789abcdef"}) {
    setup_audio_buses(mixer);
    global.mixer = &mixer;
    global.effect_hooks = &hooks;
    global.take_record_tap();
  }

  // Renders in blocks of 256 with the main thread's turn in between; the left channel.
  std::vector<float> render(int frames) {
    std::vector<float> left, block(2 * 256);
    for (int done = 0; done < frames; done += 256) {
      mixer.render(block.data(), 256);
      mixer.process_main_thread();
      for (int i = 0; i < 256; ++i) left.push_back(block[2 * size_t(i)]);
    }
    left.resize(size_t(frames));
    return left;
  }

  test::TempDir dir;
  audio::Mixer mixer;
  QuietHooks hooks;
  Global global;
};

audio::StreamPtr stream_of(const std::vector<float>& mono) {
  std::vector<int16_t> pcm;
  for (float v : mono) {
    pcm.push_back(audio::float_to_pcm16(v));
    pcm.push_back(audio::float_to_pcm16(v));
  }
  return std::make_shared<const audio::Stream>(pcm, 2);
}

audio::StreamPtr level_stream(float level, int frames) {
  return stream_of(std::vector<float>(size_t(frames), level));
}

TEST_F(BusLayout, EveryBusIsHeardOnceOnMasterAndOnlyTheTwoPlayingBusesHoldTheChain) {
  // The five, then the colour buses.
  EXPECT_EQ(mixer.get_bus_count(), app_bus_count());
  EXPECT_GT(app_bus_count(), Global::LOOPER_BUS + 1);
  EXPECT_EQ(mixer.get_bus_name(Global::MASTER_BUS), "Master");
  EXPECT_EQ(mixer.get_bus_name(Global::RECORDING_BUS), "Recording");
  EXPECT_EQ(mixer.get_bus_effect_kind(Global::RECORDING_BUS, 0), "Capture");
  EXPECT_EQ(global.record_effect_in_bus, mixer.get_bus_capture(Global::RECORDING_BUS, 0));
  const struct {
    int bus;
    int chain_length;
  } cases[] = {
      {Global::MASTER_BUS, 0},  {Global::PRESET_BUS, 11}, {Global::RECORDING_BUS, 1},
      {Global::GUITAR_BUS, 11}, {Global::LOOPER_BUS, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("bus " + std::to_string(c.bus));
    if (c.bus != Global::MASTER_BUS) {
      EXPECT_EQ(mixer.get_bus_send(c.bus), "Master");
    }
    EXPECT_EQ(mixer.get_bus_effect_count(c.bus), c.chain_length);
    for (int pos = 0; pos < c.chain_length; ++pos) {
      EXPECT_FALSE(c.chain_length == 11 && mixer.is_bus_effect_enabled(c.bus, pos)) << pos;
    }
    audio::SamplePlayer player(mixer);
    player.set_stream(level_stream(0.25f, 4096));
    player.set_bus(c.bus);
    player.play();
    const std::vector<float> out = render(1024);
    EXPECT_NEAR(out[512], 0.25, 1e-4);  // once: not lost, not doubled
  }
}

// A string sample is coloured once on its way into the bus it was meant for, then takes that
// bus's chain like anything played there (here the preset's echo); a sound heard as it is, or a
// bus that carries no strings, goes straight in.
TEST_F(BusLayout, AStringSampleGetsItsSetsColourAndThenThePlayingBusesChain) {
  const struct {
    int bus;
    const char* sample;
    const char* set;
  } cases[] = {
      {Global::GUITAR_BUS, "sound/clean/1.wav", "clean"},
      {Global::GUITAR_BUS, "sound/clean_mute/6.wav", "clean_mute"},
      {Global::GUITAR_BUS, "sound/distortion/6.wav", "distortion"},
      {Global::GUITAR_BUS, "sound/nylon/2.wav", "nylon"},
      {Global::GUITAR_BUS, "sound/steel/3.wav", "steel"},
      {Global::PRESET_BUS, "sound/nylon/4.wav", "nylon"},
      {Global::PRESET_BUS, "sound/distortion_harm/5.wav", "distortion_harm"},
      {Global::GUITAR_BUS, "sound/nylon_harm/1.wav", "nylon_harm"},
      {Global::GUITAR_BUS, "sound/strum/test_strum.wav", "strum"},
      {Global::GUITAR_BUS, "sound/percussion/gong.wav", "percussion"},
      {Global::LOOPER_BUS, "sound/clean/1.wav", "clean"},
      {Global::MASTER_BUS, "sound/nylon/1.wav", "nylon"},
  };
  const std::vector<float> click = test::impulse(8192, 0, 0.25f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    const int into = coloured_bus(c.bus, c.sample);
    const bool coloured = tone_colour_index(c.set) >= 0 &&
                          (c.bus == Global::GUITAR_BUS || c.bus == Global::PRESET_BUS);
    if (coloured) {
      EXPECT_GT(into, Global::LOOPER_BUS);
      EXPECT_EQ(mixer.get_bus_send(into), mixer.get_bus_name(c.bus));
    } else {
      EXPECT_EQ(into, c.bus);
    }
    audio::FilterChain colour;
    colour.set(coloured ? tone_colour_for_set(c.set) : NO_COLOUR, 44100.0);
    std::vector<float> expected = click;
    colour.process(expected.data(), int(expected.size()));

    if (c.bus == Global::GUITAR_BUS || c.bus == Global::PRESET_BUS)
      reset_and_apply_preset(global, c.bus, "Metal");
    render(4096);
    audio::SamplePlayer player(mixer);
    player.set_stream(stream_of(click));
    player.set_bus(into);
    player.play();
    const std::vector<float> out = render(44100);
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(out[i], expected[i], 2e-5) << i;
    // Metal's first echo, 750 ms on (-11.4 dB, panned a little right), is the coloured click
    // again.
    if (c.bus == Global::GUITAR_BUS || c.bus == Global::PRESET_BUS) {
      EXPECT_GT(test::peak(std::span(out).subspan(44100 * 7 / 10)), 0.1 * test::peak(expected));
    }
    global.reset_audio_bus_effect(Global::GUITAR_BUS);
    global.reset_audio_bus_effect(Global::PRESET_BUS);
  }
}

TEST_F(BusLayout, ThePresetAndGuitarBusesKeepTheirOwnDelayLines) {
  // The guitar plays a click through "Metal"'s delay. With the same preset on the preset bus,
  // which plays nothing, the guitar's echoes must come out exactly as when that bus is plain.
  const auto click = stream_of(test::impulse(64, 0, 0.5f));
  const auto play_click = [&] {
    audio::SamplePlayer guitar(mixer);
    guitar.set_stream(click);
    guitar.set_bus(Global::GUITAR_BUS);
    guitar.play();
    return render(44100 * 11 / 10);
  };
  reset_and_apply_preset(global, Global::GUITAR_BUS, "Metal");
  global.reset_audio_bus_effect(Global::PRESET_BUS);
  render(4096);
  const std::vector<float> alone = play_click();
  ASSERT_GT(test::peak(std::span(alone).subspan(44100 * 7 / 10)), 0.05);  // the 750 ms tap

  reset_and_apply_preset(global, Global::GUITAR_BUS, "Metal");
  reset_and_apply_preset(global, Global::PRESET_BUS, "Metal");
  render(4096);
  EXPECT_EQ(play_click(), alone);
}

TEST_F(BusLayout, AResetDropsTheTailThatWasRinging) {
  reset_and_apply_preset(global, Global::GUITAR_BUS, "Metal");
  audio::SamplePlayer guitar(mixer);
  guitar.set_stream(stream_of(test::impulse(64, 0, 0.5f)));
  guitar.set_bus(Global::GUITAR_BUS);
  guitar.play();
  render(44100 / 10);  // the echoes are still on their way
  reset_and_apply_preset(global, Global::GUITAR_BUS, "Metal");
  const std::vector<float> after = render(44100 * 2);
  EXPECT_EQ(test::peak(after), 0.0);
}

TEST_F(BusLayout, ARecordingHoldsGuitarAndLooperFromItsFirstFrameWhileTheAudioRuns) {
  audio::SamplePlayer guitar(mixer), looper(mixer);
  guitar.set_stream(level_stream(0.25f, 44100 * 30));
  guitar.set_bus(Global::GUITAR_BUS);
  looper.set_stream(level_stream(0.125f, 44100 * 30));
  looper.set_bus(Global::LOOPER_BUS);
  guitar.play();
  looper.play();
  // The audio thread renders, in small blocks, the blocks it is allowed: enough to overlap each
  // change the main thread makes, never so many that it runs past the sounds.
  std::atomic<bool> running{true};
  std::atomic<int> allowed{0}, blocks{0}, off_level{0};
  std::thread audio([&] {
    std::vector<float> block(2 * 16);
    while (running.load()) {
      if (blocks.load() == allowed.load()) {
        std::this_thread::yield();
        continue;
      }
      mixer.render(block.data(), 16);
      blocks.fetch_add(1);
      for (float v : block)
        if (std::fabs(v - 0.375f) > 1e-4f) off_level.fetch_add(1);
    }
  });
  // Master hears both at once throughout, and each take starts with both.
  int incomplete = 0;
  for (int take = 0; take < 200; ++take) {
    allowed.fetch_add(200);
    global.start_recording();
    while (blocks.load() < allowed.load() ||
           global.record_effect_in_bus->get_recording_frames() < 32) {
      if (blocks.load() == allowed.load()) allowed.fetch_add(2);  // the take began late
      std::this_thread::yield();
    }
    audio::StreamPtr recorded = global.record_effect_in_bus->get_recording();
    for (int64_t i = 0; i < 32; ++i)
      if (recorded->sample(0, i) != 0.375f) ++incomplete;
    global.stop_recording();
    mixer.process_main_thread();
  }
  running.store(false);
  audio.join();
  EXPECT_EQ(incomplete, 0);
  EXPECT_EQ(off_level.load(), 0);
}

TEST_F(BusLayout, AStrumOfSixFullLevelStringsThroughTheCleanChainStaysUnderTheCeilingInTheFile) {
  // Six plucked tones at full scale, a sawtooth with a fast decay each, struck 12 ms apart on
  // the guitar bus with "Clean" (chorus and a +6 dB bass boost): far past full scale when summed.
  reset_and_apply_preset(global, Global::GUITAR_BUS, "Clean");
  const double notes[] = {82.41, 110.0, 146.83, 196.0, 246.94, 329.63};
  std::vector<std::unique_ptr<audio::SamplePlayer>> strings;
  for (double f : notes) {
    std::vector<float> pluck(44100);
    for (size_t i = 0; i < pluck.size(); ++i) {
      const double phase = std::fmod(f * double(i) / 44100.0, 1.0);
      pluck[i] = float((2.0 * phase - 1.0) * std::exp(-double(i) / 22050.0));
    }
    pluck[0] = 1.0f;
    strings.push_back(std::make_unique<audio::SamplePlayer>(mixer));
    strings.back()->set_stream(stream_of(pluck));
    strings.back()->set_bus(Global::GUITAR_BUS);
  }
  const std::filesystem::path file = dir.path() / "strum.wav";
  audio::OfflineRenderer renderer(mixer);
  std::string error;
  ASSERT_TRUE(renderer.record_output_to(file, &error)) << error;
  for (auto& s : strings) {
    s->play();
    renderer.render(529);
    mixer.process_main_thread();
  }
  for (int frame = 0; frame < 60; ++frame) {
    renderer.render(735);
    mixer.process_main_thread();
  }
  ASSERT_TRUE(renderer.finish(&error)) << error;
  auto wav = audio::read_wav(file, &error);
  ASSERT_TRUE(wav) << error;
  int peak = 0;
  for (int16_t s : wav->samples) peak = std::max(peak, std::abs(int(s)));
  // Never past -0.3 dBFS, even after rounding to 16 bits.
  EXPECT_LE(test::to_db(peak / 32768.0), -0.3);
  EXPECT_GT(test::to_db(peak / 32768.0), -1.0);  // held at the ceiling, not turned down
}

}  // namespace
}  // namespace tavrin::app
