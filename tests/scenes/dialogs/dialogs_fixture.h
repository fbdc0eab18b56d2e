#pragma once

// A small app around the dialogs: the process-wide objects, a playing screen that opens the exit
// dialog on the back request, documents in a temporary user-data directory, a share plugin that
// records what it is given and system services that count quit requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/share_plugin.h"
#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "scenes/app/bridge.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/global/app_context.h"
#include "scenes/global/global.h"
#include "scenes/global/playing_screen.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

struct SharedItem {
  std::string file, chooser_title;
  std::string title, subject, text;
};

class RecordingSharePlugin final : public os::SharePlugin {
 public:
  explicit RecordingSharePlugin(std::vector<SharedItem>* out) : out_(out) {}
  // A share sheet shows itself: nothing to tell.
  os::FileShareResult share_file(const std::filesystem::path& file,
                                 std::string_view chooser_title) override {
    out_->push_back({file.string(), std::string(chooser_title), {}});
    return {};
  }
  std::string share_text(std::string_view title, std::string_view subject,
                         std::string_view text) override {
    out_->push_back({{}, {}, std::string(title), std::string(subject), std::string(text)});
    return {};
  }

 private:
  std::vector<SharedItem>* out_;
};

// Stands for the guitar screen: registers itself, opens the exit dialog on the back request, and
// has a button in a corner that a touch under a dialog must not reach.
class TestPlayingScreen final : public ui::Control, public app::PlayingScreen {
 public:
  TestPlayingScreen() : ui::Control("guitar", render::FRAME) {
    auto* probe = add<ui::Button>("probe", "probe", render::Rect{0, 0, 200, 150});
    probe->on_pressed = [this] { ++probe_presses; };
  }
  int probe_presses = 0;
  static inline bool flag_when_leaving = true;

 protected:
  void _ready() override {
    app::set_current_playing_screen(this);
    app::global().app_mode = app::Global::SOLO_MODE;
  }
  void _input(const input::InputEvent& e) override {
    if (std::holds_alternative<input::BackRequest>(e)) app::add_exit_dialog(this);
  }
  void _exit_tree() override {
    flag_when_leaving = exit_dialog_is_added;
    app::clear_current_playing_screen(this);
  }
};

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::create_global({dir.path(), "dialogs-test-device"});
    os::install_services(os::make_headless_services([this] { ++quits; }));
    os::install_share_plugin(std::make_unique<RecordingSharePlugin>(&shared));
    tree = std::make_unique<scene::SceneTree>();
    app::install_shell_objects(*tree);
    app::register_shell_screens(*tree);
    tree->register_screen("scenes/guitar", [] { return std::make_unique<TestPlayingScreen>(); });
    tree->register_screen("scenes/setting", [] { return std::make_unique<ui::Control>(); });
    tree->on_screen_changed = [this](const std::string& path) { screens.push_back(path); };
  }

  void TearDown() override {
    tree.reset();
    os::install_share_plugin(nullptr);
    os::install_services(os::make_headless_services([] {}));
    app::reset_context();
  }

 public:
  void open(std::string_view screen) {
    tree->change_scene(screen);
    tree->flush();
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(scene::SceneTree::TICK);
  }

  // Frames until `done` holds or `limit` seconds have passed; the seconds it took.
  template <class F>
  double seconds_until(F done, double limit = 10.0) {
    int n = 0;
    while (!done() && n * scene::SceneTree::TICK < limit) {
      frames();
      ++n;
    }
    return n * scene::SceneTree::TICK;
  }

  template <class T = scene::Node>
  T* node(std::string_view path) {
    return dynamic_cast<T*>(tree->resolve(path));
  }

  // A finger lands on the centre of the element and lifts a frame later, as a user taps.
  void tap(std::string_view path, int finger = 0) {
    auto* c = node<ui::Control>(path);
    ASSERT_NE(c, nullptr) << "no element " << path;
    tap_at(c->frame_rect().center(), finger);
  }
  void tap_at(Vec2 p, int finger = 0) {
    using K = input::TouchEvent::Kind;
    tree->handle_input(input::TouchEvent{K::Down, finger, p});
    frames();
    tree->handle_input(input::TouchEvent{K::Up, finger, p});
    frames();
  }

  void back() {
    tree->handle_input(input::BackRequest{});
    frames();
  }

  template <class T>
  int count(const scene::Node* n = nullptr) {
    if (!n) n = tree->root();
    int c = dynamic_cast<const T*>(n) ? 1 : 0;
    for (const auto& child : n->children()) c += count<T>(child.get());
    return c;
  }

  TestPlayingScreen* playing() { return dynamic_cast<TestPlayingScreen*>(tree->current_scene()); }

  int stored_guitar_type() {
    app::global().load_appdata();
    return int(app::global().appdata["settings"]["app_mode"].as_int(-1));
  }
  void store_guitar_type(int type) {
    app::global().appdata["settings"]["app_mode"] = type;
    ASSERT_TRUE(app::global().save_appdata());
  }

  TempDir dir;
  std::unique_ptr<scene::SceneTree> tree;
  std::vector<SharedItem> shared;
  std::vector<std::string> screens;
  int quits = 0;
};

}  // namespace tavrin::test
