// The desktop's sound device through SDL: what buffer it gave, how regularly it asks for sound,
// how many of its calls came late against a steady clock, and how soon a started player is heard.
//
// SDL picks the driver as the app would; SDL_AUDIODRIVER chooses another (dummy, disk, alsa with
// AUDIODEV=null, pulseaudio). The counters:
//   obtained_rate, obtained_buffer_frames, buffer_ms    what the device gave
//   callbacks, period_ms, period_max_ms                 the device's calls and their spacing
//   late_callbacks    calls that began more than one buffer behind a steady 44 100 Hz clock
//                     (started at the first call, restarted at each late one): the dropouts a
//                     sound card would have had
//   clock_ratio       frames asked for / (elapsed seconds x 44 100): 1 for a true-rate device
//   start_to_sound_ms, start_to_sound_worst_ms          play() on the main thread to the block
//                     that carries the sound leaving the mixer (the device buffer comes on top)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/backends/sdl_audio_device.h"
#include "platform/audio/capture.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#if TAVRIN_HAVE_EFFECTS
#include "platform/audio/effects/effect_factory.h"
#endif

namespace tavrin::audio {
namespace {

using Clock = std::chrono::steady_clock;

// On "Master", on the audio thread: stamps every block into memory sized up front, and notes
// when sound first passes after being armed.
class BlockClock final : public Effect {
 public:
  explicit BlockClock(size_t capacity) : times_(capacity), frames_(capacity) {}
  std::string_view kind() const override { return "BlockClock"; }
  std::span<const ParamInfo> params() const override { return {}; }
  void prepare(float, int) override {}
  void reset() override {}
  void set_param(int, float) override {}
  void process(float* l, float*, int frames) override {
    const Clock::time_point now = Clock::now();
    size_t n = count.load(std::memory_order_relaxed);
    if (n < times_.size()) {
      times_[n] = now;
      frames_[n] = frames;
      count.store(n + 1, std::memory_order_release);
    }
    if (!armed.load(std::memory_order_acquire)) return;
    for (int i = 0; i < frames; ++i)
      if (l[i] != 0.0f) {
        heard_at = now;
        armed.store(false, std::memory_order_release);
        return;
      }
  }
  Clock::time_point time(size_t i) const { return times_[i]; }
  int frames(size_t i) const { return frames_[i]; }

  std::atomic<size_t> count{0};
  std::atomic<bool> armed{false};
  Clock::time_point heard_at;

