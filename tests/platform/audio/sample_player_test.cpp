#include <gtest/gtest.h>

#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/signal.h"

namespace tavrin::audio {
namespace {

using testing::dc_stream;
using testing::first_sound;
using testing::render;
using testing::sine_stream;

TEST(SamplePlayer, AtPitchScaleOneItPlaysTheStreamExactly) {
  Mixer mixer;
  StreamPtr sound = sine_stream(997.0, 0.5, 3000);
  SamplePlayer player(mixer);
  player.set_stream(sound);
  player.play();
  auto out = render(mixer, 3000, 441);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(out.left[i], sound->sample(0, i)) << i;
    ASSERT_EQ(out.right[i], sound->sample(1, i)) << i;
  }
  // From a whole frame's position in seconds, too.
  player.play(1000.0 / SAMPLE_RATE);
  out = render(mixer, 100);
  EXPECT_EQ(out.left[0], sound->sample(0, 1000));
  EXPECT_EQ(out.left[99], sound->sample(0, 1099));
}

TEST(SamplePlayer, AMonoStreamSoundsOnBothSides) {
  Mixer mixer;
  StreamPtr sound = sine_stream(440.0, 0.5, 2000, 1);
  SamplePlayer player(mixer);
  player.set_stream(sound);
  player.play();
  auto out = render(mixer, 2000);
  EXPECT_EQ(out.left, out.right);
  EXPECT_EQ(out.left[123], sound->sample(0, 123));
}

TEST(SamplePlayer, StartedBetweenTwoBlocksItIsHeardInTheVeryNextBlock) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(dc_stream(0.25, 44100));
  render(mixer, 256 * 3);
  for (double scale : {1.0, 1.5, 0.5}) {
    SCOPED_TRACE(scale);
    player.set_pitch_scale(scale);
    player.play();
    auto out = render(mixer, 256);
    // The interpolator's kernel is centred on the first frame, so the step begins right away.
    EXPECT_LE(first_sound(out.left, 1e-3f), 16);
    EXPECT_NEAR(out.left[200], 0.25, 1e-3);
    player.stop();
    render(mixer, 256);
  }
}

TEST(SamplePlayer, AStartOffsetPlacesTheFirstFrameThatManyFramesIntoTheNextBlock) {
  struct Case {
    int offset;
    int chunk;  // frames per render call: the audio thread's blocks are no longer than this
    double scale;
  };
  // Offsets at both ends of a block, copied and interpolated, and offsets beyond a short block,
  // which carry over into the blocks after it, also past a whole block (a strum's later notes).
  const Case cases[] = {{0, 256, 1.0},   {1, 256, 1.0},    {117, 256, 1.0}, {255, 256, 1.0},
                        {37, 256, 1.5},  {200, 256, 0.7},  {200, 64, 1.0},  {255, 100, 1.3},
                        {700, 256, 1.0}, {1500, 1024, 1.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "offset " << c.offset << " chunk " << c.chunk << " scale " << c.scale);
    Mixer mixer;
    SamplePlayer player(mixer);
    StreamPtr sound = dc_stream(0.25, 44100);
    player.set_stream(sound);
    player.set_pitch_scale(c.scale);
    render(mixer, 3 * 256, c.chunk);  // between two blocks
    player.play(0.0, c.offset);
    auto out = render(mixer, 2048, c.chunk);
    EXPECT_EQ(first_sound(out.left, 0.0f), c.offset);
    EXPECT_EQ(first_sound(out.right, 0.0f), c.offset);
    if (c.scale == 1.0) {
      EXPECT_EQ(out.left[size_t(c.offset)], sound->sample(0, 0));
    }
    EXPECT_NEAR(out.left[size_t(c.offset) + 300], 0.25, 1e-3);
  }
}

