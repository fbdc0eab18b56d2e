#pragma once

// The browser's sound: an AudioWorklet plays what a thread of ours renders ahead into a ring in
// the program's shared memory, in the mixer's 256-frame blocks at 44 100 Hz: two blocks ahead,
// one more after each time the worklet found nothing ready, up to seven, one less after ten calm
// seconds. Where the browser has no AudioWorklet or will not run at 44 100 Hz, SDL's own output
// (a ScriptProcessor on the page's main thread) plays instead.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/backends/sdl_audio_device.h"
#include "platform/audio/output_delay.h"

namespace tavrin::audio {

class Mixer;

class WebAudioDevice {
 public:
  static constexpr int WANTED_BUFFER_FRAMES = 256;

  WebAudioDevice();
  ~WebAudioDevice();  // closes
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  // Main thread. Starts the render thread and the page's worklet (which sounds once the page
  // resumes its audio on the first touch). False with a reason when neither way has sound.
  bool open(Mixer& mixer, std::string* error);
  // Main thread. Stops the rendering; after this the mixer may be destroyed.
  void close();
  bool is_open() const { return render_.joinable() || fallback_.is_open(); }

  int obtained_rate() const { return fallback_.is_open() ? fallback_.obtained_rate() : rate_; }
  int obtained_buffer_frames() const {
    return fallback_.is_open() ? fallback_.obtained_buffer_frames() : WANTED_BUFFER_FRAMES;
  }
  std::string driver_name() const;
  // Main thread, once open: the blocks the ring keeps ready (or SDL's buffer), and the browser's
  // base and output latency past them.
  OutputDelay output_delay() const;
  // The page's audio clock is the sound card's: its worklet asks for blocks as they play.
  bool keeps_real_time() const { return true; }

  // What the worklet reads: laid out as the page's audio_worklet.js expects it.
  struct Ring {
    static constexpr uint32_t FRAMES = 2048;  // a power of two
    std::atomic<uint32_t> read{0};            // frames the worklet has taken
    std::atomic<uint32_t> write{0};           // frames rendered into the ring
    std::atomic<uint32_t> underruns{0};       // quanta the worklet found no sound for
    uint32_t frames = FRAMES;
    std::atomic<uint32_t> lead{0};          // frames the render thread keeps ready
    alignas(16) float samples[FRAMES * 2];  // interleaved stereo
  };

 private:
  void run();

  Mixer* mixer_ = nullptr;
  std::unique_ptr<Ring> ring_;
  std::thread render_;
  std::atomic<bool> running_{false};
  int rate_ = 0;
  SdlAudioDevice fallback_;
};

}  // namespace tavrin::audio
