// How fast the mixer renders the app's worst cases, and what the desktop device gives us.
// "x_realtime" is seconds of sound rendered per second of one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/app_mix.h"
#include "bench/support/realtime_limit.h"
#include "bench/support/string_sound.h"
#include "platform/audio/audio_limits.h"
#include "platform/audio/capture.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/support/signal.h"

namespace tavrin::audio {
namespace {

using bench::AppMix;
using bench::string_sound;
using bench::THREE_SEMITONES;
using bench::VoiceKinds;

void report_rate(benchmark::State& state, int frames_per_iteration) {
  state.counters["x_realtime"] = benchmark::Counter(
      double(state.iterations()) * frames_per_iteration / SAMPLE_RATE, benchmark::Counter::kIsRate);
}

// The guitar bus with every effect on and its colour buses, the looper playing and the capture
// running.
void BM_GuitarBusVoices(benchmark::State& state) {
  AppMix mix(int(state.range(0)));
  for (auto _ : state) {
    mix.frame();
    benchmark::DoNotOptimize(mix.buffer.data());
  }
  report_rate(state, 735);
}
BENCHMARK(BM_GuitarBusVoices)
    ->Arg(0)
    ->Arg(16)
    ->Arg(256)
    ->Arg(1000)
    ->Arg(1500)
    ->Arg(2000)
    ->Arg(2500)
    ->Arg(3000)
    ->Arg(4000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// What an idle bus costs the mix (the metronome's click bus while the click is off): the same
// mix with it (second argument 1) and without it (0).
void BM_IdleClickBus(benchmark::State& state) {
  AppMix mix(int(state.range(0)), true, {}, int(state.range(1)));
  for (auto _ : state) {
    mix.frame();
    benchmark::DoNotOptimize(mix.buffer.data());
  }
  report_rate(state, 735);
}
BENCHMARK(BM_IdleClickBus)
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMicrosecond);

// The most voices of one kind the guitar bus (every effect on, the looper playing, the capture
// running) renders in real time on one core, found by bisection (arguments: the channels of the
// voices' sound, and their pitch spread: 0 for +-3 semitones, 1 for 0.5 to 2).
void BM_MostVoicesInRealTime(benchmark::State& state) {
  const VoiceKinds kinds{int(state.range(0)), state.range(1) ? 1.0 : THREE_SEMITONES};
  bench::RealtimeLimit limit;
  for (auto _ : state) {
    limit = bench::find_realtime_limit(
        [&](int voices) {
          AppMix mix(voices, true, kinds);
          return bench::x_realtime_of([&] { mix.frame(); }, 735, SAMPLE_RATE);
        },
        1000, MAX_PLAYERS - 1);
  }
  state.counters["voices"] = limit.voices;
  state.counters["x_realtime_at_limit"] = limit.x_realtime;
  if (limit.capped) state.SetLabel("every player the mixer has kept up");
}
BENCHMARK(BM_MostVoicesInRealTime)
    ->ArgNames({"channels", "spread_octave"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The same without the chain and the colours: what the voices themselves cost.
void BM_VoicesOnly(benchmark::State& state) {
  AppMix mix(int(state.range(0)), false);
  for (auto _ : state) {
    mix.frame();
    benchmark::DoNotOptimize(mix.buffer.data());
  }
  report_rate(state, 735);
}
BENCHMARK(BM_VoicesOnly)->Arg(0)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What a looping voice costs: 64 voices at pitch scale 1 (copied, the cheapest playback, so any
// cost of the loop shows most) played plainly (argument 0, each restarted when it ends), looping
// with the joint far off (1, as a looper is nearly always) and with a joint and its crossfade in
// every block (2).
void BM_LoopingVoices(benchmark::State& state) {
  constexpr int VOICES = 64, BLOCK = 735;
  Mixer mixer;
  StreamPtr sound = string_sound(164.8, 2);
  std::vector<std::unique_ptr<SamplePlayer>> players;
  for (int v = 0; v < VOICES; ++v) {
    players.push_back(std::make_unique<SamplePlayer>(mixer));
    SamplePlayer* p = players.back().get();
    p->set_stream(sound);
    p->set_volume_db(-40.0);
    if (state.range(0) == 0) p->on_finished = [p] { p->play(0.06); };
    if (state.range(0) == 1) p->set_loop(0.06, sound->seconds() - 0.2);
    if (state.range(0) == 2) p->set_loop(0.06, 0.06 + double(BLOCK) / SAMPLE_RATE);
    p->play(double(2646 + 37 * v) / SAMPLE_RATE);  // whole frames, as the looper's are
  }
  std::vector<float> buffer(2 * BLOCK);
  for (auto _ : state) {
    mixer.render(buffer.data(), BLOCK);
    mixer.process_main_thread();
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["ns_per_voice_block"] =
      benchmark::Counter(double(state.iterations()) * VOICES,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopingVoices)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What the main thread pays to start a voice (a touch-down's share of the mixer), with the
// trace off (argument 0) and on (1): 256 players restart, then one short block drains the queue
// outside the timing.
void BM_VoiceStart(benchmark::State& state) {
  Mixer mixer;
  if (state.range(0) != 0)
    mixer.set_trace([](const std::string& line) { benchmark::DoNotOptimize(line.data()); });
  StreamPtr sound = string_sound(110.0, 1);
  std::vector<std::unique_ptr<SamplePlayer>> players;
  for (int v = 0; v < 256; ++v) {
    players.push_back(std::make_unique<SamplePlayer>(mixer));
    players.back()->set_stream(sound);
    players.back()->set_bus(3);
    players.back()->set_volume_db(-40.0);
    players.back()->set_pitch_scale(1.0 + 0.001 * v);
  }
  std::vector<float> buffer(2 * 64);
  for (auto _ : state) {
    for (auto& player : players) player->play();
    state.PauseTiming();
    mixer.render(buffer.data(), 64);
    mixer.process_main_thread();
    state.ResumeTiming();
  }
  state.counters["ns_per_start"] = benchmark::Counter(
      double(state.iterations()) * 256, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoiceStart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The interpolator alone: 64 voices at one pitch scale (arguments: scale x 100, channels of the
// stream), no effects. The scales reach tables of every few widths.
void BM_VoicesAtScale(benchmark::State& state) {
  Mixer mixer;
  StreamPtr sound = string_sound(110.0, int(state.range(1)));
  sound->ensure_levels_for(8.0);
  std::vector<std::unique_ptr<SamplePlayer>> players;
  for (int v = 0; v < 64; ++v) {
    players.push_back(std::make_unique<SamplePlayer>(mixer));
    players.back()->set_stream(sound);
    players.back()->set_volume_db(-40.0);
    players.back()->set_pitch_scale(double(state.range(0)) / 100.0);
    SamplePlayer* p = players.back().get();
    p->on_finished = [p] { p->play(0.37 / SAMPLE_RATE); };
    p->play(0.37 / SAMPLE_RATE + v * 0.01);
  }
  std::vector<float> buffer(2 * 735);
  for (auto _ : state) {
    mixer.render(buffer.data(), 735);
    mixer.process_main_thread();
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["ns_per_voice_frame"] =
      benchmark::Counter(double(state.iterations()) * 735 * 64,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoicesAtScale)
    ->ArgsProduct({{50, 100, 104, 124, 145, 150, 199, 300}, {2, 1}})
    ->Unit(benchmark::kMicrosecond);

// Quality figures of the interpolator (arguments: scale x 100, tone in thousandths of the rate):
// the worst spur of the output spectrum relative to the tone (Blackman-Harris, 65536 points).
void BM_ResamplerSpurs(benchmark::State& state) {
  constexpr int SIZE = 65536, SETTLE = 2000;
  double scale = double(state.range(0)) / 100.0;
  if (state.range(0) == 79) scale = std::exp2(-4.0 / 12.0);
  if (state.range(0) == 106) scale = std::exp2(1.0 / 12.0);
  double tone = SAMPLE_RATE * double(state.range(1)) / 1000.0;
  int frames = int((SETTLE + SIZE + 200) * scale) + 200;
  std::vector<int16_t> samples(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i)
    samples[2 * i] = samples[2 * i + 1] =
        int16_t(std::lround(0.5 * 32767 * std::sin(2 * M_PI * tone * i / SAMPLE_RATE)));
  StreamPtr sound = std::make_shared<const Stream>(samples, 2);
  double worst = 0.0;
  for (auto _ : state) {
    Mixer mixer;
    SamplePlayer player(mixer);
    player.set_stream(sound);
    player.set_pitch_scale(scale);
    player.play(0.37 / SAMPLE_RATE);
    std::vector<float> out(size_t(SETTLE + SIZE) * 2);
    mixer.render(out.data(), SETTLE + SIZE);
    std::vector<double> re(SIZE), im(SIZE, 0.0);
    for (int n = 0; n < SIZE; ++n) {
      double t = 2 * M_PI * n / (SIZE - 1);
      re[n] = out[2 * size_t(SETTLE + n)] * (0.35875 - 0.48829 * std::cos(t) +
                                             0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t));
    }
    test::fft(re, im);
    int tone_bin = int(std::lround(tone * scale * SIZE / SAMPLE_RATE));
    double peak = 0.0, spur = 0.0;
    for (int k = 8; k <= SIZE / 2; ++k) {
      double m = std::hypot(re[k], im[k]);
      if (std::abs(k - tone_bin) <= 3)
        peak = std::max(peak, m);
      else if (std::abs(k - tone_bin) > 12)
        spur = std::max(spur, m);
    }
    worst = 20 * std::log10(spur / peak);
  }
  state.counters["worst_spur_db"] = worst;
}
BENCHMARK(BM_ResamplerSpurs)
    ->ArgsProduct({{50, 75, 150, 250, 300}, {125}})
    // A high tone at scales off the simple ratios (a semitone up, a major third down) shows the
    // interpolation between table phases most.
    ->ArgsProduct({{50, 75, 79, 100, 106}, {330}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The worst spur over every tone of the band, at one pitch scale (argument: scale x 100), with
// the resampler test's instruments: tones from 100 Hz to 20 kHz (worst_spur_db) and at 20.5 and
// 21 kHz (worst_spur_above_20k_db), each against the tone as the sample holds it.
void BM_ResamplerSpursAcrossTheBand(benchmark::State& state) {
  constexpr int SIZE = 32768, SETTLE = 2000;
  constexpr double AMPLITUDE = 0.5;
  const double scale = double(state.range(0)) / 100.0;
  std::vector<double> tones = {100.0};
  for (double hz = 1000.0; hz <= 20000.0; hz += 1000.0) tones.push_back(hz);
  tones.push_back(20500.0);
  tones.push_back(21000.0);
  double worst = -400.0, worst_high = -400.0, worst_at = 0.0;
  for (auto _ : state) {
    for (double tone : tones) {
      const int frames = int((SETTLE + SIZE + 200) * scale) + 200;
      std::vector<int16_t> samples(size_t(frames) * 2);
      for (int i = 0; i < frames; ++i)
        samples[2 * size_t(i)] = samples[2 * size_t(i) + 1] =
            int16_t(std::lround(AMPLITUDE * 32767 * std::sin(2 * M_PI * tone * i / SAMPLE_RATE)));
      StreamPtr sound = std::make_shared<const Stream>(samples, 2);
      Mixer mixer;
      SamplePlayer player(mixer);
      player.set_stream(sound);
      player.set_pitch_scale(scale);
      player.play(0.37 / SAMPLE_RATE);
      std::vector<float> out(size_t(SETTLE + SIZE) * 2), left(SIZE);
      mixer.render(out.data(), SETTLE + SIZE);
      for (int n = 0; n < SIZE; ++n) left[size_t(n)] = out[2 * size_t(SETTLE + n)];
      test::Spur spur = test::strongest_spur(test::deep_spectrum(left, SIZE), tone * scale);
      double db = test::to_db(spur.amplitude / AMPLITUDE);
      if (tone > 20000.0) {
        worst_high = std::max(worst_high, db);
      } else if (db > worst) {
        worst = db;
        worst_at = tone;
      }
    }
  }
  state.counters["worst_spur_db"] = worst;
  state.counters["worst_spur_tone_hz"] = worst_at;
  state.counters["worst_spur_above_20k_db"] = worst_high;
}
BENCHMARK(BM_ResamplerSpursAcrossTheBand)
    ->Arg(50)
    ->Arg(71)
    ->Arg(94)
    ->Arg(100)
    ->Arg(103)
    ->Arg(106)
    ->Arg(124)
    ->Arg(133)
    ->Arg(150)
    ->Arg(178)
    ->Arg(199)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin::audio