// A start for a frame of the mixer's clock lands on it whatever blocks the device renders and
// however far ahead it was sent; one for a frame already rendered plays at once.
TEST(SamplePlayer, AStartAtAFrameOfTheMixersClockLandsOnThatFrameInBlocksOfAnySize) {
  struct Case {
    int chunk;     // frames per render call
    int ahead;     // frames from the clock when sent to the frame asked for
    int lands_at;  // frames after the clock when sent
  };
  const Case cases[] = {{64, 0, 0},      {64, 1000, 1000},   {256, 37, 37},  {256, 2047, 2047},
                        {735, 700, 700}, {1000, 3000, 3000}, {256, -500, 0}, {100, 5000, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chunk " << c.chunk << " ahead " << c.ahead);
    Mixer mixer;
    SamplePlayer player(mixer);
    player.set_stream(dc_stream(0.25, 44100));
    render(mixer, 3 * 256 + 11, c.chunk);
    const uint64_t now = mixer.get_rendered_frames();
    player.play_at_frame(0.0, uint64_t(int64_t(now) + c.ahead));
    auto out = render(mixer, 8192, c.chunk);
    EXPECT_EQ(first_sound(out.left, 0.0f), c.lands_at);
  }
}

TEST(SamplePlayer, NotesOfOneBatchKeepTheirOffsetsApartAndAStopBeforeTheStartSilencesOne) {
  Mixer mixer;
  std::vector<std::unique_ptr<SamplePlayer>> strings;
  for (int s = 0; s < 3; ++s) {
    strings.push_back(std::make_unique<SamplePlayer>(mixer));
    strings.back()->set_stream(dc_stream(0.1 * (s + 1), 44100));
  }
  render(mixer, 256);
  mixer.begin_batch();
  for (int s = 0; s < 3; ++s) strings[size_t(s)]->play(0.0, 40 * s + 10);  // a strum
  mixer.end_batch();
  auto out = render(mixer, 256);
  // Each string adds its own step where it starts.
  for (int s = 0; s < 3; ++s) {
    size_t at = size_t(40 * s + 10);
    SCOPED_TRACE(s);
    EXPECT_NEAR(out.left[at] - out.left[at - 1], 0.1 * (s + 1), 1e-4);
  }
  EXPECT_EQ(first_sound(out.left, 0.0f), 10);

  // Blocks of 64 frames: a note at offset 200 has not sounded when it is stopped after one.
  for (auto& string : strings) string->stop();
  render(mixer, 512);
  strings[0]->play(0.0, 200);
  out = render(mixer, 64, 64);
  strings[0]->stop();
  out = render(mixer, 1024, 64);
  EXPECT_EQ(first_sound(out.left, 0.0f), -1);
}

TEST(SamplePlayer, StoppingFadesOutWithinAFewMillisecondsInsteadOfClicking) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(dc_stream(0.5, 44100));
  for (int restart = 0; restart < 4; ++restart) {
    SCOPED_TRACE(restart);
    player.set_pitch_scale(restart < 2 ? 1.0 : 1.37);  // copied, then interpolated
    player.play();
    render(mixer, 512);
    if (restart % 2 == 0) {
      player.stop();
    } else {
      player.set_stream(dc_stream(0.5, 44100));  // rebinding stops as well
    }
    auto out = render(mixer, 512);
    EXPECT_LT(test::max_step(out.left), 0.5 / 64);  // a ramp, not a step to zero
    int last_sound = 0;
    for (int i = 0; i < 512; ++i)
      if (out.left[i] != 0.0f) last_sound = i;
    EXPECT_GT(last_sound, 32);
    EXPECT_LT(last_sound, int(0.005 * SAMPLE_RATE));
    EXPECT_EQ(first_sound(render(mixer, 256).left), -1);
  }
}

