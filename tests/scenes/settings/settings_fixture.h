#pragma once

// The settings screens in a small app of their own: documents in a temporary user-data
// directory, the real mixer with the app's buses and its trace of sample starts, the shell's
// popup, a stand-in guitar screen to leave to, and the tree driven frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/os/system_services.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/bridge.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/settings/guide_setting.h"
#include "scenes/settings/help.h"
#include "scenes/settings/percussion_setting.h"
#include "scenes/settings/setting.h"
#include "tests/scenes/app_tree_fixture.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

struct Start {
  std::string sample;  // the path's end after "sound/"
  double pitch;
};

class SettingsTest : public AppTreeTest {
 protected:
  void SetUp() override {
    start_app("settings-test-device", [this](audio::Mixer& m) {
      m.set_trace([this](const std::string& line) { trace.push_back(line); });
    });
    start_tree();
    app::install_shell_objects(*tree);
    app::register_setting_screen(*tree);
    app::register_guide_setting_screen(*tree);
    app::register_percussion_setting_screen(*tree);
    app::register_help_screen(*tree);
    tree->register_screen("scenes/guitar", [] { return std::make_unique<ui::Control>("guitar"); });
  }
  void TearDown() override { stop_app(); }

 public:
  void store(const std::function<void(Value& appdata)>& edit) {
    g().load_appdata();
    edit(g().appdata);
    ASSERT_TRUE(g().save_appdata());
  }
  // The document as its file holds it now.
  Value stored() {
    g().load_appdata();
    return g().appdata;
  }

  template <class Screen>
  Screen* open(const char* path) {
    tree->change_scene(path);
    tree->flush();
    frames(1);
    trace.clear();
    return dynamic_cast<Screen*>(tree->current_scene());
  }
  std::string screen_path() const { return tree->current_scene_path(); }

  void seconds(double s) { frames(int(s * 60 + 0.5)); }

  template <class T = ui::Control>
  T* node(std::string_view path) {
    return dynamic_cast<T*>(tree->resolve(path));
  }
  std::string text(std::string_view path) {
    auto* l = node<ui::Label>(path);
    EXPECT_NE(l, nullptr) << path;
    return l ? l->text() : std::string{};
  }
  bool shown(std::string_view path) {
    auto* n = tree->resolve(path);
    return n && n->is_visible_in_tree();
  }

  using K = input::TouchEvent::Kind;
  Vec2 centre_of(std::string_view path) {
    auto* c = node<ui::Control>(path);
    EXPECT_NE(c, nullptr) << path;
    return c ? c->frame_rect().center() : Vec2{};
  }
  void down(std::string_view path, int finger = 3) {
    tree->handle_input(input::TouchEvent{K::Down, finger, centre_of(path)});
    frames();
  }
  void up(std::string_view path, int finger = 3) {
    tree->handle_input(input::TouchEvent{K::Up, finger, centre_of(path)});
    frames();
  }
  void tap(std::string_view path) {
    const Vec2 p = centre_of(path);
    tree->handle_input(input::TouchEvent{K::Down, 3, p});
    frames();
    tree->handle_input(input::TouchEvent{K::Up, 3, p});
    frames();
  }
  void back() {
    tree->handle_input(input::BackRequest{});
    frames();
  }

  // The sample starts traced since the screen opened (or the last clear).
  std::vector<Start> starts() {
    std::vector<Start> out;
    for (const std::string& line : trace) {
      std::istringstream words(line);
      std::string sample, start, path, pitch_word;
      double pitch = 0;
      if (!(words >> sample >> start >> path >> pitch_word >> pitch) || start != "start") continue;
      // The last "sound/": the checkout's own folders may hold the word too.
      const auto at = path.rfind("sound/");
      out.push_back({at == std::string::npos ? path : path.substr(at + 6), pitch});
    }
    return out;
  }

  std::vector<std::string> trace;
};

}  // namespace tavrin::test
