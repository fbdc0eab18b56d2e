#pragma once

// For machines without a sound card: a thread that renders the mixer at the pace of real time
// and drops the sound, so positions advance and players finish as they would.

#include <atomic>
#include <thread>

namespace tavrin::audio {

class Mixer;

class NullAudioDevice {
 public:
  static constexpr int BUFFER_FRAMES = 256;

  NullAudioDevice() = default;
  ~NullAudioDevice();  // stops
  NullAudioDevice(const NullAudioDevice&) = delete;
  NullAudioDevice& operator=(const NullAudioDevice&) = delete;

  // Main thread.
  void open(Mixer& mixer);
  void close();
  bool is_open() const { return thread_.joinable(); }

 private:
  void run(Mixer* mixer);

  std::thread thread_;
  std::atomic<bool> running_{false};
};

}  // namespace tavrin::audio
