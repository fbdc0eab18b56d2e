#pragma once

// The desktop's sound card through SDL2: 44 100 Hz float stereo, small buffers. The callback
// only calls Mixer::render (and a block observer, when one is set).

#include <string>

#include "platform/audio/output_delay.h"

namespace tavrin::audio {

class Mixer;

class SdlAudioDevice {
 public:
  static constexpr int WANTED_BUFFER_FRAMES = 256;

  SdlAudioDevice() = default;
  ~SdlAudioDevice();  // closes
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Main thread. Opens the default output and starts calling mixer.render from SDL's audio
  // thread. False with a reason when there is no usable device.
  bool open(Mixer& mixer, std::string* error);
  // Main thread. Stops the callback; after this the mixer may be destroyed.
  void close();
  bool is_open() const { return device_ != 0; }

  // Main thread, once open: what the device gave us.
  int obtained_rate() const { return obtained_rate_; }
  int obtained_buffer_frames() const { return obtained_frames_; }
  std::string driver_name() const;
  // Main thread, once open: the one buffer the card plays from (SDL tells nothing of the system's
  // path past it).
  OutputDelay output_delay() const;
  // False for SDL's drivers that play nowhere (dummy, disk): they wait whole milliseconds per
  // buffer, so their clock runs fast (a sixth at 256 frames) and everything timed by the sound
  // (players, the looper, a take's length) with it.
  bool keeps_real_time() const;

  // Sees each buffer right after the mixer filled it, on the audio thread, for measuring what
  // leaves the mixer and when. It must not lock, allocate, block or log. Main thread, before
  // open(); none by default.
  using BlockObserver = void (*)(void* user, const float* interleaved_stereo, int frames);
  void set_block_observer(BlockObserver observer, void* user) {
    observer_ = observer;
    observer_user_ = user;
  }

 private:
  static void callback(void* user, unsigned char* stream, int bytes);

  Mixer* mixer_ = nullptr;
  BlockObserver observer_ = nullptr;
  void* observer_user_ = nullptr;
  unsigned device_ = 0;
  int obtained_rate_ = 0;
  int obtained_frames_ = 0;
  bool subsystem_ = false;
};

}  // namespace tavrin::audio