 private:
  std::vector<Clock::time_point> times_;
  std::vector<int> frames_;
};

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A long, quiet, steady sound for the load voices.
StreamPtr hum() {
  std::vector<int16_t> samples(size_t(SAMPLE_RATE) * 4 * 2);
  for (size_t i = 0; i < samples.size() / 2; ++i)
    samples[2 * i] = samples[2 * i + 1] =
        int16_t(300.0 * std::sin(2.0 * M_PI * 110.0 * double(i) / SAMPLE_RATE));
  return std::make_shared<const Stream>(samples, 2);
}

// Arg: voices playing on a bus with every effect on while the device runs (0: an idle mixer).
void BM_DesktopDevice(benchmark::State& state) {
  const int voices = int(state.range(0));
  const double seconds = 5.0;  // measured, after the device's first second of sound
  Mixer mixer;
  mixer.set_bus_count(2);
#if TAVRIN_HAVE_EFFECTS
  for (auto kind : EFFECT_KINDS)
    mixer.set_bus_effect_enabled(1, mixer.add_bus_effect(1, make_effect(kind), std::string(kind)),
                                 true);
#endif
  auto clock_owned = std::make_unique<BlockClock>(size_t((seconds + 2.0) * SAMPLE_RATE / 16));
  BlockClock* clock = clock_owned.get();
  mixer.set_bus_effect_enabled(0, mixer.add_bus_effect(0, std::move(clock_owned), "clock"), true);
  std::vector<std::unique_ptr<SamplePlayer>> load;
  StreamPtr steady = hum();
  for (int v = 0; v < voices; ++v) {
    load.push_back(std::make_unique<SamplePlayer>(mixer));
    SamplePlayer* p = load.back().get();
    p->set_stream(steady);
    p->set_bus(1);
    p->set_pitch_scale(std::exp2((v % 25 - 12) / 12.0));
    p->on_finished = [p] { p->play(); };
    p->play(0.01 * v);
  }
  SamplePlayer probe(mixer);
  probe.set_stream(std::make_shared<const Stream>(std::vector<int16_t>(2 * 4410, 1000), 2));

  SdlAudioDevice device;
  std::string error;
  if (!device.open(mixer, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A device may take a while to start streaming (a sound server connects and fills its
  // buffer); the measuring begins once it has asked for a second of sound.
  const auto run_main_thread_while = [&](auto&& more) {
    const Clock::time_point from = Clock::now();
    while (more(ms_between(from, Clock::now()))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      mixer.process_main_thread();
    }
  };
  run_main_thread_while(
      [&](double ms) { return mixer.get_rendered_frames() < SAMPLE_RATE && ms < 10000.0; });
  const size_t first_block = clock->count.load(std::memory_order_acquire);
  const Clock::time_point measuring = Clock::now();
  double total_ms = 0.0, worst_ms = 0.0;
  int heard = 0, unheard = 0;
  for (auto _ : state) {
    probe.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + state.iterations() % 7));
    mixer.process_main_thread();
    clock->armed.store(true, std::memory_order_release);
    const Clock::time_point start = Clock::now();
    probe.play();
    while (clock->armed.load(std::memory_order_acquire) && ms_between(start, Clock::now()) < 500) {
    }
    if (clock->armed.exchange(false)) {
      ++unheard;
      continue;
    }
    const double ms = ms_between(start, clock->heard_at);
    ++heard;
    total_ms += ms;
    worst_ms = std::max(worst_ms, ms);
  }
  // The rest of the measuring time, with the main thread's frames as the app runs them.
  run_main_thread_while(
      [&](double) { return ms_between(measuring, Clock::now()) < seconds * 1000.0; });
  device.close();

  // Blocks back to calls: one call renders obtained_buffer_frames in blocks of at most 256.
  const int buffer = device.obtained_buffer_frames();
  const size_t blocks = clock->count.load(std::memory_order_acquire);
  std::vector<Clock::time_point> calls;
  int in_call = 0;
  for (size_t i = first_block; i < blocks; ++i) {
    if (in_call == 0) calls.push_back(clock->time(i));
    in_call += clock->frames(i);
    if (in_call >= buffer) in_call = 0;
  }
  const double buffer_ms = 1000.0 * buffer / SAMPLE_RATE;
  double period_max = 0.0;
  int late = 0;
  // After a late call the clock starts again from it, as a card that ran dry resumes: each
  // late call is one dropout.
  for (size_t k = 1, anchor = 0; k < calls.size(); ++k) {
    period_max = std::max(period_max, ms_between(calls[k - 1], calls[k]));
    if (ms_between(calls[anchor], calls[k]) > double(k - anchor + 1) * buffer_ms) {
      ++late;
      anchor = k;
    }
  }
  const double elapsed_ms = calls.size() > 1 ? ms_between(calls.front(), calls.back()) : 0.0;
  state.counters["obtained_rate"] = device.obtained_rate();
  state.counters["obtained_buffer_frames"] = buffer;
  state.counters["buffer_ms"] = buffer_ms;
  state.counters["callbacks"] = double(calls.size());
  state.counters["period_ms"] = calls.size() > 1 ? elapsed_ms / double(calls.size() - 1) : 0.0;
  state.counters["period_max_ms"] = period_max;
  state.counters["late_callbacks"] = late;
  state.counters["clock_ratio"] =
      elapsed_ms > 0 ? double(calls.size() - 1) * buffer / (elapsed_ms / 1000.0 * SAMPLE_RATE)
                     : 0.0;
  state.counters["start_to_sound_ms"] = heard ? total_ms / heard : 0.0;
  state.counters["start_to_sound_worst_ms"] = worst_ms;
  state.counters["unheard"] = unheard;  // starts not heard within 500 ms
  state.SetLabel(device.driver_name());
}
BENCHMARK(BM_DesktopDevice)
    ->Arg(0)
    ->Arg(16)
    ->Arg(300)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin::audio
