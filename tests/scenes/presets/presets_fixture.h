#pragma once

// The preset list and the preset editor in a small app of their own: documents in a temporary
// user-data directory, the real mixer with the app's buses (rendered here when a test listens),
// the shell's popup, and a stand-in for the guitar screen they return to.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/os/system_services.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/bridge.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/dialogs/popup.h"
#include "scenes/presets/prepare_preset.h"
#include "scenes/presets/preset_editor.h"
#include "tests/scenes/app_tree_fixture.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

class PresetsTest : public AppTreeTest {
 protected:
  void SetUp() override {
    start_app("presets-test-device");
    start_tree();
    app::install_shell_objects(*tree);
    app::register_preset_screens(*tree);
    tree->register_screen("scenes/guitar", [] { return std::make_unique<ui::Control>("guitar"); });
  }

  void TearDown() override { stop_app(); }

  // Changes the stored document: edit(appdata) then save.
  void store(const std::function<void(Value& appdata)>& edit) {
    g().load_appdata();
    edit(g().appdata);
    ASSERT_TRUE(g().save_appdata());
  }
  void store_type(int type) {
    store([type](Value& d) { d["settings"]["app_mode"] = type; });
  }
  // The document as stored in its file.
  Value stored() {
    g().load_appdata();
    return g().appdata;
  }

  app::PresetEditor* open_editor(int mode, const std::string& name = {}) {
    g().app_mode = mode;
    g().curent_preset_name = name;
    tree->change_scene(app::PresetEditor::PATH);
    tree->flush();
    frames();
    return editor();
  }
  app::PresetEditor* editor() { return dynamic_cast<app::PresetEditor*>(tree->current_scene()); }
  app::PreparePreset* open_list() {
    tree->change_scene(app::PreparePreset::PATH);
    tree->flush();
    frames();
    return list();
  }
  app::PreparePreset* list() { return dynamic_cast<app::PreparePreset*>(tree->current_scene()); }
  std::string screen() const { return tree->current_scene_path(); }

  template <class T = scene::Node>
  T* node(std::string_view path) {
    return dynamic_cast<T*>(tree->resolve(path));
  }

  // ---- fingers ----
  using K = input::TouchEvent::Kind;
  void down(int finger, Vec2 p) { tree->handle_input(input::TouchEvent{K::Down, finger, p}); }
  void move(int finger, Vec2 p) { tree->handle_input(input::TouchEvent{K::Move, finger, p}); }
  void up(int finger, Vec2 p = {}) { tree->handle_input(input::TouchEvent{K::Up, finger, p}); }
  void tap(std::string_view path, int finger = 5) {
    auto* c = node<ui::Control>(path);
    ASSERT_NE(c, nullptr) << path;
    const Vec2 p = c->frame_rect().center();
    down(finger, p);
    frames();
    up(finger, p);
    frames();
  }
  void back() {
    tree->handle_input(input::BackRequest{});
    frames();
  }
  // Turns a knob as a finger does: it goes down on the dial, is held above (or below) the point
  // it went down on, one drag event per frame, and lifts. `moves` are (offset, events) pairs.
  void drag_knob(app::VolumePanel* knob, const std::vector<std::pair<double, int>>& moves) {
    ASSERT_NE(knob, nullptr);
    const Vec2 at = knob->frame_rect().center();
    down(0, at);
    frames();
    for (const auto& [offset, events] : moves) {
      for (int i = 0; i < events; ++i) {
        move(0, at + Vec2{0, offset});
        frames();
      }
    }
    up(0, at);
    frames();
  }
  // Turns the knob of the slider to `value` (to within its step) with drag events of 1, 0.1 and
  // 0.01 degree, as a player homing in on a value would.
  void turn_to(app::ParamSlider* s, double value) {
    ASSERT_NE(s, nullptr);
    const double target = (value - s->min_value()) / (s->max_value() - s->min_value()) *
                          app::VolumePanel::MAX_POINT_ROTATE;
    std::vector<std::pair<double, int>> moves;
    double angle = s->knob()->angle();
    for (double degrees : {1.0, 0.1, 0.01}) {
      const int n = int((target - angle) / degrees);
      if (n == 0) continue;
      moves.emplace_back(-(n > 0 ? 1 : -1) * degrees * app::VolumePanel::MOTION_SPEED, std::abs(n));
      angle += n * degrees;
    }
    drag_knob(s->knob(), moves);
  }

  // ---- the preset bus ----
  int bus_pos(std::string_view effect) {
    for (int p = 0; p < mixer->get_bus_effect_count(app::Global::PRESET_BUS); ++p)
      if (mixer->get_bus_effect_name(app::Global::PRESET_BUS, p) == effect) return p;
    return -1;
  }
  bool bus_on(std::string_view effect) {
    return mixer->is_bus_effect_enabled(app::Global::PRESET_BUS, bus_pos(effect));
  }
  double bus_param(std::string_view effect, std::string_view param) {
    return mixer->get_bus_effect_param(app::Global::PRESET_BUS, bus_pos(effect), param);
  }

  static std::string notice() { return app::popup().last_text(); }
};

}  // namespace tavrin::test
