/*
 * Shows a fixed notice with one button and acts as the current playing screen while it is in the
 * tree. The button and the back request both lead to open_exit_dialog(), which queues the dialog
 * as a child of this screen.
 */
#include "scenes/acoustic_placeholder.h"

#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/exit_dialog.h"
#include "scenes/global.h"

namespace tavrin::app {

AcousticPlaceholder::AcousticPlaceholder() : Control("chords_guitar", {0, 0, 720, 1280}) {
  auto* title = add<ui::Label>("title", "Acoustic guitar", render::Rect{0, 420, 720, 60});
  title->font_size = ui::theme::TITLE_FONT_SIZE;
  title->align = render::Align::Center;
  title->color = ui::theme::TEXT;
  auto* text = add<ui::Label>("teks",
                              "The chord pad for the acoustic guitar is not ready yet. Choose "
                              "another guitar type to play.",
                              render::Rect{80, 500, 560, 160});
  text->autowrap = true;
  text->align = render::Align::Center;
  text->font_size = ui::theme::SMALL_FONT_SIZE;
  text->color = ui::theme::MUTED;
  auto* choose = add<ui::Button>("btn_guitar_type", "Guitar type", render::Rect{200, 720, 320, 96});
  choose->on_pressed = [this] { open_exit_dialog(); };
}

// Registers this screen as the playing one; _exit_tree() takes that back.
void AcousticPlaceholder::_ready() {
  set_current_playing_screen(this);
  global().app_mode = Global::SOLO_MODE;
}

void AcousticPlaceholder::_exit_tree() { clear_current_playing_screen(this); }

void AcousticPlaceholder::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) open_exit_dialog();
}

void AcousticPlaceholder::open_exit_dialog() {
  // The flag is set before the deferred add takes place, so a second request in between does not
  // queue another dialog. Outside a tree there is nothing to queue it on.
  if (exit_dialog_is_added || !tree()) return;
  exit_dialog_is_added = true;
  tree()->add_child_deferred(this, std::make_unique<ExitDialog>());
}

void AcousticPlaceholder::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, 720, 1280}, ui::theme::STAGE);
}

}  // namespace tavrin::app
