#pragma once

// What the main thread tells the audio thread. Plain data: pointers in a command stay valid
// until the main thread has seen the audio thread apply it (see MixerImpl's retirement).

#include <cstdint>

namespace tavrin::audio {

enum class CommandType : uint8_t {
  bus_count,       // a = count
  bus_send,        // a = bus, b = target bus
  bus_volume,      // a = bus, x = linear gain
  effect_add,      // a = bus, b = position, p = Effect*
  effects_clear,   // a = bus
  effect_enable,   // a = bus, b = position, c = on
  effect_param,    // a = bus, b = position, c = parameter index, x = value
  voice_play,      // a = slot, b = bus, gen, p = Stream*, x = position (frames), y = rate, z = gain
  voice_stop,      // a = slot
  voice_pause,     // a = slot, c = paused
  voice_rate,      // a = slot, y = rate
  voice_gain,      // a = slot, z = gain
  voice_bus,       // a = slot, b = bus
  capture_switch,  // p = CaptureEffect*, c = on, gen, x = frame limit
};

struct Command {
  CommandType type{};
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  uint32_t gen = 0;
  float z = 0.0f;
  double x = 0.0;
  double y = 0.0;
  const void* p = nullptr;
};

}  // namespace tavrin::audio
