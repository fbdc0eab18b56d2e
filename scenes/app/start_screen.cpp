/*
 * Shows the app's name, the stored guitar type and an Exit button over a drawn set of strings, and
 * acts as the current playing screen while it is in the tree. The constructor builds the controls,
 * and _ready fills in what depends on the global state. The button and the back request both lead
 * to open_exit_dialog, which adds at most one dialog while its flag is set.
 */
#include "scenes/app/start_screen.h"

#include <memory>

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/theme.h"
#include "scenes/app/screen_paths.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace {

// The six strings drawn across the middle, thin E at the top.
constexpr double STRINGS_TOP = 560, STRING_GAP = 56;

// A stored value that matches neither case, unknown ones included, reads as electric.
const char* guitar_type_name(int64_t type) {
  switch (type) {
    case Global::GITAR_AKUSTIK:
      return "Acoustic guitar";
    case Global::GITAR_FINGERSTYLE:
      return "Fingerstyle guitar";
    default:
      return "Electric guitar";
  }
}

}  // namespace

StartScreen::StartScreen() : Control("start_screen", render::FRAME) {
  auto* title = add<ui::Label>("title", "Tavrin", render::Rect{0, 200, render::FRAME_WIDTH, 80});
  title->font_size = 64;
  title->align = render::Align::Center;
  title->color = ui::theme::TEXT;
  // Left empty here; _ready looks the label up by this name and sets its text, so the two names
  // must agree.
  auto* type = add<ui::Label>("guitar_type", "", render::Rect{0, 300, render::FRAME_WIDTH, 48});
  type->font_size = ui::theme::FONT_SIZE;
  type->align = render::Align::Center;
  type->color = ui::theme::MUTED;
  auto* exit = add<ui::Button>("btn_exit", "Exit", render::Rect{210, 1040, 300, 96});
  exit->on_pressed = [this] { _on_btn_exit_pressed(); };
}

void StartScreen::_ready() {
  set_current_playing_screen(this);
  global().app_mode = Global::SOLO_MODE;
  find<ui::Label>("guitar_type")->set_text(guitar_type_name(stored_guitar_type(global().appdata)));
}

// Undoes the registration made in _ready, passing the same pointer, so that this screen is not
// left as the current one after it leaves the tree.
void StartScreen::_exit_tree() {
  clear_current_playing_screen(this);
}

void StartScreen::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) open_exit_dialog();
}

void StartScreen::_on_btn_exit_pressed() {
  open_exit_dialog();
}

void StartScreen::open_exit_dialog() {
  // The tree is checked before the flag is set, so a request made outside the tree does not block
  // a later one.
  if (exit_dialog_is_added || !tree()) return;
  exit_dialog_is_added = true;  // also for a second request within this frame
  tree()->add_child_deferred(this, std::make_unique<ExitDialog>());
}

void StartScreen::draw(render::Canvas& canvas) {
  canvas.fill_rect(render::FRAME, ui::theme::STAGE);
  // Same rectangle as the panel below, drawn first so that the panel covers all but the soft edge.
  // It spans y 500 to 900 (6 * 56 + 64 = 400 high).
  canvas.shadow({60, STRINGS_TOP - 60, render::FRAME_WIDTH - 120, 6 * STRING_GAP + 64},
                ui::theme::RADIUS, 24, ui::theme::SHADOW);
  canvas.fill_rounded_rect({60, STRINGS_TOP - 60, render::FRAME_WIDTH - 120, 6 * STRING_GAP + 64},
                           ui::theme::RADIUS, ui::theme::PANEL);
  // The lines run from y 540 (s = 0) to 820 (s = 5), inside the panel, and thicken from 2 to 8.
  for (int s = 0; s < 6; ++s) {
    double y = STRINGS_TOP + s * STRING_GAP - 20;
    canvas.line({90, y}, {render::FRAME_WIDTH - 90, y}, 2 + s * 1.2, render::Color::hex(0xC9CED6));
  }
  // A pressed note on the third string, glowing as on the neck.
  Vec2 note{render::FRAME_WIDTH / 2, STRINGS_TOP + 2 * STRING_GAP - 20};
  // The centre is at y 652, the same height as the line for s = 2; the faint halo goes first,
  // under the solid dot.
  canvas.fill_circle(note, 26, ui::theme::ACCENT.with_alpha(60));
  canvas.fill_circle(note, 14, ui::theme::ACCENT);
}

void register_start_screen(scene::SceneTree& tree) {
  tree.register_screen(START_SCREEN, [] { return std::make_unique<StartScreen>(); });
}

}  // namespace tavrin::app
