// Touch to sound on the desktop, end to end: the app's window loop (SDL video, so run it under
// xvfb-run on a machine without a display) and its sound card (SdlAudioDevice at the app's
// 256-frame request), with the guitar screen (or the acoustic type's chord pad) built as the app
// opens it and the first-start notes already answered.
//
// A second thread plays the finger: it waits until the sound has died away, sleeps a random
// while (so the touch lands at any point of the audio callback's and the frame's cycle), pushes
// an SDL touch-down (or a left mouse button press) on a fret cell, waits until the note leaves the
// mixer, then lifts. The window loop handles the events exactly as in the app. Three clocks on the
// way:
//   pushed  steady clock just before SDL_PushEvent (SDL stamps the event itself in the same
//           call, in whole milliseconds)
//   sent    main thread: the note's start command goes to the mixer (seen through the mixer's
//           trace, called a few microseconds after the command is queued, so a callback that
//           starts in between makes sent -> out a hair below zero)
//   out     audio thread: the end of the device callback whose buffer carries the first audible
//           frame (seen by the device's block observer)
// Counters (each as _min, _p50, _p95, _max, in ms):
//   to_sent       pushed -> sent: the event waiting for the main thread and being handled
//   to_out        sent -> out: waiting for the next callback, which applies the command at its
//                 start, and rendering it
//   offset        the first audible frame's place in that buffer
//   total         pushed -> out + offset: to the first audible sample leaving the mixer (the
//                 device's own buffer comes on top)
// and obtained_rate, obtained_buffer_frames, buffer_ms (what the device gave), sdl_stamp_to_sent
// _max_ms (the same first step on SDL's millisecond event clock, as a cross-check), phase_p50_ms
// (where in the callback period the touches landed), callback_gap_max_ms (the longest wait
// between the callback before and the one that carried a note: a device calling late stretches
// to_out past one buffer), over_7ms, unheard and noisy.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/backends/sdl_audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/input/sdl_input.h"
#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/desktop_window.h"
#include "platform/ui/touch_button.h"
#include "scenes/app/bridge.h"
#include "scenes/app/screen_paths.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

double ms(int64_t ns) {
  return double(ns) / 1e6;
}

// Below about -80 dBFS a frame counts as silence.
constexpr float AUDIBLE = 1e-4f;

// On the audio thread, after each callback: when armed, the first buffer with an audible frame.
// Also how long the output has been silent, so the next touch starts from quiet.
struct Listener {
  std::atomic<bool> armed{false};
  std::atomic<int64_t> out_ns{0};
  std::atomic<int> offset{0};
  std::atomic<int64_t> gap_ns{0};  // from the callback before to the one that carried the note
  std::atomic<int64_t> last_callback_ns{0};
  std::atomic<int64_t> quiet_frames{0};
  std::atomic<int64_t> callbacks{0};

  static void observe(void* user, const float* out, int frames) {
    auto* self = static_cast<Listener*>(user);
    const int64_t t = now_ns();
    int first = -1;
    for (int i = 0; i < frames && first < 0; ++i)
      if (std::abs(out[2 * i]) > AUDIBLE || std::abs(out[2 * i + 1]) > AUDIBLE) first = i;
    if (first < 0) {
      self->quiet_frames.fetch_add(frames, std::memory_order_relaxed);
    } else {
      self->quiet_frames.store(0, std::memory_order_relaxed);
      if (self->armed.load(std::memory_order_acquire)) {
        self->out_ns.store(t, std::memory_order_relaxed);
        self->offset.store(first, std::memory_order_relaxed);
        self->gap_ns.store(t - self->last_callback_ns.load(std::memory_order_relaxed),
                           std::memory_order_relaxed);
        self->armed.store(false, std::memory_order_release);
      }
    }
    self->last_callback_ns.store(t, std::memory_order_release);
    self->callbacks.fetch_add(1, std::memory_order_release);
  }
};

struct Stats {
  double min = 0, p50 = 0, p95 = 0, max = 0;
};

Stats stats(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[size_t(std::lround(q * double(v.size() - 1)))]; };
  return {v.front(), at(0.5), at(0.95), v.back()};
}

void put(benchmark::State& state, const std::string& name, const Stats& s) {
  state.counters[name + "_min"] = s.min;
  state.counters[name + "_p50"] = s.p50;
  state.counters[name + "_p95"] = s.p95;
  state.counters[name + "_max"] = s.max;
}

