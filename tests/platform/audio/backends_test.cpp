/*
 * Runs a mixer under an offline renderer, a null device, an SDL device and a bare thread that
 * calls render() in a loop, and checks what comes out. The test thread starts players and changes
 * buses, rendering takes these commands up, and process_main_thread() has to be called regularly
 * for the work that belongs back on the test thread. Threads started here share the mixer by
 * reference, so they are stopped through an atomic flag and joined before the final checks. Each
 * mixer is declared before the players that refer to it, so it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/backends/null_audio_device.h"
#include "platform/audio/backends/offline_renderer.h"
#include "platform/audio/backends/sdl_audio_device.h"
#include "platform/audio/capture.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#if TAVRIN_HAVE_EFFECTS
#include "platform/audio/effects/effect_factory.h"
#endif
#include "tests/support/temp_dir.h"

namespace tavrin::audio {
namespace {

using namespace std::chrono_literals;

TEST(OfflineRenderer, RendersExactlyTheFramesAskedAndRecordsWhatReachesMaster) {
  test::TempDir dir;
  Mixer mixer;
  SamplePlayer player(mixer);
  StreamPtr sound = testing::sine_stream(440.0, 0.5, 1000);
  player.set_stream(sound);
  OfflineRenderer renderer(mixer);
  std::string error;
  ASSERT_TRUE(renderer.record_output_to(dir.path() / "out.wav", &error)) << error;
  player.play();
  // The returned buffer interleaves two channels, hence 735 * 2 values for 735 frames.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(renderer.render(735).size(), 735u * 2);
  EXPECT_EQ(renderer.frames_rendered(), 3u * 735);
  ASSERT_TRUE(renderer.finish(&error)) << error;
  auto wav = read_wav(dir.path() / "out.wav", &error);
  ASSERT_TRUE(wav) << error;
  ASSERT_EQ(wav->frames(), 3u * 735);
  // Samples are interleaved, so 2 * 500 is the left channel of frame 500, inside the 1000-frame
  // sound. Frame 1500 falls in the third block (1470 to 2204), after the sound has ended, and must
  // be silent.
  EXPECT_EQ(wav->samples[2 * 500], float_to_pcm16(sound->sample(0, 500)));
  EXPECT_EQ(wav->samples[2 * 1500], 0);
}

TEST(NullAudioDevice, KeepsTheClockSoPlayersFinish) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(testing::dc_stream(0.1, 4410));  // 0.1 s
  bool finished = false;
  // The flag is a plain bool, so this relies on the callback running on this thread, from
  // process_main_thread() in the loop below.
  player.on_finished = [&] { finished = true; };
  NullAudioDevice device;
  device.open(mixer);
  auto start = std::chrono::steady_clock::now();
  player.play();
  while (!finished && std::chrono::steady_clock::now() - start < 2s) {
    mixer.process_main_thread();
    std::this_thread::sleep_for(2ms);
  }
  // Taken before close(), so the time needed to shut the device does not count towards the upper
  // bound.
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  device.close();
  EXPECT_TRUE(finished);
  EXPECT_GT(elapsed, 0.09);  // at the pace of real time, not faster
  EXPECT_LT(elapsed, 0.5);
}

// The last argument of setenv() is 0, so a driver already chosen in the environment is kept.
TEST(SdlAudioDevice, OpensSmallBuffersAndCallsTheMixer) {
  // SDL's dummy driver behaves like a sound card, so this runs on machines without one.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Mixer mixer;
  SdlAudioDevice device;
  std::string error;
  if (!device.open(mixer, &error)) GTEST_SKIP() << error;
  EXPECT_EQ(device.obtained_rate(), SAMPLE_RATE);
  EXPECT_GT(device.obtained_buffer_frames(), 0);
  EXPECT_LE(device.obtained_buffer_frames(), 1024);
  auto start = std::chrono::steady_clock::now();
  // The two-second deadline turns a device that never calls the mixer into a failed check instead
  // of a hang.
  while (mixer.get_rendered_frames() < 4410 && std::chrono::steady_clock::now() - start < 2s)
    std::this_thread::sleep_for(5ms);
  EXPECT_GE(mixer.get_rendered_frames(), 4410u);
  device.close();
  // A callback still running after close() would move this count during the 30 ms sleep.
  uint64_t after = mixer.get_rendered_frames();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(mixer.get_rendered_frames(), after);  // closed: the mixer may go now
}

TEST(MixerCommands, ABurstBiggerThanTheQueueNeitherBlocksNorLosesAnything) {
  Mixer mixer;
  mixer.set_bus_count(4);
  const int players_count = 900;
  // In 16 bits 1/2000 rounds to 16 steps and 1/4000 to 8, so the two sounds differ by a factor of
  // two and the final level tells which one the players ended on.
  StreamPtr a = testing::dc_stream(1.0 / 2000, 44100);
  StreamPtr b = testing::dc_stream(1.0 / 4000, 44100);
  std::vector<std::unique_ptr<SamplePlayer>> players;
  for (int i = 0; i < players_count; ++i) {
    players.push_back(std::make_unique<SamplePlayer>(mixer));
    players.back()->set_bus(3);
  }
  // Forty bus resets in one frame, each re-binding and restarting every fret cell: far more
  // commands than the queue holds, with no audio block in between.
  for (int round = 0; round < 40; ++round)
    for (auto& p : players) {
      // Round 39 is the last and is odd, so every player must end on a.
      p->set_stream(round % 2 ? a : b);
      p->play();
    }
  testing::render(mixer, 256);
  mixer.process_main_thread();  // the rest follows once the audio thread has caught up
  testing::render(mixer, 256);
  auto out = testing::render(mixer, 256);
  // 900 players at 16 steps of 1/32768 add up to about 0.44. Had they stayed on b, the sum would
  // be half that. The expectation uses the stored sample, not 1/2000, because of the rounding.
  EXPECT_NEAR(out.left[100], players_count * a->sample(0, 0), 1e-3);
  for (auto& p : players) EXPECT_TRUE(p->is_playing());
}

TEST(MixerCommands, PlayersComeAndGoWhileTheAudioThreadRuns) {
  Mixer mixer;
  mixer.set_bus_count(5);
  mixer.set_bus_name(2, "Recording");
  Capture* tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::vector<float> buffer(2 * 256);
    while (running.load()) mixer.render(buffer.data(), 256);
  });
  std::vector<std::unique_ptr<SamplePlayer>> players;
  for (int step = 0; step < 4000; ++step) {
    if (players.size() < 64 || step % 3 == 0) {
      players.push_back(std::make_unique<SamplePlayer>(mixer));
      // Lengths run from 100 to 799 frames against blocks of 256, so some sounds end inside a
      // block and others span several.
      players.back()->set_stream(testing::dc_stream(0.001, 100 + step % 700));
      players.back()->set_bus(step % 5);
      players.back()->set_pitch_scale(0.5 + (step % 13) * 0.3);
      players.back()->play();
    }
    // The vector cannot be empty here, since a step that finds fewer than 64 players adds one
    // first; the modulo therefore never divides by zero. The erased player may still be sounding.
    if (step % 5 == 0) players.erase(players.begin() + step % players.size());
    // The erase above can leave nothing: step 0 adds one player and removes it again.
    if (step % 7 == 0 && !players.empty())
      players[step % players.size()]->set_stream(testing::dc_stream(0.002, 500));
    if (step % 50 == 0) {
      mixer.clear_bus_effects(3);
      int pos = mixer.add_bus_effect(3, std::make_unique<testing::TestEcho>(), "echo");
      mixer.set_bus_effect_enabled(3, pos, true);
      // Odd multiples of 50 send the bus to the recording and start a take; multiples of 100 send
      // it to Master and stop the take.
      mixer.set_bus_send(3, step % 100 ? "Recording" : "Master");
      tap->set_recording_active(step % 100 != 0);
    }
    mixer.process_main_thread();
  }
  running.store(false);
  audio.join();
  mixer.process_main_thread();
  // There is no value to compare: the test passes by getting here without a crash, a hang or a
  // sanitizer report.
  SUCCEED();
}

// The main thread turns every knob it has while the audio thread renders: effect parameters and
// switches, bus volumes, batches, read-backs of positions and of the recording. Under the thread
// sanitizer this shows the hand-over is race-free; here it shows the take keeps growing.
TEST(MixerCommands, KnobsAndReadBacksWhileTheAudioThreadRuns) {
  Mixer mixer;
  mixer.set_bus_count(3);
  mixer.set_bus_name(1, "Guitar");
  mixer.set_bus_name(2, "Recording");
  mixer.set_bus_send(1, "Recording");
  Capture* tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
  tap->set_recording_active(true);
  struct Knob {
    int pos;
    std::string name;
    float min, max;
  };
  std::vector<Knob> knobs;
  for (int i = 0; i < 11; ++i) {
    std::unique_ptr<Effect> effect;
#if TAVRIN_HAVE_EFFECTS
    effect = make_effect(EFFECT_KINDS[size_t(i)]);
#endif
    // Keeps the chain at eleven effects when the real ones are not built in or make_effect()
    // returns none, so the indices used below stay valid.
    if (!effect) effect = std::make_unique<testing::TestGain>();
    // Copied before the effect is moved into the mixer, because the pointer is null afterwards.
    std::vector<ParamInfo> params(effect->params().begin(), effect->params().end());
    int pos = mixer.add_bus_effect(1, std::move(effect), "fx " + std::to_string(i));
    for (const ParamInfo& p : params) knobs.push_back({pos, std::string(p.name), p.min, p.max});
  }
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::vector<float> buffer(2 * 128);
    while (running.load()) mixer.render(buffer.data(), 128);
  });
  SamplePlayer player(mixer);
  player.set_stream(testing::sine_stream(220.0, 0.5, 44100 * 60));
  player.set_bus(1);
  player.play();
  double moved = 0;
  uint64_t taken = 0;
  for (int step = 0; step < 3000; ++step) {
    mixer.begin_batch();
    const Knob& k = knobs[size_t(step) % knobs.size()];
    mixer.set_bus_effect_param(1, k.pos, k.name, step % 2 ? k.max : k.min);
    // 11 and 3 share no factor, so every effect gets switched both ways: effect 0 goes off at step
    // 0 and on at step 11.
    mixer.set_bus_effect_enabled(1, step % 11, step % 3 != 0);
    mixer.set_bus_volume_db(1, -double(step % 12));
    mixer.end_batch();
    if (step % 97 == 0) player.set_pitch_scale(0.75 + (step % 5) * 0.25);
    mixer.process_main_thread();
    // The highest values seen are kept, so the checks at the end do not depend on where the last
    // step happened to read.
    moved = std::max(moved, player.get_playback_position());
    taken = std::max(taken, tap->get_recording_frames());
    // The result is dropped; the point is to read the take while the audio thread is still writing
    // it.
    if (step % 500 == 0) (void)tap->get_recording();
    if (step % 10 == 0) std::this_thread::sleep_for(100us);
  }
  // Let the audio thread take a few more blocks, so the last knobs are applied too.
  const uint64_t before = mixer.get_rendered_frames();
  while (mixer.get_rendered_frames() < before + 4 * 128) std::this_thread::yield();
  running.store(false);
  audio.join();
  mixer.process_main_thread();
  EXPECT_GT(moved, 0.0);
  EXPECT_GT(taken, 0u);
  // The take was never stopped, so its final length may not fall below any length read earlier.
  EXPECT_GE(tap->get_recording_frames(), taken);
}

}  // namespace
}  // namespace tavrin::audio