// A stop given a longer fade lets the sound die away as a damped one does: evenly in decibels,
// 60 dB over the fade, then silence, with no step anywhere; a short stop, of this play or of one
// started since, cuts what is still dying away short; and a player that played to its end has
// nothing left to fade.
TEST(SamplePlayer, ALongFadeDiesAwayEvenlyInDecibelsAndAShortStopCutsItShort) {
  auto from = [](const std::vector<float>& x, size_t at) {
    return std::vector<float>(x.begin() + long(at), x.end());
  };
  constexpr double FADE_S = 0.06;
  const int fade = int(std::lround(FADE_S * SAMPLE_RATE));
  for (double scale : {1.0, 1.37}) {
    SCOPED_TRACE(scale);
    Mixer mixer;
    SamplePlayer player(mixer);
    player.set_stream(dc_stream(0.5, 44100));
    player.set_pitch_scale(scale);
    player.play();
    render(mixer, 700);
    const float held = render(mixer, 1).left[0];
    player.stop(FADE_S);
    EXPECT_FALSE(player.is_playing());
    auto out = render(mixer, fade + 512, 100);  // blocks that do not divide the fade
    EXPECT_LT(test::max_step(out.left), 0.5f * 8.0f / float(fade));
    for (double part : {0.2, 0.4, 0.6}) {
      SCOPED_TRACE(part);
      const float level = out.left[size_t(part * fade)] / held;
      EXPECT_NEAR(20 * std::log10(level), -60.0 * part, 1.5);
    }
    EXPECT_NE(out.left[size_t(fade) - 20], 0.0f);
    EXPECT_EQ(first_sound(from(out.left, size_t(fade) + 1)), -1);

    // A short stop while a long fade still sounds ends it within the short fade.
    player.play();
    render(mixer, 700);
    player.stop(0.5);
    render(mixer, 1000);
    EXPECT_GT(std::abs(render(mixer, 1).left[0]), 0.1f);
    player.stop();
    out = render(mixer, 512);
    EXPECT_LT(test::max_step(out.left), 0.5f / 64);
    EXPECT_EQ(first_sound(from(out.left, 140)), -1);

    // So does a short stop of a play started since, the old sound dying under it.
    player.play();
    render(mixer, 700);
    player.stop(0.5);
    render(mixer, 300);
    player.play();
    render(mixer, 300);
    EXPECT_GT(render(mixer, 1).left[0], held * 1.2f);  // both are heard
    player.stop();
    EXPECT_EQ(first_sound(from(render(mixer, 512).left, 140)), -1);
  }
}

TEST(SamplePlayer, ARestartLetsTheOldSoundDieAwayUnderTheNewOneFromWhereTheNewOneStarts) {
  // A rising ramp: restarting jumps from a high value back to zero.
  std::vector<int16_t> ramp(2 * 20000);
  for (int i = 0; i < 20000; ++i) ramp[2 * i] = ramp[2 * i + 1] = int16_t(i);
  StreamPtr sound = std::make_shared<const Stream>(ramp, 2);
  for (int offset : {0, 100}) {
    SCOPED_TRACE(offset);
    Mixer mixer;
    SamplePlayer player(mixer);
    player.set_stream(sound);
    player.play();
    render(mixer, 10000);
    player.play(0.0, offset);
    auto out = render(mixer, 512);
    // Until the new start the old sound plays on untouched.
    for (int i = 0; i < offset; ++i) ASSERT_EQ(out.left[size_t(i)], float(10000 + i) / 32768) << i;
    EXPECT_LT(test::max_step(out.left), 0.01);
    // Only the new start once the fade is over.
    EXPECT_NEAR(out.left[size_t(offset) + 300], 300.0 / 32768, 1e-6);
  }
}

TEST(SamplePlayer, PositionPauseStopAndFinishedEventFollowThePlayback) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(dc_stream(0.25, 44100));  // one second
  int finished = 0;
  player.on_finished = [&] { ++finished; };

  player.play(0.25);
  EXPECT_TRUE(player.is_playing());
  EXPECT_DOUBLE_EQ(player.get_playback_position(), 0.25);  // before the audio thread started it
  render(mixer, 4410);
  mixer.process_main_thread();
  EXPECT_NEAR(player.get_playback_position(), 0.35, 1e-9);

  player.set_paused(true);
  auto out = render(mixer, 4410);
  EXPECT_EQ(first_sound(out.left), -1);
  EXPECT_TRUE(player.is_playing());
  EXPECT_NEAR(player.get_playback_position(), 0.35, 1e-9);
  player.set_paused(false);
  render(mixer, 4410);
  EXPECT_NEAR(player.get_playback_position(), 0.45, 1e-9);

  player.stop();
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(player.get_playback_position(), 0.0);
  render(mixer, 44100);
  mixer.process_main_thread();
  EXPECT_EQ(finished, 0);  // a stop is not an end

  player.play(0.9);
  render(mixer, 4410 - 1);
  mixer.process_main_thread();
  EXPECT_TRUE(player.is_playing());
  EXPECT_EQ(finished, 0);
  render(mixer, 1);
  mixer.process_main_thread();
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(finished, 1);
  mixer.process_main_thread();
  EXPECT_EQ(finished, 1);
}

