// Takes that follow one another: a new capture's memory and frames are never lost to the one
// that is ending, whichever thread runs ahead.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/capture.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/engine/capture_effect.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"

namespace tavrin::audio {
namespace {

using testing::render;

struct Chunks {
  std::vector<std::vector<int16_t>> memory;
  CaptureEffect::Chunk make(uint32_t generation) {
    memory.emplace_back(size_t(Capture::CHUNK_FRAMES) * 2, int16_t(0));
    return {memory.back().data(), generation};
  }
};

void feed(CaptureEffect& effect, float level, int frames) {
  std::vector<float> left(size_t(frames), level), right(size_t(frames), level);
  effect.process(left.data(), right.data(), frames);
}

TEST(CaptureHandover, ANewTakesChunkMetByTheEndingTakeIsKeptForIt) {
  Chunks chunks;
  CaptureEffect effect;
  ASSERT_TRUE(effect.give_chunk(chunks.make(1)));
  effect.switch_capture(true, 1, 1u << 30);
  feed(effect, 0.25f, Capture::CHUNK_FRAMES);  // take 1 fills its only chunk
  // The main thread has stopped take 1 and started take 2: take 2's chunks are queued, but the
  // audio thread has not seen the two switches yet and take 1 still writes.
  ASSERT_TRUE(effect.give_chunk(chunks.make(2)));
  ASSERT_TRUE(effect.give_chunk(chunks.make(2)));
  feed(effect, 0.25f, 100);
  effect.switch_capture(false, 1, 0);
  effect.switch_capture(true, 2, 1u << 30);
  feed(effect, 0.5f, Capture::CHUNK_FRAMES + 500);  // needs both chunks
  const CaptureEffect::Progress p = effect.progress();
  EXPECT_EQ(p.generation, 2u);
  EXPECT_EQ(p.frames, uint64_t(Capture::CHUNK_FRAMES + 500));
  EXPECT_EQ(effect.dropped_frames(), 0u);
  EXPECT_EQ(chunks.memory[1][0], float_to_pcm16(0.5f));
  EXPECT_EQ(chunks.memory[2][2 * 499], float_to_pcm16(0.5f));
}

TEST(CaptureHandover, StartingAgainWhileRecordingBeginsAFreshCompleteTake) {
  Mixer mixer;
  mixer.set_bus_count(3);
  mixer.set_bus_name(2, "Recording");
  Capture* tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
  mixer.set_bus_send(1, "Recording");
  SamplePlayer player(mixer);
  player.set_stream(testing::dc_stream(0.25, 44100 * 20));
  player.set_bus(1);
  player.play();
  // The audio thread renders the blocks it is allowed, so it never runs past the sound however
  // the threads are scheduled; the main thread's changes come while it renders them.
  std::atomic<bool> running{true};
  std::atomic<uint64_t> allowed{0}, blocks{0};
  std::thread audio([&] {
    std::vector<float> buffer(2 * 64);
    while (running.load()) {
      if (blocks.load() == allowed.load()) {
        std::this_thread::yield();
        continue;
      }
      mixer.render(buffer.data(), 64);
      blocks.fetch_add(1);
    }
  });
  const auto wait_blocks = [&] {
    while (blocks.load() < allowed.load()) std::this_thread::yield();
  };
  for (int take = 0; take < 30; ++take) {
    allowed.fetch_add(40 + take % 7);
    tap->set_recording_active(true);  // never stopped in between
    wait_blocks();
    mixer.process_main_thread();
  }
  for (int frame = 0; frame < 60; ++frame) {  // past the first chunk
    allowed.fetch_add(10);
    wait_blocks();
    mixer.process_main_thread();
  }
  tap->set_recording_active(false);
  running.store(false);
  audio.join();
  StreamPtr last = tap->get_recording();
  ASSERT_TRUE(last);
  ASSERT_GE(last->frames(), 600 * 64);
  int64_t silent = 0;
  for (int64_t i = 0; i < last->frames(); ++i)
    if (last->sample(0, i) != 0.25f) ++silent;
  EXPECT_EQ(silent, 0);
}

}  // namespace
}  // namespace tavrin::audio
