// One frame of a busy screen: the frame's work (ticks, per-frame hooks, animations) and drawing
// its 200 elements. The canvas here only counts calls, so this measures the tree and the
// controls, not the rasteriser.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/canvas_layer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle_button.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/touch_button.h"
#include "tests/platform/ui/recording_canvas.h"

namespace {

using namespace tavrin;

// A guitar-like screen: 6 x 8 cells (each a touch area with a touch button) seen through the
// view of the neck, and a bar of buttons, toggles, labels and sliders: 200 elements in all.
std::unique_ptr<scene::Node> busy_screen() {
  auto screen = std::make_unique<scene::Node>("guitar");
  auto* cam = screen->add<ui::Camera>("Camera");
  cam->zoom = {1.1, 1.1};
  auto* neck = screen->add<ui::Control>("neck");
  int elements = 0;
  for (int s = 1; s <= 6; ++s) {
    auto* row =
        neck->add<ui::Control>(std::to_string(s), render::Rect{60.0 + (s - 1) * 120, 0, 120, 4800});
    for (int c = 0; c < 8; ++c) {
      auto* cell = row->add<ui::TouchArea>(std::to_string(c), render::Rect{0, c * 192.0, 120, 192});
      auto* btn = cell->add<ui::TouchButton>("TouchButton", render::Rect{0, 0, 120, 166});
      btn->on_pressed = [](const input::TouchEvent&) {};
      cell->add<ui::Label>("note_name", "C#", render::Rect{0, 60, 120, 40})->align =
          render::Align::Center;
      elements += 3;
    }
  }
  auto* bar = screen->add<scene::CanvasLayer>("neck_setup", 1);
  auto* panel = bar->add<ui::Panel>("gui_bg", render::Rect{0, 1040, render::FRAME_WIDTH, 240});
  ++elements;
  auto* anim = panel->add<scene::AnimationPlayer>("anim");
  anim->add_animation("pulse", 1.0, true)
      .track([panel](double v) { panel->opacity = v; }, {{0, 1}, {0.5, 0.8}, {1, 1}});
  anim->play("pulse");
  for (int i = 0; elements < 200; ++i) {
    double x = (i % 6) * 118.0 + 4, y = 1050 + (i / 6 % 2) * 110.0;  // stacked in two rows
    switch (i % 4) {
      case 0:
        panel->add<ui::Button>("b" + std::to_string(i), "Rec", render::Rect{x, y - 1040, 110, 96});
        break;
      case 1:
        panel->add<ui::ToggleButton>("t" + std::to_string(i), "Fx",
                                     render::Rect{x, y - 1040, 110, 96});
        break;
      case 2:
        panel->add<ui::Label>("l" + std::to_string(i), "00:00", render::Rect{x, y - 1040, 110, 96});
        break;
      default:
        panel->add<ui::Slider>("s" + std::to_string(i), render::Rect{x, y - 1040, 110, 96}, 0, 100,
                               1);
    }
    ++elements;
  }
  return screen;
}

void BM_BusyScreenFrame(benchmark::State& state) {
  scene::SceneTree tree;
  tree.root()->add_child(busy_screen());
  test::RecordingCanvas canvas;
  canvas.record = false;
  for (auto _ : state) {
    tree.frame(1.0 / 60.0);
    canvas.count = 0;
    tree.draw(canvas);
    benchmark::DoNotOptimize(canvas.count);
  }
  state.counters["draw_calls"] = double(canvas.count);
}
BENCHMARK(BM_BusyScreenFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A drag across the neck: each move finds what lies under the finger.
void BM_DragAcrossTheNeck(benchmark::State& state) {
  scene::SceneTree tree;
  tree.root()->add_child(busy_screen());
  using Kind = input::TouchEvent::Kind;
  tree.handle_input(input::TouchEvent{Kind::Down, 0, {100, 100}});
  double y = 100;
  for (auto _ : state) {
    y = y > 1000 ? 100 : y + 7;
    tree.handle_input(input::TouchEvent{Kind::Move, 0, {100 + y / 3, y}});
  }
}
BENCHMARK(BM_DragAcrossTheNeck)->Unit(benchmark::kMicrosecond);

}  // namespace
