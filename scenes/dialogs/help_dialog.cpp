/*
 * Builds a help card that starts hidden and is reused: show_dialog fills in the texts and plays
 * the fade in, hide_dialog plays the fade out. Both also switch the parent's is_gui_unlocked,
 * while open_ tells whether a fade out is due.
 */
#include "scenes/dialogs/help_dialog.h"

#include "platform/render/frame.h"
#include "platform/ui/theme.h"
#include "scenes/widgets/card_animation.h"

namespace tavrin::app {

namespace {

constexpr render::Rect PANEL{50, 410, 620, 460};

}  // namespace

HelpDialog::HelpDialog()
    : ui::ColorRect("help_dialog", render::FRAME, render::Color::hex(0x000000, 140)) {
  opacity = 0.0;
  hide();

  dialog_ = add<ui::Panel>("dialog", PANEL);
  title_ = dialog_->add<ui::Label>("title", "", render::Rect{40, 32, PANEL.w - 80, 56});
  title_->font_size = ui::theme::TITLE_FONT_SIZE;
  title_->color = ui::theme::ACCENT;
  teks_ = dialog_->add<ui::Label>("teks", "", render::Rect{40, 110, PANEL.w - 80, 200});
  teks_->autowrap = true;
  teks_->vertical_center = false;
  bt_exit_ =
      dialog_->add<ui::Button>("bt_exit", "OK", render::Rect{(PANEL.w - 240) / 2, 332, 240, 96});
  bt_exit_->color = ui::theme::ACCENT_DARK;
  bt_exit_->on_pressed = [this] { _on_bt_exit_pressed(); };

  anim_ = add<scene::AnimationPlayer>("anim");
  fade_card_in(anim_->add_animation("show_dialog", SHOW_LENGTH)
                   .track_bool([this](bool v) { set_visible(v); }, {{0.0, true}}),
               {this, dialog_, {PANEL.x, PANEL.y}}, SHOW_LENGTH);
  // The dialog is hidden only at the end of the fade; hiding it sooner would cut the fade off.
  anim_->add_animation("hide_dialog", HIDE_LENGTH)
      .track([this](double o) { opacity = o; }, {{0.0, 1.0}, {HIDE_LENGTH, 0.0}})
      .call(HIDE_LENGTH, [this] { hide(); });
}

HelpDialogHost* HelpDialog::host() const {
  // Null when the parent is no HelpDialogHost; the dialog then opens and closes without locking
  // anything.
  return dynamic_cast<HelpDialogHost*>(parent());
}

void HelpDialog::show_dialog(std::string_view title, std::string_view teks) {
  title_->set_text(std::string(title));
  teks_->set_text(std::string(teks));
  if (HelpDialogHost* h = host()) h->is_gui_unlocked = false;
  open_ = true;
  anim_->stop();
  anim_->play("show_dialog");
}

void HelpDialog::hide_dialog() {
  // A second call does not replay the fade, but still unlocks the parent below.
  if (open_) {
    open_ = false;
    anim_->stop();
    anim_->play("hide_dialog");
  }
  if (HelpDialogHost* h = host()) h->is_gui_unlocked = true;
}

}  // namespace tavrin::app
