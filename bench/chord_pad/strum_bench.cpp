// How a fast strum keeps its timing: a finger lands left of a block's strings and sweeps across
// all six in 30 ms, crossing them at random moments against the frames. The screen runs at `fps`
// frames a second and the sound is rendered in blocks of `block` frames, on one simulated clock (as
// a device pulls its blocks, each at its own time), so any interleaving of the two is met. Every
// string plays a flat step instead of its pluck, so the output is a staircase whose rises are the
// onsets, exact to the frame.
//
// Counters (ms): spacing_err_p50/_p95/_max, how far each onset lies from where the first onset
// plus the finger's crossing interval puts it; first_delay_p50/_max, from the finger crossing
// string 6 to its onset in the rendered output (the one frame of hold-back included, the
// device's own buffer not); and strums, missed (strums with fewer than six onsets).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "platform/audio/stream.h"
#include "platform/os/system_services.h"
#include "platform/scene/scene_tree.h"
#include "scenes/app/bridge.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/senar.h"

namespace {

using namespace tavrin;

constexpr double STEP = 0.1;
constexpr double STRUM_SECONDS = 0.030;

Value e_major() {
  List frets, fingers;
  for (int f : {0, 2, 2, 1, 0, 0}) {
    frets.emplace_back(int64_t(f));
    fingers.emplace_back(int64_t(0));
  }
  return Value(Dict{{"key", "E"},
                    {"suffix", "major"},
                    {"frets", Value(std::move(frets))},
                    {"fingers", Value(std::move(fingers))},
                    {"base_fret", int64_t(1)},
                    {"barres", Value(List{})},
                    {"capo", false}});
}

struct Stats {
  double p50 = 0, p95 = 0, max = 0;
};
Stats stats(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[size_t(std::lround(q * double(v.size() - 1)))]; };
  return {at(0.5), at(0.95), v.back()};
}