TEST(SamplePlayer, PlayingAgainFromTheFinishedEventRestarts) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(dc_stream(0.25, 1000));
  int finished = 0;
  player.on_finished = [&] {
    if (++finished == 1) player.play();
  };
  player.play();
  render(mixer, 1500);
  mixer.process_main_thread();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(player.is_playing());
  render(mixer, 1500);
  mixer.process_main_thread();
  EXPECT_EQ(finished, 2);
}

TEST(SamplePlayer, PitchScaleTwoPlaysAnOctaveUpAndBendsWhilePlaying) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(sine_stream(220.0, 0.5, 44100 * 2));
  player.play();
  auto out = render(mixer, 8192);
  EXPECT_NEAR(testing::zero_crossing_frequency(out.left, 100, 8192), 220.0, 0.05);
  player.set_pitch_scale(2.0);
  out = render(mixer, 8192);
  EXPECT_NEAR(testing::zero_crossing_frequency(out.left, 100, 8192), 440.0, 0.1);
  player.set_pitch_scale(std::pow(2.0, 7.0 / 12.0));
  out = render(mixer, 8192);
  EXPECT_NEAR(testing::zero_crossing_frequency(out.left, 100, 8192),
              220.0 * std::pow(2.0, 7.0 / 12.0), 0.1);
  // Position advances at the played rate: 8192 + 2 * 8192 + 1.498 * 8192 frames of the stream.
  EXPECT_NEAR(player.get_playback_position() * SAMPLE_RATE,
              8192 * (3.0 + std::pow(2.0, 7.0 / 12.0)), 1e-6);
}

TEST(SamplePlayer, RebindingWhilePlayingStopsAndDestroyingStopsToo) {
  Mixer mixer;
  auto player = std::make_unique<SamplePlayer>(mixer);
  StreamPtr a = dc_stream(0.25, 44100);
  player->set_stream(a);
  player->play();
  render(mixer, 256);
  player->set_stream(a);
  EXPECT_TRUE(player->is_playing());
  player->set_stream(dc_stream(0.5, 44100));
  EXPECT_FALSE(player->is_playing());
  render(mixer, 256);  // the fade-out
  EXPECT_EQ(first_sound(render(mixer, 256).left), -1);
  player->play();
  EXPECT_NEAR(render(mixer, 256).left[10], 0.5, 1e-4);
  player.reset();
  render(mixer, 256);
  EXPECT_EQ(first_sound(render(mixer, 256).left), -1);
}

TEST(SamplePlayer, StreamsAreFreedOnTheMainThreadOnceTheAudioLetsGo) {
  Mixer mixer;
  SamplePlayer player(mixer);
  StreamPtr first = dc_stream(0.25, 44100);
  std::weak_ptr<const Stream> watch = first;
  player.set_stream(first);
  player.play();
  render(mixer, 256);
  first.reset();
  player.set_stream(dc_stream(0.5, 44100));
  player.play();
  mixer.process_main_thread();
  EXPECT_FALSE(watch.expired());  // the audio thread has not applied the new play yet
  render(mixer, 256);
  EXPECT_FALSE(watch.expired());  // the audio thread never frees it
  mixer.process_main_thread();
  EXPECT_TRUE(watch.expired());
}

TEST(SamplePlayer, TheTraceTellsStartsAndStops) {
  Mixer mixer;
  std::vector<std::string> lines;
  mixer.set_trace([&](const std::string& line) { lines.push_back(line); });
  mixer.set_bus_count(4);
  SamplePlayer player(mixer);
  player.set_stream(
      std::make_shared<const Stream>(std::vector<int16_t>(200, 1), 2, "sound/clean/2.wav"));
  player.set_bus(3);
  player.set_pitch_scale(1.5);
  player.play();
  player.stop();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "sample start sound/clean/2.wav pitch 1.5 bus 3");
  EXPECT_EQ(lines[1], "sample stop sound/clean/2.wav bus 3");
}

}  // namespace
}  // namespace tavrin::audio
