/*
 * Renders a Mixer block by block and checks bus routing, effect switching, captures and the
 * limiter on "Master". A SamplePlayer feeds a bus, the bus applies its effects and volume, and its
 * send leads to another bus or to "Master", whose output render returns. Changes made between
 * renders are heard from the next block on, or together when a batch ends. A running capture also
 * needs process_main_thread between renders, which hands it memory ahead of the audio thread. Many
 * sources are constant levels, so a gain can be read from a single sample.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/audio/capture.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::audio {
namespace {

using testing::dc_stream;
using testing::first_sound;
using testing::render;
using testing::sine_stream;
using testing::TestEcho;
using testing::TestGain;

// The app's layout: 0 "Master", 1 preset, 2 "Recording" with the tap first, 3 guitar, 4 looper.
struct AppBuses {
  // Has to outlive tap, which is a plain pointer got from this mixer and is not freed here.
  Mixer mixer;
  Capture* tap = nullptr;
  // The sends stay at their default, "Master", so nothing reaches the tap until a test routes a
  // bus to "Recording".
  AppBuses() {
    mixer.set_bus_count(5);
    mixer.set_bus_name(1, "Preset");
    mixer.set_bus_name(2, "Recording");
    mixer.set_bus_name(3, "Guitar");
    mixer.set_bus_name(4, "Looper");
    tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
  }
};

TEST(MixerBuses, NamesSendsAndIndicesReadBack) {
  Mixer mixer;
  EXPECT_EQ(mixer.get_bus_count(), 1);
  EXPECT_EQ(mixer.get_bus_name(0), "Master");
  mixer.set_bus_count(3);
  mixer.set_bus_name(2, "Recording");
  EXPECT_EQ(mixer.get_bus_index("Recording"), 2);
  // An unknown name gives -1, which is not a bus index.
  EXPECT_EQ(mixer.get_bus_index("Nowhere"), -1);
  EXPECT_EQ(mixer.get_bus_send(1), "Master");
  mixer.set_bus_send(1, "Recording");
  EXPECT_EQ(mixer.get_bus_send(1), "Recording");
}

TEST(MixerBuses, ABusRoutedToRecordingReachesTheCaptureAndRoutedBackItDoesNot) {
  AppBuses app;
  Mixer& mixer = app.mixer;
  SamplePlayer guitar(mixer);
  // Four seconds, far more than the 9332 frames rendered below, so silence in the take can only
  // come from the routing.
  guitar.set_stream(dc_stream(0.25, 44100 * 4));
  guitar.set_bus(3);
  guitar.play();
  render(mixer, 512);

  // The new route and the start of the capture land on the same block. Applied apart, the take
  // could begin with frames from before the guitar was routed to it.
  mixer.begin_batch();
  mixer.set_bus_send(3, "Recording");
  app.tap->set_recording_active(true);
  mixer.end_batch();
  auto out = render(mixer, 4410);
  mixer.process_main_thread();
  EXPECT_NEAR(out.left[0], 0.25, 1e-4);  // still heard: "Recording" goes on to "Master"
  EXPECT_EQ(app.tap->get_recording_frames(), 4410u);

  mixer.begin_batch();
  mixer.set_bus_send(3, "Master");
  mixer.end_batch();
  out = render(mixer, 4410);
  mixer.process_main_thread();
  EXPECT_NEAR(out.left[0], 0.25, 1e-4);
  // The capture still runs, but hears silence now.
  app.tap->set_recording_active(false);
  StreamPtr take = app.tap->get_recording();
  // Two renders of 4410 frames: the capture counts time, not sound, so the silent half belongs to
  // the take.
  ASSERT_EQ(take->frames(), 8820);
  // Frame 4409 is the last before the route changed and 4410 the first after it. The sound stops
  // exactly there, with no fade and nothing left over.
  EXPECT_NEAR(take->sample(0, 4409), 0.25, 1e-4);
  EXPECT_EQ(take->sample(0, 4410), 0.0f);
}

TEST(MixerBuses, SendersAreMixedBeforeTheirTargetsAndLoopsGoToMaster) {
  Mixer mixer;
  mixer.set_bus_count(4);
  mixer.set_bus_name(1, "A");
  mixer.set_bus_name(2, "B");
  mixer.set_bus_name(3, "C");
  // 1 -> 2 -> 3 -> Master, each bus halving: the sound on bus 1 arrives at an eighth.
  for (int b = 1; b <= 3; ++b) {
    // An effect is off when added, so it has to be enabled as well as given its gain.
    int pos = mixer.add_bus_effect(b, std::make_unique<TestGain>(), "half");
    mixer.set_bus_effect_param(b, pos, "gain", 0.5);
    mixer.set_bus_effect_enabled(b, pos, true);
  }
  mixer.set_bus_send(1, "B");
  mixer.set_bus_send(2, "C");
  SamplePlayer player(mixer);
  player.set_stream(dc_stream(0.5, 44100));
  player.set_bus(1);
  player.play();
  EXPECT_NEAR(render(mixer, 256).left[100], 0.5 / 8, 1e-4);
  // A send back to bus 1 would loop: bus 3 goes to "Master" instead, and so does a bad name.
  mixer.set_bus_send(3, "A");
  EXPECT_NEAR(render(mixer, 256).left[100], 0.5 / 8, 1e-4);
  mixer.set_bus_send(2, "No such bus");
  // Bus 2 now goes straight to "Master" and bus 3 no longer takes part, so two halvings remain:
  // 0.5 / 4 = 0.125.
  EXPECT_NEAR(render(mixer, 256).left[100], 0.5 / 4, 1e-4);
  // Bus volume, smoothed over one block.
  mixer.set_bus_volume_db(1, -6.0);
  auto out = render(mixer, 512);
  // -6 dB is a factor of 0.501, so 0.125 falls to about 0.0626. Frame 300 lies in the second
  // block, after the glide has ended.
  EXPECT_NEAR(out.left[300], 0.5 / 4 * std::pow(10.0, -6.0 / 20.0), 1e-4);
  // Spread over 256 frames the drop is about 0.00024 per frame; made at once it would be a step of
  // 0.062, heard as a click.
  EXPECT_LT(test::max_step(out.left), 0.001);
}

TEST(MixerEffects, AnEffectThatIsOffPassesItsInputBitForBit) {
  Mixer mixer;
  mixer.set_bus_count(2);
  StreamPtr sound = sine_stream(1234.5, 0.4, 20000);
  SamplePlayer player(mixer);
  player.set_stream(sound);
  player.set_bus(1);
  player.set_pitch_scale(1.1);
  player.play();
  auto dry = render(mixer, 4096);

  Mixer with_effects;
  with_effects.set_bus_count(2);
  int echo = with_effects.add_bus_effect(1, std::make_unique<TestEcho>(), "echo");
  int gain = with_effects.add_bus_effect(1, std::make_unique<TestGain>(), "gain");
  // A gain of 3 on an effect that is off: if it leaked into the sound, the comparison with the dry
  // render would fail at once.
  with_effects.set_bus_effect_param(1, gain, "gain", 3.0);
  EXPECT_FALSE(with_effects.is_bus_effect_enabled(1, echo));
  SamplePlayer same(with_effects);
  same.set_stream(sound);
  same.set_bus(1);
  same.set_pitch_scale(1.1);
  same.play();
  auto wet = render(with_effects, 4096);
  EXPECT_EQ(wet.left, dry.left);
  EXPECT_EQ(wet.right, dry.right);
}

TEST(MixerEffects, SwitchingOnResetsSoNoStaleTailPlays) {
  Mixer mixer;
  mixer.set_bus_count(2);
  auto echo_owned = std::make_unique<TestEcho>();
  int echo = mixer.add_bus_effect(1, std::move(echo_owned), "echo");
  mixer.set_bus_effect_enabled(1, echo, true);
  SamplePlayer player(mixer);
  // The sound ends after 2000 of the 4000 frames rendered next, so anything heard later can only
  // come out of the echo line.
  player.set_stream(dc_stream(0.25, 2000));
  player.set_bus(1);
  player.play();
  render(mixer, 4000);  // the echo line is full of sound now
  mixer.set_bus_effect_enabled(1, echo, false);
  // This block lets the switch-off reach the audio side before the effect is switched on again.
  render(mixer, 256);
  mixer.set_bus_effect_enabled(1, echo, true);
  auto out = render(mixer, 44100 / 2);
  // -1 means that no frame held any sound.
  EXPECT_EQ(first_sound(out.left), -1);
}

TEST(MixerEffects, ParametersAreFoundByNameClampedAndMirrored) {
  Mixer mixer;
  int pos = mixer.add_bus_effect(0, std::make_unique<TestGain>(), "Amplify");
  EXPECT_EQ(mixer.get_bus_effect_count(0), 1);
  EXPECT_EQ(mixer.get_bus_effect_name(0, pos), "Amplify");
  EXPECT_EQ(mixer.get_bus_effect_kind(0, pos), "TestGain");
  EXPECT_EQ(mixer.get_bus_effect_param(0, pos, "gain"), 1.0);
  // A finite value out of range is accepted and limited, and reading back gives the value in use:
  // 99 becomes 4.
  EXPECT_TRUE(mixer.set_bus_effect_param(0, pos, "gain", 99.0));
  EXPECT_EQ(mixer.get_bus_effect_param(0, pos, "gain"), 4.0);
  // NaN and infinity are refused, not clamped, as are an unknown name and an empty position. The
  // gain stays at 4, which is read back after the refusals.
  EXPECT_FALSE(mixer.set_bus_effect_param(0, pos, "gain", std::nan("")));
  EXPECT_FALSE(mixer.set_bus_effect_param(0, pos, "gain", INFINITY));
  EXPECT_FALSE(mixer.set_bus_effect_param(0, pos, "volume", 1.0));
  EXPECT_FALSE(mixer.set_bus_effect_param(0, 5, "gain", 1.0));
  EXPECT_EQ(mixer.get_bus_effect_param(0, pos, "gain"), 4.0);
  mixer.clear_bus_effects(0);
  EXPECT_EQ(mixer.get_bus_effect_count(0), 0);
  // With the effect gone there is no value to return, so reading gives NaN where setting would
  // return false.
  EXPECT_TRUE(std::isnan(mixer.get_bus_effect_param(0, pos, "gain")));
}

TEST(MixerEffects, ABatchOfChangesLandsInOneBlock) {
  Mixer mixer;
  int a = mixer.add_bus_effect(0, std::make_unique<TestGain>(), "a");
  int b = mixer.add_bus_effect(0, std::make_unique<TestGain>(), "b");
  SamplePlayer player(mixer);
  player.set_stream(dc_stream(0.25, 44100 * 10));
  player.play();
  render(mixer, 256);

  mixer.begin_batch();
  mixer.set_bus_effect_enabled(0, a, true);
  mixer.set_bus_effect_param(0, a, "gain", 0.5);
  // The first effect is already enabled and halved in the open batch, yet the block still plays at
  // the full 0.25.
  EXPECT_NEAR(render(mixer, 256).left[0], 0.25, 1e-4);  // nothing has arrived yet
  mixer.set_bus_effect_enabled(0, b, true);
  mixer.set_bus_effect_param(0, b, "gain", 0.5);
  mixer.end_batch();
  // Both effects arrive together: 0.25 * 0.5 * 0.5 = 0.0625. With only one of them it would be
  // 0.125.
  EXPECT_NEAR(render(mixer, 256).left[0], 0.0625, 1e-4);

  // With the audio running on its own thread, a batch of a gain and its inverse never shows
  // half-applied: every block reads the input level exactly. The pair starts cancelled, so a
  // thread that renders before the first batch arrives hears the input too.
  {
    // The batch ends with its scope, so the braces decide when the two gains are sent.
    Mixer::Batch batch(mixer);
    mixer.set_bus_effect_param(0, a, "gain", 1.0);
    mixer.set_bus_effect_param(0, b, "gain", 1.0);
  }
  EXPECT_NEAR(render(mixer, 256).left[0], 0.25, 1e-4);
  std::atomic<bool> running{true};
  // The audio thread only counts wrong samples; the verdict is given on the main thread after the
  // join.
  std::atomic<int> wrong{0};
  std::thread audio([&] {
    std::vector<float> buffer(512);
    // 1500 blocks are 384000 frames. With the few blocks rendered before, that stays below the
    // 441000 of the sound, whose end would otherwise be counted as wrong.
    for (int block = 0; running.load() && block < 1500; ++block) {  // within the 10 s sound
      mixer.render(buffer.data(), 256);
      for (float v : buffer)
        if (std::fabs(v - 0.25f) > 1e-4f) wrong.fetch_add(1);
    }
  });
  for (int i = 0; i < 20000; ++i) {
    // Gains run from 1.0 to 2.8 and their inverses down to 0.36, below the upper limit of 4 that
    // would spoil the product. A half-applied pair shows clearly: going from 1.0 to 1.3 on one
    // side only gives 0.325 in place of 0.25.
    double g = 1.0 + (i % 7) * 0.3;
    {
      Mixer::Batch batch(mixer);
      mixer.set_bus_effect_param(0, a, "gain", g);
      mixer.set_bus_effect_param(0, b, "gain", 1.0 / g);
    }
    if (i % 64 == 0) mixer.process_main_thread();
  }
  running.store(false);
  audio.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(MixerCapture, HoldsEverythingPlayedBetweenStartAndStopAndWritesAValidWav) {
  AppBuses app;
  Mixer& mixer = app.mixer;
  mixer.set_bus_send(3, "Recording");
  StreamPtr sound = sine_stream(441.0, 0.5, 44100 * 3);
  SamplePlayer guitar(mixer);
  guitar.set_stream(sound);
  guitar.set_bus(3);
  // Rendered before the capture starts, so these 1000 frames must not be in the take.
  render(mixer, 1000);
  // The capture and the guitar both start before the next render, so frame 0 of the take is frame
  // 0 of the sound and the two can be compared index by index.
  app.tap->set_recording_active(true);
  guitar.play();
  // Three seconds at the headless frame size, with the main thread's frame in between: many
  // chunks, all handed over ahead of the writer.
  for (int frame = 0; frame < 180; ++frame) {
    render(mixer, 735);
    mixer.process_main_thread();
  }
  app.tap->set_recording_active(false);
  // Comes after the stop and must not lengthen the take: 180 * 735 = 132300 frames are exactly 3
  // seconds.
  render(mixer, 735);
  EXPECT_FALSE(app.tap->is_recording_active());
  EXPECT_FALSE(app.tap->reached_limit());
  EXPECT_DOUBLE_EQ(app.tap->get_recording_seconds(), 3.0);
  StreamPtr take = app.tap->get_recording();
  ASSERT_EQ(take->frames(), 44100 * 3);
  // The tone repeats every 100 frames. A step of 997 moves the phase by 97, which shares no factor
  // with 100, so the samples checked go through every phase of the wave.
  for (int64_t i = 0; i < take->frames(); i += 997)
    ASSERT_EQ(take->sample(0, i), sound->sample(0, i)) << i;

  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(app.tap->save_to_wav(dir.path() / "take.wav", &error)) << error;
  auto wav = read_wav(dir.path() / "take.wav", &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->sample_rate, 44100);
  ASSERT_EQ(wav->frames(), size_t(44100 * 3));
  // The file is interleaved stereo, so the left side of frame 12345 is at twice that index.
  EXPECT_EQ(pcm16_to_float(wav->samples[2 * 12345]), sound->sample(0, 12345));

  // The take plays back through a player.
  SamplePlayer preview(mixer);
  guitar.stop();
  preview.set_stream(take);
  preview.play(0.2);
  auto out = render(mixer, 100);
  // Playing from 0.2 s starts at frame 8820, and the first frame out is that very one, with no
  // fade-in.
  EXPECT_EQ(out.left[0], sound->sample(0, 8820));

  // A new start drops the last take.
  app.tap->set_recording_active(true);
  render(mixer, 300);
  mixer.process_main_thread();
  EXPECT_TRUE(app.tap->is_recording_active());
  EXPECT_EQ(app.tap->get_recording_frames(), 300u);
}

// The main thread stalls (a loaded machine) for longer than the memory it handed ahead covers:
// the sound of that stretch is lost, but the take keeps its length, the stretch silent, and
// every frame before and after is the one played. Stalls of several lengths, one after another.
TEST(MixerCapture, AMainThreadStallLongerThanTheChunksAheadLeavesSilenceAndKeepsTheLength) {
  AppBuses app;
  Mixer& mixer = app.mixer;
  mixer.set_bus_send(3, "Recording");
  StreamPtr sound = dc_stream(0.25, 44100 * 60);
  SamplePlayer guitar(mixer);
  guitar.set_stream(sound);
  guitar.set_bus(3);
  guitar.play();
  app.tap->set_recording_active(true);
  uint64_t rendered = 0;
  // One turn of the app's loop: a 60th of a second of sound, then the main thread pass that hands
  // over new chunks. rendered counts what the take should hold.
  auto frames_of_app = [&](int n) {
    for (int f = 0; f < n; ++f) {
      render(mixer, 735);
      rendered += 735;
      mixer.process_main_thread();
    }
  };
  frames_of_app(60);
  const uint64_t ahead = uint64_t(Capture::CHUNKS_AHEAD) * Capture::CHUNK_FRAMES;
  for (double stall_chunks : {1.5, 3.0, 0.5}) {
    SCOPED_TRACE(stall_chunks);
    const uint64_t before = rendered;
    // Long enough to use up the memory handed ahead and then run on for stall_chunks more.
    // Rounding down to whole blocks keeps the overrun from exceeding that number.
    const int blocks = int((ahead + stall_chunks * Capture::CHUNK_FRAMES) / 735);
    for (int b = 0; b < blocks; ++b) {
      render(mixer, 735);  // the audio thread goes on; the main thread hands nothing
      rendered += 735;
    }
    // Two seconds of normal running, so the capture has its chunks again before the next stall
    // begins.
    frames_of_app(120);
    // Lost frames count towards the length too, so what follows a stall keeps its place in time.
    EXPECT_EQ(app.tap->get_recording_frames(), rendered);
    EXPECT_GT(rendered - before, ahead);
  }
  app.tap->set_recording_active(false);
  render(mixer, 735);
  EXPECT_EQ(app.tap->get_recording_frames(), rendered);
  StreamPtr take = app.tap->get_recording();
  ASSERT_EQ(uint64_t(take->frames()), rendered);
  // What the first second held is the sound; silence takes the place of what was lost, and the
  // sound comes back after each stall.
  EXPECT_FLOAT_EQ(take->sample(0, 44099), sound->sample(0, 0));
  // The source is a constant 0.25 and never zero by itself, so each zero is a frame lost in a
  // stall.
  int64_t silent = 0;
  for (int64_t i = 0; i < take->frames(); ++i) silent += take->sample(0, i) == 0.0f;
  EXPECT_GT(silent, 0);
  // The stalls overrun the memory ahead by at most 1.5 + 3 + 0.5 = 5 chunks, so more silence than
  // that would mean frames were lost that there was room for.
  EXPECT_LT(silent, int64_t(5 * Capture::CHUNK_FRAMES));
  EXPECT_FLOAT_EQ(take->sample(0, take->frames() - 1), sound->sample(0, 0));
}

TEST(MixerCapture, AtItsLimitTheCaptureStopsCleanlyAndSaysSo) {
  AppBuses app;
  Mixer& mixer = app.mixer;
  mixer.set_bus_send(3, "Recording");
  SamplePlayer guitar(mixer);
  guitar.set_stream(dc_stream(0.25, 44100 * 10));
  guitar.set_bus(3);
  guitar.play();
  // More than two chunks, so the take has to be joined from several, and the last one need not be
  // filled to its end.
  const uint64_t limit = Capture::CHUNK_FRAMES * 2 + 1234;
  app.tap->set_frame_limit(limit);
  app.tap->set_recording_active(true);
  // Gives up after three seconds of sound, so a limit that is never reached fails the next check
  // and does not loop for ever.
  for (int frame = 0; frame < 180 && !app.tap->reached_limit(); ++frame) {
    render(mixer, 735);
    mixer.process_main_thread();
  }
  EXPECT_TRUE(app.tap->reached_limit());
  EXPECT_FALSE(app.tap->is_recording_active());
  EXPECT_EQ(app.tap->get_recording_frames(), limit);
  // 2940 more frames after the limit: the count has to stay where it is.
  render(mixer, 735 * 4);
  mixer.process_main_thread();
  EXPECT_EQ(app.tap->get_recording_frames(), limit);
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(app.tap->save_to_wav(dir.path() / "long.wav", &error)) << error;
  auto wav = read_wav(dir.path() / "long.wav", &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->frames(), limit);
  // 0.25 * 32767 = 8191.75 rounds to 8192. The last frame of the file holds the sound, not silence
  // padded up to the limit.
  EXPECT_EQ(wav->samples.back(), int16_t(std::lround(0.25 * 32767)));
  // Stopping afterwards changes nothing; starting again clears the flag.
  app.tap->set_recording_active(false);
  EXPECT_TRUE(app.tap->reached_limit());
  app.tap->set_recording_active(true);
  EXPECT_FALSE(app.tap->reached_limit());
}

TEST(MasterLimiter, AStrumOfSixFullLevelStringsStaysBelowTheCeiling) {
  Mixer mixer;
  std::vector<std::unique_ptr<SamplePlayer>> strings;
  const double notes[] = {82.41, 110.0, 146.83, 196.0, 246.94, 329.63};
  // Six strings at full scale can add up to 6.0, about 15.6 dB over, so the limiter has real work
  // to do.
  for (int s = 0; s < 6; ++s) {
    strings.push_back(std::make_unique<SamplePlayer>(mixer));
    strings.back()->set_stream(sine_stream(notes[s], 1.0, 44100));
  }
  std::vector<float> out;
  for (int s = 0; s < 6; ++s) {  // 10 ms apart, like a strum
    strings[s]->play();
    auto block = render(mixer, 441);
    out.insert(out.end(), block.left.begin(), block.left.end());
  }
  auto rest = render(mixer, 44100 / 2);
  out.insert(out.end(), rest.left.begin(), rest.left.end());
  // The ceiling is -0.3 dBFS; the small slack is for rounding in the conversion to decibels.
  EXPECT_LE(test::peak_dbfs(out), -0.3 + 1e-4);
  EXPECT_GT(test::peak_dbfs(out), -1.0);  // limited, not muted
}

TEST(MasterLimiter, ASignalAtMinusSixDbfsPassesUnchanged) {
  Mixer mixer;
  StreamPtr sound = sine_stream(1000.0, std::pow(10.0, -6.0 / 20.0), 44100);
  SamplePlayer player(mixer);
  player.set_stream(sound);
  player.play();
  auto out = render(mixer, 44100, 735);
  // Equal at the same index, so the limiter neither changes the level nor delays the sound below
  // its knee.
  for (int i = 0; i < 44100; ++i) ASSERT_EQ(out.left[i], sound->sample(0, i)) << i;
}

TEST(MasterLimiter, AfterALoudPeakItReturnsToUnityGain) {
  Mixer mixer;
  SamplePlayer loud(mixer), soft(mixer);
  loud.set_stream(dc_stream(1.0, 2000));
  StreamPtr quiet = sine_stream(500.0, 0.3, 44100);
  soft.set_stream(quiet);
  loud.play();
  // Exactly the length of the loud sound, so the soft one starts with nothing under it and only
  // the limiter's recovery can alter it.
  render(mixer, 2000);
  soft.play();
  auto out = render(mixer, 44100);
  // The first half second is left for the gain to recover. After that it must be exactly one, as a
  // gain merely close to one would change the samples.
  for (int i = 22050; i < 44100; ++i) ASSERT_EQ(out.left[i], quiet->sample(0, i)) << i;
}

// Breaks one channel of one block, as a faulty effect might.
class OneBrokenBlock final : public Effect {
 public:
  std::string_view kind() const override { return "OneBrokenBlock"; }
  std::span<const ParamInfo> params() const override { return {}; }
  void prepare(float, int) override {}
  void reset() override {}
  void set_param(int, float) override {}
  void process(float* l, float*, int frames) override {
    // Acts on the third call only. At one call per block of 256 frames, that is frames 512 to 767.
    if (blocks_++ != 2) return;
    // Each third frame, by turns NaN and infinity: 0 is NaN, 3 infinity, 6 NaN. The right side is
    // not touched.
    for (int i = 0; i < frames; i += 3) l[i] = i % 2 ? INFINITY : NAN;
  }

 private:
  // Counts calls to process. reset leaves it alone, so switching the effect on does not move the
  // broken block.
  int blocks_ = 0;
};

TEST(MasterLimiter, ANaNOrInfinityInEitherChannelBecomesSilenceAndTheSoundComesBack) {
  Mixer mixer;
  mixer.set_bus_effect_enabled(
      0, mixer.add_bus_effect(0, std::make_unique<OneBrokenBlock>(), "broken"), true);
  StreamPtr quiet = sine_stream(500.0, 0.3, 44100);
  SamplePlayer player(mixer);
  player.set_stream(quiet);
  player.play();
  auto out = render(mixer, 256 * 6);
  for (int i = 0; i < 256 * 6; ++i) {
    ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    // The same pattern as in the effect, counted from frame 512 of the whole render.
    bool broken = i >= 512 && i < 768 && (i - 512) % 3 == 0;
    if (broken) {
      EXPECT_EQ(out.left[i], 0.0f) << i;
      // Only the left side was broken, but the whole frame is silenced, so the right side is zero
      // here too.
      EXPECT_EQ(out.right[i], 0.0f) << i;
    } else if (i >= 768) {
      // From the next block on the sound is exact again, so no NaN may stay behind in the
      // limiter's own state. The unbroken frames inside the bad block are only required to be
      // finite.
      ASSERT_EQ(out.left[i], quiet->sample(0, i)) << i;
    }
  }
}

}  // namespace
}  // namespace tavrin::audio