// Waits until done() or the time is up; false on time-out or when the run stops.
template <class Done>
bool wait_until(Done done, double timeout_ms, const std::atomic<bool>& stop) {
  const int64_t until = now_ns() + int64_t(timeout_ms * 1e6);
  while (!done()) {
    if (stop.load(std::memory_order_acquire) || now_ns() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Args: touches, 1 to press with the mouse (the desktop's finger) instead of a touchscreen, and
// 1 to touch a string of the chord pad (the acoustic type's screen) instead of a fret cell.
void BM_DesktopTouchToSound(benchmark::State& state) {
  const int touches = int(state.range(0));
  const bool mouse = state.range(1) != 0;
  const bool pad = state.range(2) != 0;
  setenv("TAVRIN_ASSET_DIR", TAVRIN_BENCH_ASSET_DIR, 1);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tavrin_bench_desktop_touch_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  std::atomic<int64_t> sent_ns{0};
  std::atomic<uint32_t> sent_ticks{0};
  std::atomic<int> frames{0};
  std::atomic<bool> stop{false};
  Listener listener;

  // The app's order: mixer and device, the tree, the shared state, the screens; torn down the
  // other way round, whichever way the run ends.
  struct App {
    std::filesystem::path dir;
    std::unique_ptr<audio::Mixer> mixer = std::make_unique<audio::Mixer>();
    audio::SdlAudioDevice device;
    std::unique_ptr<scene::SceneTree> tree;
    bool global = false, video = false;
    ~App() {
      tree.reset();
      if (global) app::destroy_global();
      os::install_services(nullptr);
      device.close();
      mixer.reset();
      if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      std::filesystem::remove_all(dir);
    }
  } a{dir};
  audio::Mixer& mixer = *a.mixer;
  app::setup_audio_buses(mixer);
  mixer.set_trace([&](const std::string& line) {
    if (line.starts_with("sample start") && sent_ns.load(std::memory_order_relaxed) == 0) {
      sent_ticks.store(SDL_GetTicks(), std::memory_order_relaxed);
      sent_ns.store(now_ns(), std::memory_order_release);
    }
  });
  a.device.set_block_observer(&Listener::observe, &listener);
  std::string error;
  if (!a.device.open(mixer, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string audio_driver = a.device.driver_name();
  // The window loop would start the video itself; started here, its driver can be named.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError((std::string("no video: ") + SDL_GetError()).c_str());
    return;
  }
  a.video = true;
  const char* video_name = SDL_GetCurrentVideoDriver();
  const std::string video_driver = video_name ? video_name : "";

  a.tree = std::make_unique<scene::SceneTree>();
  scene::SceneTree& tree = *a.tree;
  os::install_services(os::make_desktop_services([&tree] { tree.quit(); }));
  app::Global& g = app::create_global({dir, "bench-device"});
  a.global = true;
  g.mixer = &mixer;
  g.scene_tree = &tree;
  g.enter_tree();
  g.appdata["flags"]["show_latency_note"] = false;
  g.appdata["flags"]["show_multitouch_note"] = false;
  g.appdata["flags"]["show_chord_guide_anim"] = false;
  if (pad) g.appdata["settings"]["app_mode"] = app::Global::GITAR_AKUSTIK;
  g.save_appdata();
  app::register_shell_screens(tree);
  app::register_guitar_screens(tree);
  app::register_chord_pad_screen(tree);
  app::install_shell_objects(tree);
  tree.change_scene(app::GUITAR_SCREEN);
  tree.flush();
  tree.flush();  // the acoustic type hands over to the pad
  // A pad's string rings on after the lift: it is stopped there, on the main thread.
  std::atomic<bool> silence{false};

  shell::WindowOptions options;
  options.font_file = std::filesystem::path(TAVRIN_BENCH_ASSET_DIR) / "fonts" / "DejaVuSans.ttf";
  options.screenshot_dir = dir;
  options.awaits_reports = [&] { return mixer.awaits_reports(); };
  options.after_frame = [&] {
    if (silence.exchange(false, std::memory_order_acq_rel))
      if (auto* chords = dynamic_cast<app::ChordsGuitar*>(tree.current_scene()))
        chords->stop_all_sound();
    mixer.process_main_thread();
    frames.fetch_add(1, std::memory_order_release);
  };

  // The cell (or string) under the finger, as a fraction of the window (where SDL puts touches).
  Vec2 cell;
  if (auto* guitar = dynamic_cast<app::Guitar*>(tree.current_scene()); guitar && !pad) {
    cell = guitar->grip(2, 4)->touch_button()->frame_rect().center();
  } else if (auto* chords = dynamic_cast<app::ChordsGuitar*>(tree.current_scene());
             chords && pad && chords->block(0)) {
    cell = chords->block(0)->tone_player(2)->touch_button()->frame_rect().center();
  } else {
    state.SkipWithError("the screen did not open");
    return;
  }
  const input::FrameView view = input::letterboxed_view(options.width, options.height,
                                                        render::FRAME_WIDTH, render::FRAME_HEIGHT);
  const float fx = float((view.x + cell.x * view.w / render::FRAME_SIZE.x) / options.width);
  const float fy = float((view.y + cell.y * view.h / render::FRAME_SIZE.y) / options.height);

  std::vector<double> to_sent, to_out, offset, total, phase, gap;
  double sdl_stamp_max = 0;
  int unheard = 0, over = 0, noisy = 0;
  const double period_ms = 1000.0 * a.device.obtained_buffer_frames() / audio::SAMPLE_RATE;

  std::thread finger([&] {
    auto push = [&](bool down) {
      SDL_Event e{};
      if (mouse) {
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = 1;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(std::lround(fx * float(options.width)));
        e.button.y = int(std::lround(fy * float(options.height)));
      } else {
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = 1;
      }
      SDL_PushEvent(&e);  // stamps e.common.timestamp
      return e.common.timestamp;
    };
    // Running: the first frames done (a still screen runs no more) and the device past its
    // first second of sound.
    const bool running = wait_until(
        [&] {
          return frames.load(std::memory_order_acquire) > 0 &&
                 mixer.get_rendered_frames() > uint64_t(audio::SAMPLE_RATE);
        },
        15000, stop);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> pause_ms(0.0, 25.0);
    for (int i = 0; running && i < touches; ++i) {
      // From silence: the last note's release (and any effect tail) has died away.
      if (!wait_until(
              [&] {
                return listener.quiet_frames.load(std::memory_order_relaxed) >
                       audio::SAMPLE_RATE / 20;
              },
              3000, stop)) {
        ++noisy;
        continue;
      }
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause_ms(random)));
      sent_ns.store(0, std::memory_order_relaxed);
      listener.armed.store(true, std::memory_order_release);
      const int64_t pushed = now_ns();
      const int64_t last_callback = listener.last_callback_ns.load(std::memory_order_acquire);
      const uint32_t stamp = push(true);
      const bool heard =
          wait_until([&] { return !listener.armed.load(std::memory_order_acquire); }, 500, stop);
      const int64_t sent = sent_ns.load(std::memory_order_acquire);
      if (!heard || sent == 0) {
        listener.armed.store(false, std::memory_order_release);
        ++unheard;
      } else {
        const int64_t out = listener.out_ns.load(std::memory_order_relaxed);
        const double off =
            1000.0 * listener.offset.load(std::memory_order_relaxed) / audio::SAMPLE_RATE;
        to_sent.push_back(ms(sent - pushed));
        to_out.push_back(ms(out - sent));
        offset.push_back(off);
        total.push_back(ms(out - pushed) + off);
        if (total.back() > 7.0) ++over;
        gap.push_back(ms(listener.gap_ns.load(std::memory_order_relaxed)));
        phase.push_back(std::fmod(ms(pushed - last_callback), period_ms));
        sdl_stamp_max = std::max(
            sdl_stamp_max, double(int64_t(sent_ticks.load(std::memory_order_relaxed)) - stamp));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      push(false);
      if (pad) silence.store(true, std::memory_order_release);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });

  shell::RunResult result;
  for (auto _ : state) result = shell::run_window(tree, options);
  stop.store(true, std::memory_order_release);
  finger.join();
  if (result.status != 0) {
    state.SkipWithError(result.error.c_str());
    return;
  }

  put(state, "to_sent", stats(to_sent));
  put(state, "to_out", stats(to_out));
  put(state, "offset", stats(offset));
  put(state, "total", stats(total));
  state.counters["phase_p50_ms"] = stats(phase).p50;
  state.counters["callback_gap_max_ms"] = stats(gap).max;
  state.counters["sdl_stamp_to_sent_max_ms"] = sdl_stamp_max;
  state.counters["obtained_rate"] = a.device.obtained_rate();
  state.counters["obtained_buffer_frames"] = a.device.obtained_buffer_frames();
  state.counters["buffer_ms"] = period_ms;
  state.counters["heard"] = double(total.size());
  state.counters["over_7ms"] = over;
  state.counters["unheard"] = unheard;
  state.counters["noisy"] = noisy;  // skipped: the output never fell silent before the touch
  state.SetLabel(std::string(pad ? "pad " : "") + (mouse ? "mouse" : "touch") + ", audio " +
                 audio_driver + ", video " + video_driver);
}
BENCHMARK(BM_DesktopTouchToSound)
    ->ArgNames({"touches", "mouse", "pad"})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({200, 0, 1})
    ->Args({200, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
