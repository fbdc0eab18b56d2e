/*
 * Lets SDL's audio thread pull blocks from the mixer through a static callback that finds its
 * object in the userdata pointer. open() closes any previous device, starts the subsystem, opens
 * the device and unpauses it. close() undoes this in reverse and may be called repeatedly, because
 * it checks what is held before releasing it.
 */
#include "platform/audio/backends/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace tavrin::audio {

SdlAudioDevice::~SdlAudioDevice() {
  close();
}

bool SdlAudioDevice::open(Mixer& mixer, std::string* error) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  // Remembered so that close() balances this init exactly once; SDL counts these calls.
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = WANTED_BUFFER_FRAMES;
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer always runs at 44 100 Hz float stereo; SDL converts if the card differs. Only
  // the buffer size may change.
  mixer_ = &mixer;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  obtained_rate_ = have.freq;
  obtained_frames_ = have.samples;
  // SDL opens devices paused, so the callback begins here, after mixer_ and the obtained values
  // are set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::close() {
  if (device_ != 0) {
    // Returns once the callback can no longer run, which is why mixer_ may be cleared below.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  mixer_ = nullptr;
}

std::string SdlAudioDevice::driver_name() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

OutputDelay SdlAudioDevice::output_delay() const {
  OutputDelay d;
  if (obtained_rate_ > 0) d.buffered_seconds = double(obtained_frames_) / obtained_rate_;
  return d;
}

bool SdlAudioDevice::keeps_real_time() const {
  const std::string driver = driver_name();
  return driver != "dummy" && driver != "disk";
}

void SdlAudioDevice::callback(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  auto* out = reinterpret_cast<float*>(stream);
  // A stereo float frame takes 8 bytes: 2048 bytes make 256 frames.
  const int frames = bytes / int(2 * sizeof(float));
  self->mixer_->render(out, frames);
  if (self->observer_) self->observer_(self->observer_user_, out, frames);
}

}  // namespace tavrin::audio
