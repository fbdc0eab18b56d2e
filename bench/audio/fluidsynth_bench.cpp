// The mixer against FluidSynth, a general SoundFont sample player used here only as a speed
// reference: the most voices each keeps in real time on one core, found by the same bisection in
// the same run, taking turns so both see the same machine. Our side: mono voices at pitch scales
// within +-3 semitones, restarted when they end, no effects. FluidSynth's: the General MIDI
// piano (two voices a note, sustained) at keys within +-3 semitones, no reverb or chorus, with
// its 4-point (default) and its 7-point interpolation. The sound font is read by this program
// alone; nothing of it reaches the app or its tests.

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/realtime_limit.h"
#include "bench/support/string_sound.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"

namespace tavrin::audio {
namespace {

constexpr int BLOCK = 735;
constexpr int PIANO = 0;

double mixer_x_realtime(int voices) {
  static const StreamPtr sound = bench::string_sound(110.0, 1);
  Mixer mixer;
  std::vector<std::unique_ptr<SamplePlayer>> players;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> semitones(-3.0, 3.0);
  for (int v = 0; v < voices; ++v) {
    auto player = std::make_unique<SamplePlayer>(mixer);
    player->set_stream(sound);
    player->set_volume_db(-40.0);
    player->set_pitch_scale(std::exp2(semitones(random) / 12.0));
    SamplePlayer* p = player.get();
    p->on_finished = [p] { p->play(); };
    p->play(0.001 * (v % 1000));
    players.push_back(std::move(player));
  }
  std::vector<float> buffer(2 * BLOCK);
  return bench::x_realtime_of(
      [&] {
        mixer.render(buffer.data(), BLOCK);
        mixer.process_main_thread();
      },
      BLOCK, SAMPLE_RATE);
}

class FluidSynth {
 public:
  FluidSynth(const std::string& sound_font, int interpolation) {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", SAMPLE_RATE);
    fluid_settings_setint(settings_, "synth.polyphony", MOST_VOICES);
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    synth_ = new_fluid_synth(settings_);
    loaded_ = synth_ && fluid_synth_sfload(synth_, sound_font.c_str(), 1) != FLUID_FAILED;
    if (!loaded_) return;
    fluid_synth_program_change(synth_, 0, PIANO);
    fluid_synth_set_interp_method(synth_, -1, interpolation);
    preset_ = fluid_synth_get_channel_preset(synth_, 0);
  }
  ~FluidSynth() {
    if (synth_) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  FluidSynth(const FluidSynth&) = delete;
  FluidSynth& operator=(const FluidSynth&) = delete;

  bool loaded() const { return loaded_ && preset_; }

  double x_realtime(int voices) {
    std::vector<float> left(BLOCK), right(BLOCK);
    // The last probe's voices stop now, but leave the count only in the next block.
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_write_float(synth_, BLOCK, left.data(), 0, 1, right.data(), 0, 1);
    for (int note = 0; fluid_synth_get_active_voice_count(synth_) < voices; ++note)
      fluid_synth_start(synth_, unsigned(note), preset_, 0, 0, 57 + note % 7, 100);
    return bench::x_realtime_of(
        [&] { fluid_synth_write_float(synth_, BLOCK, left.data(), 0, 1, right.data(), 0, 1); },
        BLOCK, SAMPLE_RATE);
  }

  static constexpr int MOST_VOICES = 65535;  // FluidSynth's largest polyphony

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_preset_t* preset_ = nullptr;
  bool loaded_ = false;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// Rounds of: the mixer, FluidSynth 4-point, FluidSynth 7-point; each figure the median of its
// rounds (argument: rounds).
void BM_VoicesPerCoreAgainstFluidSynth(benchmark::State& state) {
  const std::string sound_font = TAVRIN_GM_SOUND_FONT;
  if (!std::filesystem::exists(sound_font)) {
    state.SkipWithError(("no General MIDI sound font at " + sound_font +
                         " (scripts/setup --bench installs fluid-soundfont-gm)")
                            .c_str());
    return;
  }
  FluidSynth four(sound_font, FLUID_INTERP_4THORDER), seven(sound_font, FLUID_INTERP_7THORDER);
  if (!four.loaded() || !seven.loaded()) {
    state.SkipWithError(("FluidSynth could not load " + sound_font).c_str());
    return;
  }
  std::vector<double> ours, fluid4, fluid7;
  for (auto _ : state) {
    for (int round = 0; round < state.range(0); ++round) {
      ours.push_back(bench::find_realtime_limit(mixer_x_realtime, 1000, MAX_PLAYERS - 1).voices);
      fluid4.push_back(bench::find_realtime_limit([&](int n) { return four.x_realtime(n); }, 500,
                                                  FluidSynth::MOST_VOICES)
                           .voices);
      fluid7.push_back(bench::find_realtime_limit([&](int n) { return seven.x_realtime(n); }, 500,
                                                  FluidSynth::MOST_VOICES)
                           .voices);
    }
  }
  state.counters["tavrin_voices"] = median(ours);
  state.counters["fluidsynth_4point_voices"] = median(fluid4);
  state.counters["fluidsynth_7point_voices"] = median(fluid7);
  state.counters["ratio_to_4point"] = median(ours) / median(fluid4);
  state.counters["ratio_to_7point"] = median(ours) / median(fluid7);
}
BENCHMARK(BM_VoicesPerCoreAgainstFluidSynth)
    ->ArgName("rounds")
    ->Arg(3)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tavrin::audio
