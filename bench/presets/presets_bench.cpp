// The preset editor against the clock: opening it in edit mode on a preset with all twelve
// effects on (the screen built, the document read again, every control set, the preset bus
// reset and the preset applied, its first frame and drawing), the same beside 0 to 1000 other
// stored presets, and one drag event on a knob (the slider, its caption and the bus parameter),
// all on the main thread.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_app.h"
#include "platform/audio/mixer.h"
#include "platform/os/asset_dir.h"
#include "platform/os/system_services.h"
#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/bridge.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/presets/prepare_preset.h"
#include "scenes/presets/preset_editor.h"
#include "scenes/presets/preset_params.h"

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;
using K = input::TouchEvent::Kind;

// Every control of every effect, each at the middle of its range.
Value everything_on() {
  Dict preset;
  for (const app::PresetEffect& e : app::preset_effects()) {
    Dict group;
    for (const app::PresetParam& p : e.controls)
      group.set(p.key, p.is_slider ? Value((p.min + p.max) / 2) : Value(1));
    preset.set(e.name, Value(std::move(group)));
  }
  return Value(std::move(preset));
}

struct App : bench::BenchApp {
  std::vector<float> block = std::vector<float>(2 * audio::MAX_BLOCK_FRAMES);

  explicit App(int others = 0) : BenchApp("presets", TAVRIN_BENCH_ASSET_DIR) {
    start_global();
    Dict& presets = app::global().appdata["presets"].dict();
    for (int i = 1; i <= others; ++i) presets.set("Stored " + std::to_string(i), everything_on());
    presets.set("Everything", everything_on());
    app::global().save_appdata();
    start_tree();
    install_shell();
    app::register_preset_screens(*tree);
    tree->register_screen("scenes/guitar", [] { return std::make_unique<ui::Control>("guitar"); });
  }
  void render_block() {
    mixer->render(block.data(), audio::MAX_BLOCK_FRAMES);
    mixer->process_main_thread();
  }
  app::PresetEditor* open_editor() {
    app::global().app_mode = app::Global::PRESET_EDIT_MODE;
    app::global().curent_preset_name = "Everything";
    tree->change_scene(app::PresetEditor::PATH);
    tree->flush();
    frame();
    return dynamic_cast<app::PresetEditor*>(tree->current_scene());
  }
};

void BM_OpenEditorOnEveryEffect(benchmark::State& state) {
  App a(int(state.range(0)));
  render::OffscreenFrame frame(os::font_file());
  if (!frame.ok()) {
    state.SkipWithError("no offscreen frame");
    return;
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    app::PresetEditor* e = a.open_editor();
    a.tree->draw(frame.begin_frame());
    frame.end_frame();
    const auto t1 = Clock::now();
    if (!e || !e->toggle("StereoEnhance")->pressed())
      state.SkipWithError("the preset did not load");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // Off the clock: leaving, and the audio thread taking the rebuilt chain.
    a.tree->change_scene("scenes/guitar");
    a.tree->flush();
    a.frame();
    a.render_block();
  }
}
// The argument: how many other presets the document holds.
BENCHMARK(BM_OpenEditorOnEveryEffect)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One drag event on the Delay window's first tap knob: the dial turns a degree up or down (the
// finger alternately held above and below the point it went down on), the slider and its
// caption follow, and the parameter goes to the preset bus.
void BM_KnobDragEvent(benchmark::State& state) {
  App a;
  app::PresetEditor* e = a.open_editor();
  app::ParamSlider* s = e ? e->slider("delay_tap1DelayMs") : nullptr;
  if (!s) {
    state.SkipWithError("no editor");
    return;
  }
  e->toggle("Delay")->set_pressed(false);
  e->toggle("Delay")->set_pressed(true);  // its window shown
  a.frame();
  const Vec2 at = s->knob()->frame_rect().center();
  a.tree->handle_input(input::TouchEvent{K::Down, 0, at});
  const double before = s->value();
  a.tree->handle_input(input::TouchEvent{K::Move, 0, at + Vec2{0, 160.0}});
  if (s->value() == before) {
    state.SkipWithError("the knob did not turn");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    const Vec2 p = at + Vec2{0, (i++ % 2 == 0) ? -160.0 : 160.0};
    const auto t0 = Clock::now();
    a.tree->handle_input(input::TouchEvent{K::Move, 0, p});
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    a.render_block();  // the audio thread drains the commands
  }
  a.tree->handle_input(input::TouchEvent{K::Up, 0, at});
}
BENCHMARK(BM_KnobDragEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
