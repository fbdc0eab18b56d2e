#pragma once

// The guitar screen in a small app of its own: documents in a temporary user-data directory, the
// real mixer with the app's buses (rendered here, block by block, so tests hear what the screen
// plays), the shell's popup and the screen tree driven frame by frame.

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
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/guitar_geometry.h"
#include "tests/scenes/app_tree_fixture.h"
#include "tests/support/pitch.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

// Pitch of a standard-tuned open string, by string number.
inline double open_string_hz(int senar) {
  static const double hz[] = {329.628, 246.942, 195.998, 146.832, 110.0, 82.407};
  return hz[senar - 1];
}

class GuitarTest : public AppTreeTest {
 protected:
  void SetUp() override {
    start_app("guitar-test-device");
    start_tree();
    g().scene_tree = tree.get();
    app::install_shell_objects(*tree);
    app::register_shell_screens(*tree);
    app::register_guitar_screens(*tree);
    app::register_chord_pad_screen(*tree);
    // No first-start notes unless a test asks for them.
    settings_flag("show_latency_note", false);
    settings_flag("show_multitouch_note", false);
  }

  void TearDown() override { stop_app(); }

 public:
  void settings_flag(const char* flag, bool on) {
    g().load_appdata();
    g().appdata["flags"][flag] = on;
    ASSERT_TRUE(g().save_appdata());
  }
  // Changes a stored setting: edit(settings) then save.
  void store(const std::function<void(Value& settings)>& edit) {
    g().load_appdata();
    edit(g().appdata["settings"]);
    ASSERT_TRUE(g().save_appdata());
  }

  app::Guitar* open() {
    tree->change_scene("scenes/guitar");
    tree->flush();
    frames(1);
    return screen();
  }
  app::Guitar* screen() { return dynamic_cast<app::Guitar*>(tree->current_scene()); }

  template <class T = scene::Node>
  T* node(std::string_view path) {
    return dynamic_cast<T*>(tree->resolve(path));
  }

  // Fingers on the frame.
  using K = input::TouchEvent::Kind;
  void down(int finger, Vec2 p) { tree->handle_input(input::TouchEvent{K::Down, finger, p}); }
  void move(int finger, Vec2 p) { tree->handle_input(input::TouchEvent{K::Move, finger, p}); }
  void up(int finger, Vec2 p = {}) { tree->handle_input(input::TouchEvent{K::Up, finger, p}); }
  // Frame point of a cell's touch button (its upper part) or of its harmonic strip.
  Vec2 cell_point(int senar, int cell) {
    auto* b = screen()->grip(senar, cell)->touch_button();
    render::Rect r = b->frame_rect();
    return {r.x + r.w / 2, r.y + r.h / 3};
  }
  Vec2 harmonic_point(int senar, int cell) {
    return screen()->grip(senar, cell)->harm_button()->frame_rect().center();
  }
  Vec2 centre_of(std::string_view path) {
    auto* c = node<ui::Control>(path);
    EXPECT_NE(c, nullptr) << path;
    return c ? c->frame_rect().center() : Vec2{};
  }
  void tap(std::string_view path, int finger = 5) {
    Vec2 p = centre_of(path);
    down(finger, p);
    frames();
    up(finger, p);
    frames();
  }

  // What the mixer plays.
  // The pitch heard over the next half second, the pluck's first 0.15 s skipped.
  double heard_hz(double min_hz = 60, double max_hz = 1500) {
    listen(0.15);
    std::vector<float> x = listen(0.35);
    YinOptions o;
    o.min_hz = min_hz;
    o.max_hz = max_hz;
    return median_pitch(std::span<const float>(x).subspan(0), 1024, o);
  }
  double heard_rms_db(double seconds = 0.1) {
    std::vector<float> x = listen(seconds);
    return rms_dbfs(x);
  }
};

}  // namespace tavrin::test
