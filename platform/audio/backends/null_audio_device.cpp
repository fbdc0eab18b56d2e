/*
 * Plays the sound-card role with a thread that renders into a scratch buffer and paces itself by
 * the steady clock. close() clears the running flag and joins, so the mixer must outlive that
 * call.
 */
#include "platform/audio/backends/null_audio_device.h"

#include <chrono>
#include <vector>

#include "platform/audio/mixer.h"

namespace tavrin::audio {

NullAudioDevice::~NullAudioDevice() {
  close();
}

void NullAudioDevice::open(Mixer& mixer) {
  close();
  running_.store(true);
  thread_ = std::thread([this, &mixer] { run(&mixer); });
}

void NullAudioDevice::close() {
  running_.store(false);
  if (thread_.joinable()) thread_.join();
}

void NullAudioDevice::run(Mixer* mixer) {
  using Clock = std::chrono::steady_clock;
  std::vector<float> buffer(size_t(BUFFER_FRAMES) * 2);
  const auto start = Clock::now();
  uint64_t frames = 0;
  while (running_.load(std::memory_order_relaxed)) {
    mixer->render(buffer.data(), BUFFER_FRAMES);
    // Deadlines come from the running total, so late wakeups do not add up: 256 frames are due at
    // 5.80 ms, 512 at 11.61 ms.
    frames += BUFFER_FRAMES;
    // Sleep until the clock catches up, by whole buffers like a sound card.
    std::this_thread::sleep_until(start +
                                  std::chrono::nanoseconds(frames * 1000000000ull / SAMPLE_RATE));
  }
}

}  // namespace tavrin::audio