// Args: frames per second, audio block frames.
void BM_StrumKeepsItsSpacing(benchmark::State& state) {
  const double fps = double(state.range(0));
  const int block = int(state.range(1));
  setenv("TAVRIN_ASSET_DIR", TAVRIN_BENCH_ASSET_DIR, 1);
  const auto dir =
      std::filesystem::temp_directory_path() / ("tavrin_bench_strum_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct App {
    std::filesystem::path dir;
    std::unique_ptr<audio::Mixer> mixer = std::make_unique<audio::Mixer>();
    std::unique_ptr<scene::SceneTree> tree;
    ~App() {
      tree.reset();
      app::destroy_global();
      os::install_services(nullptr);
      mixer.reset();
      std::filesystem::remove_all(dir);
    }
  } a{dir};
  app::setup_audio_buses(*a.mixer);
  app::Global& g = app::create_global({dir, "bench-device"});
  g.mixer = a.mixer.get();
  g.enter_tree();
  g.appdata["flags"]["show_chord_guide_anim"] = false;
  g.save_appdata();
  g.chordsdata["current_active_chords"] = Value(Dict{{"Emajor_1", e_major()}});
  g.save_chordsdata();
  os::install_services(os::make_headless_services([] {}));
  a.tree = std::make_unique<scene::SceneTree>();
  scene::SceneTree& tree = *a.tree;
  app::install_shell_objects(tree);
  app::register_shell_screens(tree);
  app::register_chord_pad_screen(tree);
  tree.change_scene(app::ChordsGuitar::PATH);
  tree.flush();
  auto* pad = dynamic_cast<app::ChordsGuitar*>(tree.current_scene());
  if (!pad || !pad->block(0)) {
    state.SkipWithError("the pad did not open");
    return;
  }
  app::ChordBlock* chord = pad->block(0);
  std::vector<int16_t> samples(size_t(audio::SAMPLE_RATE), int16_t(std::lround(STEP * 32768)));
  for (int s = 1; s <= 6; ++s) {
    auto step = std::make_shared<const audio::Stream>(samples, 1);
    chord->tone_player(s)->senar()->player()->set_stream(step);
  }
  auto edge = [&](int s) { return chord->tone_player(s)->frame_rect(); };
  const double width = edge(1).w;
  const double y = edge(1).y + edge(1).h / 2;
  const double speed = 6 * width / STRUM_SECONDS;

  // One clock for both: the next frame and the next block, whichever comes first.
  const double frame = 1.0 / fps;
  double next_frame = 0, next_block = 0;
  uint64_t rendered = 0;
  std::vector<float> buf(2 * size_t(block));
  std::vector<double> spacing_err, first_delay;
  int missed = 0;
  std::mt19937 random(11);
  // The finger lands on the chord's name, left of string 6, and sweeps at one speed from there:
  // it reaches string 6 this long after landing.
  std::uniform_real_distribution<double> lead_in(0.0005, 0.012);

  auto run_until = [&](double t, const std::function<void(double)>& at_frame,
                       const std::function<void(uint64_t, float)>& heard) {
    while (std::min(next_frame, next_block) < t) {
      if (next_frame <= next_block) {
        if (at_frame) at_frame(next_frame);
        tree.frame(frame);
        a.mixer->process_main_thread();
        next_frame += frame;
      } else {
        a.mixer->render(buf.data(), block);
        for (int i = 0; i < block; ++i)
          if (heard) heard(rendered + uint64_t(i), buf[size_t(2 * i)]);
        rendered += uint64_t(block);
        next_block = double(rendered) / audio::SAMPLE_RATE;
      }
    }
  };
  run_until(0.5, nullptr, nullptr);

  for (auto _ : state) {
    const double start = next_frame;
    const double x_start = edge(6).x - speed * lead_in(random);
    std::vector<double> crossed;  // strings 6 to 1, seconds
    for (int s = 6; s >= 1; --s) crossed.push_back(start + (edge(s).x - x_start) / speed);
    const double end = crossed.back() + width / speed;
    bool down = false;
    std::vector<double> onsets;
    auto finger = [&](double t) {
      if (t < start) return;
      const Vec2 p{x_start + speed * (t - start), y};
      using K = input::TouchEvent::Kind;
      if (!down) {
        tree.handle_input(input::TouchEvent{K::Down, 0, p});
        down = true;
      } else if (t < end + frame) {
        tree.handle_input(input::TouchEvent{K::Move, 0, p});
      } else if (t < end + 3 * frame) {
        tree.handle_input(input::TouchEvent{K::Up, 0, p});
      }
    };
    auto heard = [&](uint64_t n, float v) {
      if (v > (double(onsets.size()) + 0.5) * STEP)
        onsets.push_back(double(n) / audio::SAMPLE_RATE);
    };
    run_until(end + 0.15, finger, heard);
    if (onsets.size() != 6) {
      ++missed;
    } else {
      for (size_t k = 1; k < 6; ++k)
        spacing_err.push_back(1000 * std::abs((onsets[k] - onsets[0]) - (crossed[k] - crossed[0])));
      first_delay.push_back(1000 * (onsets[0] - crossed[0]));
    }
    // Back to silence for the next strum.
    pad->stop_all_sound();
    run_until(next_frame + 0.1, nullptr, nullptr);
  }
  const Stats err = stats(spacing_err), delay = stats(first_delay);
  state.counters["spacing_err_p50_ms"] = err.p50;
  state.counters["spacing_err_p95_ms"] = err.p95;
  state.counters["spacing_err_max_ms"] = err.max;
  state.counters["first_delay_p50_ms"] = delay.p50;
  state.counters["first_delay_max_ms"] = delay.max;
  state.counters["strums"] = double(first_delay.size());
  state.counters["missed"] = missed;
}
BENCHMARK(BM_StrumKeepsItsSpacing)
    ->ArgNames({"fps", "block"})
    ->ArgsProduct({{60, 90, 120}, {256, 1024}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
