// Opening the recordings list on 500 takes of ten minutes each: building the screen (the
// directory listed, every take's length read from its WAV headers), its first frame and its first
// drawing. The takes are sparse files, so a list that read whole files would read 53 GB here.
// Then the same open on 10 to 20 000 takes beside the floor any list pays (the folder listed,
// each header read, the names sorted), a frame of the open list, and selecting long takes, which
// are read from the disk as they play.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/bench_app.h"
#include "bench/support/resident_memory.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/core/little_endian.h"
#include "platform/os/asset_dir.h"
#include "platform/os/system_services.h"
#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/bridge.h"
#include "scenes/com_scene/playlist_file_name_button.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/recorder/record_playlist.h"

namespace {

using namespace tavrin;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int TAKES = 500;
constexpr uint64_t TAKE_BYTES = uint64_t(10 * 60 * 44100) * 4;  // ten minutes, 16-bit stereo

// A ten-minute take: our 44-byte header, then a hole the size of its samples.
void write_sparse_take(const fs::path& file) {
  audio::WavData header;
  std::vector<uint8_t> bytes = audio::encode_wav(header);
  const uint32_t data = uint32_t(TAKE_BYTES);
  store_le32(bytes.data() + 4, 36 + data);
  store_le32(bytes.data() + 40, data);
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  fs::resize_file(file, 44 + TAKE_BYTES);
}

// With `midi`, each take has its MIDI file beside it.
struct App : bench::BenchApp {
  explicit App(int takes = TAKES, bool midi = false)
      : BenchApp("recordings", TAVRIN_BENCH_ASSET_DIR) {
    for (int i = 1; i <= takes; ++i) {
      char name[48];
      std::snprintf(name, sizeof name, "evening take %03d.wav", i);
      write_sparse_take(dir / name);
      if (midi) std::ofstream(dir / fs::path(name).replace_extension(".mid")) << "MThd";
    }
    start_global();
    start_tree();
    install_shell();
    app::register_record_playlist_screen(*tree);
    tree->register_screen("scenes/guitar", [] { return std::make_unique<ui::Control>("guitar"); });
  }
};

// The list opened from the guitar screen as a player opens it: built, its first frame and its
// drawing. Milliseconds; the take count checked.
double timed_open(benchmark::State& state, App& a, render::OffscreenFrame& frame, int takes) {
  a.tree->change_scene("scenes/guitar");
  a.tree->flush();
  const auto t0 = Clock::now();
  a.tree->change_scene(app::RecordPlaylist::PATH);
  a.tree->flush();
  a.tree->frame(scene::SceneTree::TICK);
  a.tree->draw(frame.begin_frame());
  frame.end_frame();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  state.SetIterationTime(ms / 1000.0);
  auto* list = dynamic_cast<app::RecordPlaylist*>(a.tree->current_scene());
  if (!list || list->take_count() != size_t(takes)) state.SkipWithError("takes missing");
  return ms;
}

void BM_OpenListOf500Takes(benchmark::State& state) {
  App a;
  render::OffscreenFrame frame(os::font_file());
  if (!frame.ok()) {
    state.SkipWithError("no offscreen frame");
    return;
  }
  double worst_ms = 0;
  for (auto _ : state) worst_ms = std::max(worst_ms, timed_open(state, a, frame, TAKES));
  state.counters["worst_ms"] = worst_ms;
}
BENCHMARK(BM_OpenListOf500Takes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The list opened (built, its first frame and drawing) on as many takes as the argument. Counter:
// the I/O floor below measured on the same folder, and the list's time over it.
double io_floor_ms(const fs::path& dir);

void open_list(benchmark::State& state, bool midi) {
  const int takes = int(state.range(0));
  App a(takes, midi);
  render::OffscreenFrame frame(os::font_file());
  if (!frame.ok()) {
    state.SkipWithError("no offscreen frame");
    return;
  }
  double total_ms = 0;
  for (auto _ : state) total_ms += timed_open(state, a, frame, takes);
  double floor_ms = 1e9;
  for (int i = 0; i < 5; ++i) floor_ms = std::min(floor_ms, io_floor_ms(a.dir));
  const double mean_ms = total_ms / double(std::max<int64_t>(1, state.iterations()));
  state.counters["io_floor_ms"] = floor_ms;
  state.counters["over_floor"] = mean_ms / floor_ms;
}
void BM_OpenList(benchmark::State& state) {
  open_list(state, false);
}
BENCHMARK(BM_OpenList)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with every take's MIDI file beside it: a folder of twice the files, each take's marked.
void BM_OpenListWithMidi(benchmark::State& state) {
  open_list(state, true);
}
BENCHMARK(BM_OpenListWithMidi)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What any list of the folder pays: its names, each take's 44-byte header, the names sorted.
double io_floor_ms(const fs::path& dir) {
  const auto t0 = Clock::now();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(".wav")) continue;
    char header[44];
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    benchmark::DoNotOptimize(::pread(fd, header, sizeof header, 0));
    ::close(fd);
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  benchmark::DoNotOptimize(names.data());
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A frame of the open list while a take plays: the progress moves and the screen is drawn.
void BM_FrameOfTheOpenList(benchmark::State& state) {
  App a;
  render::OffscreenFrame frame(os::font_file());
  if (!frame.ok()) {
    state.SkipWithError("no offscreen frame");
    return;
  }
  a.tree->change_scene(app::RecordPlaylist::PATH);
  a.tree->flush();
  for (auto _ : state) {
    a.tree->frame(scene::SceneTree::TICK);
    a.mixer->process_main_thread();
    a.tree->draw(frame.begin_frame());
    frame.end_frame();
  }
}
BENCHMARK(BM_FrameOfTheOpenList)->Unit(benchmark::kMillisecond);

// Pressing an entry of a ten-minute take until it plays: its header and its first seconds are
// read on the main thread, so this is how long the screen stands still.
// The list opened, and its first entry when it is `take` (else the bench is skipped).
app::RecordPlaylist* open_on(App& a, const char* path) {
  a.tree->change_scene(path);
  a.tree->flush();
  return dynamic_cast<app::RecordPlaylist*>(a.tree->current_scene());
}
app::PlaylistFileNameButton* first_entry(benchmark::State& state, app::RecordPlaylist* list,
                                         const fs::path& take) {
  app::PlaylistFileNameButton* entry = list ? list->entries().front() : nullptr;
  if (!entry || entry->path != take.string()) {
    state.SkipWithError("the long take is not first");
    return nullptr;
  }
  return entry;
}

void BM_SelectATenMinuteTake(benchmark::State& state) {
  App a;
  const fs::path take = a.dir / "aaa long take.wav";
  {
    audio::WavData wav;
    wav.samples.assign(size_t(TAKE_BYTES / 2), 1000);
    std::string error;
    if (!audio::write_wav(take, wav, &error)) state.SkipWithError(error.c_str());
  }
  auto* list = open_on(a, app::RecordPlaylist::PATH);
  app::PlaylistFileNameButton* entry = first_entry(state, list, take);
  if (!entry) return;
  for (auto _ : state) {
    entry->set_pressed(true);
    benchmark::DoNotOptimize(list->player()->is_playing());
    state.PauseTiming();
    entry->set_pressed(false);
    list->player()->unload();
    a.mixer->process_main_thread();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectATenMinuteTake)->Unit(benchmark::kMillisecond)->Iterations(5);

using bench::rss_kb;

// Selecting a take of 2 GiB (three and a half hours) and letting it play for five seconds, a
// frame at a time with the sound rendered alongside: the take is read from the disk as it plays.
// Counters: the longest the screen stood still (the press, or any frame with its top-up of the
// take), and the most memory the take added meanwhile. The take is a sparse file, so the disk's
// own speed is left out: what is measured is what the app does.
void BM_SelectATwoGibTake(benchmark::State& state) {
  App a;
  const fs::path take = a.dir / "aaa very long take.wav";
  {
    audio::WavData header;
    std::vector<uint8_t> bytes = audio::encode_wav(header);
    const uint32_t data = uint32_t(2u << 30);
    store_le32(bytes.data() + 4, 36 + data);
    store_le32(bytes.data() + 40, data);
    if (FILE* f = std::fopen(take.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    fs::resize_file(take, 44 + uint64_t(data));
  }
  auto* list = open_on(a, app::RecordPlaylist::PATH);
  app::PlaylistFileNameButton* entry = first_entry(state, list, take);
  if (!entry) return;
  std::vector<float> out(2 * 735);
  double worst_ms = 0, select_ms = 0, added_mb = 0;
  for (auto _ : state) {
    const long before = rss_kb();
    long peak = before;
    auto t0 = Clock::now();
    entry->set_pressed(true);
    select_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    worst_ms = std::max(worst_ms, select_ms);
    for (int f = 0; f < 300; ++f) {
      a.mixer->render(out.data(), 735);  // the audio thread's part, not the screen's
      t0 = Clock::now();
      a.frame();
      worst_ms =
          std::max(worst_ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (f % 30 == 0) peak = std::max(peak, rss_kb());
    }
    peak = std::max(peak, rss_kb());
    added_mb = std::max(added_mb, double(peak - before) / 1024);
    if (!list->player()->is_playing() || list->player()->starved_frames() != 0)
      state.SkipWithError("the take did not play through");
    state.PauseTiming();
    entry->set_pressed(false);
    list->player()->unload();
    a.frame();
    state.ResumeTiming();
  }
  state.counters["select_ms"] = select_ms;
  state.counters["worst_ui_block_ms"] = worst_ms;
  state.counters["added_MB"] = added_mb;
}
BENCHMARK(BM_SelectATwoGibTake)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
