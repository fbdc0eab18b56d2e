#pragma once

// The part of `global` that reaches the mixer: the bus numbers, the bus reset and the recording
// route with its tap. The playing screen is told when the guitar bus is reset.

namespace tavrin::audio {
class Mixer;
class Capture;
}  // namespace tavrin::audio

namespace tavrin::app {

struct EffectHooks;  // scenes/global/effect_hooks.h

// What a take hears: the guitar, the looper unless the take is a layer over the loop (the loop is
// then mixed in from its file, sample for sample), and the metronome's click only when asked for.
struct TakeSources {
  bool looper = true;
  bool click = false;
};

class AudioRouting {
 public:
  static constexpr int MASTER_BUS = 0;
  static constexpr int PRESET_BUS = 1;
  static constexpr int RECORDING_BUS = 2;
  static constexpr int GUITAR_BUS = 3;
  static constexpr int LOOPER_BUS = 4;

  audio::Mixer* mixer = nullptr;  // set by the app before enter_tree()
  audio::Capture* record_effect_in_bus = nullptr;
  EffectHooks* effect_hooks = nullptr;  // the playing screen and its fret cells

  void reset_audio_bus_effect(int bus);
  void start_recording(TakeSources sources = {});
  void stop_recording();
  void take_record_tap();
};

}  // namespace tavrin::app
