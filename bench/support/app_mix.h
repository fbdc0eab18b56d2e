#pragma once

// The guitar bus as the app lays it out, with a given number of voices playing on and on: what
// the mixer benches render, on the desktop and in the page (bench/web).

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/string_sound.h"
#include "platform/audio/capture.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#if TAVRIN_HAVE_EFFECTS
#include "platform/audio/effects/effect_factory.h"
#include "platform/audio/effects/filter_chain_effect.h"
#endif

namespace tavrin::bench {

// The voices of a mix: the channels of every voice's sound (0: mono and stereo taking turns) and
// how far their pitch scales spread, in octaves either way.
struct VoiceKinds {
  int channels = 0;
  double spread_octaves = 1.0;  // pitch scales 0.5 .. 2
};
constexpr double THREE_SEMITONES = 0.25;

// As the app lays them out: the guitar bus 3 fed by four colour buses (5 to 8), each a tone
// colour of six sections, and the voices spread over them.
constexpr int COLOUR_BUSES = 4;

struct AppMix {
  audio::Mixer mixer;
  std::vector<std::unique_ptr<audio::SamplePlayer>> players;
  std::vector<float> buffer = std::vector<float>(2 * 735);

  // `idle_buses`: buses after the colour buses with nothing playing on them (the metronome's
  // click bus while the click is off).
  explicit AppMix(int voices, bool effects = true, VoiceKinds kinds = {}, int idle_buses = 0) {
    mixer.set_bus_count(5 + COLOUR_BUSES + idle_buses);
    mixer.set_bus_name(2, "Recording");
    mixer.set_bus_name(3, "Guitar");
    audio::Capture* tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
    for (int c = 0; c < COLOUR_BUSES; ++c) mixer.set_bus_send(5 + c, "Guitar");
#if TAVRIN_HAVE_EFFECTS
    if (effects) {
      for (auto kind : audio::EFFECT_KINDS) {
        int pos = mixer.add_bus_effect(3, audio::make_effect(kind), std::string(kind));
        mixer.set_bus_effect_enabled(3, pos, true);
      }
      using S = audio::FilterShape;
      const audio::FilterChainDesign colour = {6,
                                        {{{S::HIGH_PASS, 70.0, 0.707},
                                          {S::PEAK, 98.0, 6.0, 7.0},
                                          {S::PEAK, 204.0, 5.0, 5.0},
                                          {S::PEAK, 400.0, 3.0, 2.5},
                                          {S::PEAK, 2500.0, 0.8, 4.0},
                                          {S::LOW_PASS, 6000.0, 0.7}}}};
      for (int c = 0; c < COLOUR_BUSES; ++c) {
        int pos =
            mixer.add_bus_effect(5 + c, std::make_unique<audio::FilterChainEffect>(colour), "Colour");
        mixer.set_bus_effect_enabled(5 + c, pos, true);
      }
    }
#else
    (void)effects;
#endif
    mixer.set_bus_send(3, "Recording");
    mixer.set_bus_send(4, "Recording");
    tap->set_recording_active(true);
    audio::StreamPtr sounds[2] = {string_sound(110.0, 1), string_sound(164.8, 2)};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> octaves(-kinds.spread_octaves, kinds.spread_octaves);
    for (int v = 0; v < voices; ++v) {
      auto player = std::make_unique<audio::SamplePlayer>(mixer);
      player->set_stream(sounds[kinds.channels == 0 ? v % 2 : kinds.channels - 1]);
      player->set_bus(5 + v % COLOUR_BUSES);
      player->set_volume_db(-40.0);
      player->set_pitch_scale(std::exp2(octaves(random)));
      audio::SamplePlayer* p = player.get();
      p->on_finished = [p] { p->play(); };  // the load stays the same however long it runs
      p->play(0.001 * (v % 1000));
      players.push_back(std::move(player));
    }
    // Loops as the app's looper does: from 0.06 s to 0.2 s before its end, in the mixer.
    auto looper = std::make_unique<audio::SamplePlayer>(mixer);
    looper->set_stream(sounds[1]);
    looper->set_bus(4);
    looper->set_loop(0.06, sounds[1]->seconds() - 0.2);
    looper->play(0.06);
    players.push_back(std::move(looper));
    frame();
  }
  void frame() {
    mixer.render(buffer.data(), 735);
    mixer.process_main_thread();
  }
};

}  // namespace tavrin::bench
