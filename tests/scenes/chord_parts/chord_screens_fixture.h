#pragma once

// The chord screens in a small app of their own: the chord-pad document in a temporary user-data
// directory, the shell's popup, and a stand-in pad at the pad's path, driven frame by frame and
// touched the way a finger would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/system_services.h"
#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/bridge.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/global/app_context.h"
#include "scenes/global/global.h"
#include "scenes/dialogs/popup.h"
#include "tests/scenes/offscreen_shots.h"
#include "tests/support/chord_records.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

class ChordScreensTest : public ::testing::Test {
 protected:
  static constexpr const char* DEVICE = "chord-screens-test-device";

  void SetUp() override {
    app::create_global({dir.path(), DEVICE});
    os::install_services(os::make_headless_services([] {}));
    make_tree();
  }
  void TearDown() override {
    tree.reset();
    app::reset_context();
  }
  void make_tree() {
    tree = std::make_unique<scene::SceneTree>();
    app::install_shell_objects(*tree);
    app::register_chord_screens(*tree);
    tree->register_screen(app::CHORD_PAD_SCREEN,
                          [] { return std::make_unique<ui::Control>("chords_guitar"); });
  }
  // The app closed and started again on the same files.
  void restart() {
    tree.reset();
    app::destroy_global();
    app::create_global({dir.path(), DEVICE});
    make_tree();
  }

  template <class T>
  T* open(const char* path) {
    tree->change_scene(path);
    tree->flush();
    frames();
    return dynamic_cast<T*>(tree->current_scene());
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(scene::SceneTree::TICK);
  }
  const std::string& screen() const { return tree->current_scene_path(); }

  using K = input::TouchEvent::Kind;
  void tap_at(Vec2 p, int finger = 0) {
    tree->handle_input(input::TouchEvent{K::Down, finger, p});
    frames();
    tree->handle_input(input::TouchEvent{K::Up, finger, p});
    frames();
  }
  void tap(const ui::Control* c) {
    ASSERT_NE(c, nullptr);
    tap_at(c->frame_rect().center());
  }
  void drag(Vec2 from, Vec2 to, int finger = 0) {
    tree->handle_input(input::TouchEvent{K::Down, finger, from});
    for (int i = 1; i <= 8; ++i) {
      tree->handle_input(input::TouchEvent{K::Move, finger, from + (to - from) * (i / 8.0)});
      frames();
    }
    tree->handle_input(input::TouchEvent{K::Up, finger, to});
    frames();
  }
  // Drags the list the way a finger would until the child lies wholly in its view.
  void scroll_into_view(const ui::Control* list, const ui::Control* child) {
    ASSERT_NE(child, nullptr);
    const render::Rect view = list->frame_rect();
    const Vec2 mid = view.center();
    for (int i = 0; i < 20; ++i) {
      const render::Rect r = child->frame_rect();
      if (r.y + r.h > view.y + view.h)
        drag(mid + Vec2{0, 100}, mid - Vec2{0, 100});
      else if (r.y < view.y)
        drag(mid - Vec2{0, 100}, mid + Vec2{0, 100});
      else
        return;
    }
    ADD_FAILURE() << "never came into view";
  }
  void back() {
    tree->handle_input(input::BackRequest{});
    frames();
  }

  static app::Global& g() { return app::global(); }
  static Value& pad() { return g().chordsdata["current_active_chords"]; }
  static Value& user_chords() { return g().chordsdata["user_custom_chord"]; }
  // The chord-pad document as its file holds it now.
  static Value saved_document() {
    g().load_chordsdata();
    return g().chordsdata;
  }
  static std::string notice() { return app::popup().last_text(); }

  static std::filesystem::path font() { return shot_font(); }

  TempDir dir;
  std::unique_ptr<scene::SceneTree> tree;
};

inline int colour_distance(render::Color a, render::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace tavrin::test
