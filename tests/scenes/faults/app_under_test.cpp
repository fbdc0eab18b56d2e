/*
 * Assembles the whole app on headless services and drives it from replay text in fixed time steps.
 * The constructor connects the global object, mixer, services and scene tree before registering
 * the screens, and the destructor takes them apart so that no pointer outlives its target. Opening
 * a screen ends in the same loop that plays replays, where tree, mixer and notices advance
 * together frame by frame. The trace goes to a temporary file that is read back piece by piece.
 */
#include "tests/scenes/faults/app_under_test.h"

#include <vector>

#include "platform/os/system_services.h"
#include "platform/shell/headless_run.h"
#include "platform/shell/replay.h"
#include "platform/shell/replay_player.h"
#include "platform/shell/trace.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/bridge.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/global/app_context.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/presets/prepare_preset.h"
#include "scenes/recorder/record_playlist.h"
#include "scenes/settings/guide_setting.h"
#include "scenes/settings/help.h"
#include "scenes/settings/percussion_setting.h"
#include "scenes/settings/setting.h"

namespace tavrin::test {

AppUnderTest::AppUnderTest() {
  trace_ = std::tmpfile();
  shell::set_trace_output(trace_);
  app::Global& g = app::create_global({dir.path(), "faults-test-device"});
  g.appdata["flags"]["show_latency_note"] = false;
  g.appdata["flags"]["show_multitouch_note"] = false;
  g.save_appdata();
  mixer_ = std::make_unique<audio::Mixer>();
  app::setup_audio_buses(*mixer_);
  g.mixer = mixer_.get();
  g.enter_tree();
  os::install_services(os::make_headless_services([] {}));
  tree_ = std::make_unique<scene::SceneTree>();
  g.scene_tree = tree_.get();
  // Trace times follow the simulated time of the tree, not the wall clock. The lambda holds a raw
  // pointer, so the clock must be cleared before the tree is destroyed.
  shell::set_trace_clock([t = tree_.get()] { return t->time(); });
  app::register_shell_screens(*tree_);
  app::register_guitar_screens(*tree_);
  app::register_chord_pad_screen(*tree_);
  app::register_record_playlist_screen(*tree_);
  app::register_setting_screen(*tree_);
  app::register_guide_setting_screen(*tree_);
  app::register_percussion_setting_screen(*tree_);
  app::register_help_screen(*tree_);
  app::register_preset_screens(*tree_);
  app::register_chord_screens(*tree_);
  app::install_shell_objects(*tree_);
}

AppUnderTest::~AppUnderTest() {
  shell::set_trace_clock(nullptr);
  tree_.reset();
  // Cleared before the mixer is freed, since the global object lives on until reset_context.
  app::global().mixer = nullptr;
  mixer_.reset();
  app::reset_context();
  os::install_services(nullptr);
  shell::set_trace_output(nullptr);
  std::fclose(trace_);
}

bool AppUnderTest::open(const std::string& screen, std::string* error) {
  if (!tree_->change_scene(screen)) {
    *error = "no screen " + screen;
    return false;
  }
  tree_->flush();
  return play("", error);
}

bool AppUnderTest::play(std::string_view replay, std::string* error) {
  std::optional<shell::Replay> parsed = shell::parse_replay(replay, error);
  if (!parsed) return false;
  shell::ReplayPlayer player(std::move(*parsed), *tree_);
  std::vector<float> block(2 * shell::AUDIO_FRAMES_PER_FRAME);
  for (long frame = 0;; ++frame) {
    // Computed from the frame number instead of summed, so rounding does not build up. Each call
    // starts again at zero, which makes replay times relative to that call.
    const double now = double(frame) * shell::REPLAY_FRAME;
    if (player.finished(now)) return true;
    if (!player.begin_frame(now)) {
      *error = player.error();
      return false;
    }
    tree_->frame(shell::REPLAY_FRAME);
    mixer_->process_main_thread();
    app::show_queued_document_notice();
    mixer_->render(block.data(), shell::AUDIO_FRAMES_PER_FRAME);
    if (!player.end_frame([](const std::filesystem::path&, std::string*) { return false; })) {
      *error = player.error();
      return false;
    }
  }
}

std::string AppUnderTest::control_state(const std::string& path) const {
  scene::Node* node = tree_->resolve(path);
  if (!node) return "absent";
  if (auto* toggle = dynamic_cast<ui::ToggleButton*>(node))
    return toggle->pressed() ? "pressed" : "released";
  return "shown";
}

// Reads from the last position handed out to the current end: with 120 read and 200 written, it
// returns 80 bytes. The final seek puts the stream back at the end, so later trace lines append
// and the switch from reading to writing is valid.
std::string AppUnderTest::take_trace() {
  std::fflush(trace_);
  const long end = std::ftell(trace_);
  std::string out(size_t(end - trace_read_), '\0');
  std::fseek(trace_, trace_read_, SEEK_SET);
  const size_t got = std::fread(out.data(), 1, out.size(), trace_);
  out.resize(got);
  std::fseek(trace_, end, SEEK_SET);
  trace_read_ = end;
  return out;
}

}  // namespace tavrin::test
