// A machine without a usable sound card plays on the silent clock: what the mixer carries is
// still recorded, and the mixer says when its main-thread work has anything to wait for (a
// still window sleeps otherwise).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/backends/null_audio_device.h"
#include "platform/audio/capture.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"

namespace tavrin::audio {
namespace {

using namespace std::chrono_literals;

TEST(SilentClock, RecordsWhatThePlayersPlayAndSaysWhileItAwaitsReports) {
  Mixer mixer;
  Capture* tap = mixer.get_bus_capture(0, mixer.add_bus_capture(0));
  ASSERT_NE(tap, nullptr);
  SamplePlayer player(mixer);
  player.set_stream(testing::dc_stream(0.25, SAMPLE_RATE / 5));  // 0.2 s
  NullAudioDevice device;
  device.open(mixer);
  mixer.process_main_thread();
  EXPECT_FALSE(mixer.awaits_reports()) << "nothing plays, nothing records";

  tap->set_recording_active(true);
  player.play();
  EXPECT_TRUE(mixer.awaits_reports());
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 400ms) {
    mixer.process_main_thread();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(player.is_playing());
  EXPECT_TRUE(mixer.awaits_reports()) << "still recording";
  tap->set_recording_active(false);
  mixer.process_main_thread();
  device.close();
  EXPECT_FALSE(mixer.awaits_reports());

  StreamPtr take = tap->get_recording();
  ASSERT_NE(take, nullptr);
  EXPECT_GT(take->frames(), SAMPLE_RATE * 3 / 10);
  // The player's level in the first tenth of a second of the take, silence after its end.
  int64_t loud = 0;
  for (int64_t i = 0; i < take->frames(); ++i) loud += take->sample(0, i) > 0.2f;
  EXPECT_NEAR(double(loud) / SAMPLE_RATE, 0.2, 0.02);
}

}  // namespace
}  // namespace tavrin::audio
