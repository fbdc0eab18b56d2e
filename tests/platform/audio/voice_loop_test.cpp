// A looping player as a looper's user hears it: it restarts at the loop end's very frame in
// blocks of any size, the joint neither clicks nor drifts, and the loop holds, moves and ends
// as the main thread sets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/signal.h"

namespace tavrin::audio {
namespace {

using testing::render;
using testing::sine_stream;

constexpr double RIGHT_LEVEL = 0.25;

// Left: every frame's own index (in steps of 1/32768); right: a constant. From an output frame
// the left tells which frame of the stream sounds, and in a crossfade the two sides together
// tell how much of each of the two frames sounds.
StreamPtr index_stream(int frames) {
  std::vector<int16_t> samples(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    samples[2 * size_t(i)] = int16_t(i);
    samples[2 * size_t(i) + 1] = int16_t(std::lround(RIGHT_LEVEL * 32768));
  }
  return std::make_shared<const Stream>(samples, 2);
}
double index_of(float left) {
  return double(left) * 32768.0;
}

constexpr int LOOP_START = 2646;  // 0.06 s
constexpr int LOOP_END = 13230;   // 0.3 s
constexpr int LOOP_FRAMES = LOOP_END - LOOP_START;

TEST(VoiceLoop, ALoopingVoiceRestartsAtTheLoopEndsVeryFrameInBlocksOfAnySize) {
  const StreamPtr sound = index_stream(20000);
  const int crossfade = int(std::lround(LOOP_CROSSFADE_SECONDS * SAMPLE_RATE));
  struct Case {
    int chunk;      // frames per render call, as the device asks
    int from;       // where the play starts
    int prerender;  // frames rendered before the play, so the joints fall elsewhere in a block
  };
  const Case cases[] = {
      {256, 0, 0},   {735, 0, 0}, {1024, 0, 0}, {256, LOOP_START, 100}, {735, LOOP_START, 300},
      {1024, 7, 513}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chunk " << c.chunk << " from " << c.from);
    Mixer mixer;
    SamplePlayer player(mixer);
    player.set_stream(sound);
    ASSERT_TRUE(player.set_loop(double(LOOP_START) / SAMPLE_RATE, double(LOOP_END) / SAMPLE_RATE));
    render(mixer, c.prerender, c.chunk);
    player.play(double(c.from) / SAMPLE_RATE);
    const int first_joint = LOOP_END - c.from;
    const int total = first_joint + 3 * LOOP_FRAMES + 1000;
    auto out = render(mixer, total, c.chunk);
    int checked_joints = 0;
    for (int n = 0; n < total; ++n) {
      if (n < first_joint) {
        ASSERT_EQ(index_of(out.left[n]), c.from + n) << n;
        continue;
      }
      const int since = (n - first_joint) % LOOP_FRAMES;  // frames since the last joint
      const double now = LOOP_START + since;
      if (since >= crossfade) {
        // The start alone, sample for sample: the jump landed on the exact frame.
        ASSERT_EQ(index_of(out.left[n]), now) << n;
        ASSERT_EQ(out.right[n], float(RIGHT_LEVEL)) << n;
        continue;
      }
      // In the crossfade: the old sound goes on past the end under the start's.
      const double old = LOOP_END + since;
      const double sum = out.right[n] / RIGHT_LEVEL;  // share of old + share of new
      const double share_new = (index_of(out.left[n]) - sum * old) / (now - old);
      const double share_old = sum - share_new;
      if (since == 0) {
        ++checked_joints;
        EXPECT_GT(share_new, 0.0) << n;  // the start sounds from the joint's frame on
        EXPECT_LT(share_new, 0.05) << n;
        EXPECT_NEAR(index_of(out.left[n - 1]), LOOP_END - 1, 1e-3) << n;  // and not before
      }
      // Equal power: the two shares stay on the unit circle.
      EXPECT_NEAR(share_new * share_new + share_old * share_old, 1.0, 0.01) << n;
    }
    EXPECT_EQ(checked_joints, 4);
    // The position reported stays inside the loop.
    mixer.process_main_thread();
    EXPECT_GE(player.get_playback_position() * SAMPLE_RATE, LOOP_START);
    EXPECT_LT(player.get_playback_position() * SAMPLE_RATE, LOOP_END);
  }
}

TEST(VoiceLoop, AtAnotherPitchScaleTheLoopKeepsItsLengthInTheStream) {
  // Over many joints the loop neither gains nor loses: after N loop lengths played at the rate
  // the position is back where it was.
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(sine_stream(300.0, 0.3, 20000));
  player.set_pitch_scale(std::pow(2.0, 5.0 / 12.0));
  ASSERT_TRUE(player.set_loop(double(LOOP_START) / SAMPLE_RATE, double(LOOP_END) / SAMPLE_RATE));
  player.play(0.1);
  render(mixer, 1000, 735);
  mixer.process_main_thread();
  const double before = player.get_playback_position() * SAMPLE_RATE;
  const double loop_in_output = LOOP_FRAMES / std::pow(2.0, 5.0 / 12.0);
  // Whole output frames: a multiple of the loop's length in output frames that is nearly whole.
  int loops = 1;
  while (std::abs(loops * loop_in_output - std::round(loops * loop_in_output)) > 0.02) ++loops;
  render(mixer, int(std::round(loops * loop_in_output)), 735);
  mixer.process_main_thread();
  EXPECT_NEAR(player.get_playback_position() * SAMPLE_RATE, before, 0.05 * 1.4) << loops;
}

TEST(VoiceLoop, ASineLoopsJointDoesNotClickWhereverItsPhaseLands) {
  constexpr double HZ = 440.0, AMPLITUDE = 0.5;
  const StreamPtr sound = sine_stream(HZ, AMPLITUDE, 20000);
  const double sine_step = 2 * M_PI * HZ / SAMPLE_RATE * AMPLITUDE;
  // Ends at several phases against the start's, from nearly the same (where equal power adds up
  // to 3 dB for a few milliseconds) to nearly opposite.
  for (int end_shift : {0, 25, 40, 50, 75}) {
    SCOPED_TRACE(end_shift);
    Mixer mixer;
    SamplePlayer player(mixer);
    player.set_stream(sound);
    const int end = LOOP_END + end_shift;
    ASSERT_TRUE(player.set_loop(double(LOOP_START) / SAMPLE_RATE, double(end) / SAMPLE_RATE));
    player.play(double(end - 2000) / SAMPLE_RATE);
    auto out = render(mixer, 6000, 735);
    const auto near_joint = std::span<const float>(out.left).subspan(1500, 1500);
    EXPECT_LT(test::max_step(near_joint), 1.6 * sine_step);
    // The start's sine alone after the crossfade.
    EXPECT_NEAR(out.left[2500], sound->sample(0, LOOP_START + 500), 1e-6);

    // Stopped in the middle of a joint's crossfade, both sounds fade out without a click.
    player.play(double(end - 300) / SAMPLE_RATE);
    render(mixer, 380, 380);
    player.stop();
    out = render(mixer, 1024, 256);
    EXPECT_LT(test::max_step(out.left), 1.6 * sine_step);
    EXPECT_EQ(testing::first_sound(std::vector<float>(out.left.begin() + 300, out.left.end())), -1);
  }
}

TEST(VoiceLoop, TheLoopHoldsForLaterPlaysMovesWhilePlayingAndEndsWhenCleared) {
  Mixer mixer;
  SamplePlayer player(mixer);
  const StreamPtr sound = index_stream(20000);
  player.set_stream(sound);
  int finished = 0;
  player.on_finished = [&] { ++finished; };
  EXPECT_FALSE(player.set_loop(0.2, 0.1));
  EXPECT_FALSE(player.set_loop(-0.1, 0.1));
  EXPECT_FALSE(player.has_loop());
  ASSERT_TRUE(player.set_loop(0.06, 0.3));
  EXPECT_DOUBLE_EQ(player.get_loop_end(), 0.3);

  // Set before the play, it holds for it and for a restart.
  for (int play = 0; play < 2; ++play) {
    player.play(0.2);
    auto out = render(mixer, 8000, 735);
    EXPECT_EQ(index_of(out.left[7000]), LOOP_START + 7000 - (LOOP_END - 8820));
  }
  // Moved while playing to an end behind the position: the start sounds at once.
  render(mixer, 1000);
  ASSERT_TRUE(player.set_loop(0.06, 0.1));
  auto out = render(mixer, 1000);
  EXPECT_EQ(index_of(out.left[500]), LOOP_START + 500);
  // Cleared before it got there: the playing runs on past that end to the stream's end, which
  // finishes it.
  player.clear_loop();
  EXPECT_FALSE(player.has_loop());
  out = render(mixer, 20000);
  mixer.process_main_thread();
  EXPECT_EQ(index_of(out.left[1000]), LOOP_START + 1000 + 1000);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player.is_playing());

  // An end beyond the stream loops at the stream's end.
  ASSERT_TRUE(player.set_loop(0.06, 10.0));
  player.play(0.4);
  out = render(mixer, 20000 - 17640 + 300);
  mixer.process_main_thread();
  EXPECT_TRUE(player.is_playing());
  EXPECT_EQ(index_of(out.left[20000 - 17640 + 299]), LOOP_START + 299);
}

}  // namespace
}  // namespace tavrin::audio
