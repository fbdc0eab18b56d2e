// A take streamed to the disk: what it costs the audio thread per 256-frame block (with and
// without a take, the writer running on its own thread as the app's main thread does), and how
// much memory an hour-long take holds while it is written.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/capture.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "scenes/recorder/take_file.h"
#include "tests/support/temp_dir.h"
#include "bench/support/resident_memory.h"

namespace tavrin {
namespace {

using Clock = std::chrono::steady_clock;

audio::StreamPtr tone(double hz) {
  std::vector<int16_t> s(size_t(audio::SAMPLE_RATE) * 4 * 2);
  for (size_t i = 0; i < s.size() / 2; ++i)
    s[2 * i] = s[2 * i + 1] = int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / 44100));
  return std::make_shared<const audio::Stream>(s, 2);
}

// The app's buses: six voices on the guitar bus, sent to the recording bus and its tap.
struct Rig {
  audio::Mixer mixer;
  audio::Capture* tap;
  std::vector<std::unique_ptr<audio::SamplePlayer>> voices;
  test::TempDir dir;
  app::TakeFile take{dir.path()};

  Rig() {
    mixer.set_bus_count(5);
    mixer.set_bus_name(2, "Recording");
    tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
    mixer.set_bus_send(3, "Recording");
    for (int v = 0; v < 6; ++v) {
      auto p = std::make_unique<audio::SamplePlayer>(mixer);
      p->set_stream(tone(110.0 * (v + 1)));
      p->set_bus(3);
      p->set_volume_db(-20);
      audio::SamplePlayer* raw = p.get();
      p->on_finished = [raw] { raw->play(); };
      p->play();
      voices.push_back(std::move(p));
    }
    mixer.process_main_thread();
  }
  void start_take() {
    std::string error;
    take.begin(&error);
    tap->set_spill([this](std::span<const int16_t> f) { return take.append(f); });
    tap->set_recording_active(true);
  }
};

using bench::rss_kb;

// The audio thread renders 256-frame blocks at four times real time while this thread (the
// app's main thread) hands chunks over and writes the take once a frame. Counters: the mean and
// the worst block, in microseconds and as a share of the block's 5.8 ms.
void BM_AudioBlockWhileATakeIsWritten(benchmark::State& state) {
  const bool taking = state.range(0) != 0;
  constexpr int BLOCK = 256;
  constexpr double PACE = 4.0;
  const auto block_time = std::chrono::duration<double>(BLOCK / 44100.0 / PACE);
  for (auto _ : state) {
    Rig rig;
    if (taking) rig.start_take();
    rig.mixer.process_main_thread();
    std::atomic<bool> done{false};
    double worst = 0, total = 0;
    long blocks = 0;
    std::thread audio([&] {
      std::vector<float> out(2 * BLOCK);
      auto next = Clock::now();
      for (int i = 0; i < int(44100 * 20 / BLOCK); ++i) {  // 20 s of sound
        const auto t0 = Clock::now();
        rig.mixer.render(out.data(), BLOCK);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        worst = std::max(worst, us);
        total += us;
        ++blocks;
        next += std::chrono::duration_cast<Clock::duration>(block_time);
        std::this_thread::sleep_until(next);
      }
      done = true;
    });
    while (!done) {
      rig.mixer.process_main_thread();
      std::this_thread::sleep_for(std::chrono::microseconds(int(1e6 / 60 / PACE)));
    }
    audio.join();
    rig.mixer.process_main_thread();
    const double block_us = 1e6 * BLOCK / 44100.0;
    state.counters["mean_us"] = total / double(blocks);
    state.counters["worst_us"] = worst;
    state.counters["mean_pct_of_block"] = 100 * total / double(blocks) / block_us;
    if (taking) {
      rig.tap->set_recording_active(false);
      state.counters["take_s"] = double(rig.take.frames()) / 44100;
    }
  }
}
BENCHMARK(BM_AudioBlockWhileATakeIsWritten)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime();

// An hour of sound fed to the capture as fast as it renders, the take written once a frame.
// Counter: the most resident memory the take added at any point, in MB.
void BM_HourLongTakeMemory(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    rig.start_take();
    std::vector<float> out(2 * 735);
    const long before = rss_kb();
    long peak = before;
    const long frames = 60L * 60 * 60;
    for (long f = 0; f < frames; ++f) {
      rig.mixer.render(out.data(), 735);
      rig.mixer.process_main_thread();
      if (f % 600 == 0) peak = std::max(peak, rss_kb());
    }
    rig.tap->set_recording_active(false);
    std::string error;
    rig.take.finish(&error);
    peak = std::max(peak, rss_kb());
    state.counters["take_hours"] = double(rig.take.frames()) / 44100 / 3600;
    state.counters["peak_added_MB"] = double(peak - before) / 1024;
    state.counters["peak_rss_MB"] = double(peak) / 1024;
  }
}
BENCHMARK(BM_HourLongTakeMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tavrin
