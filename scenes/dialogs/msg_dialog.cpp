/*
 * Shows one message card: the constructor builds it with empty labels, _ready fills them and
 * starts the fade in, and OK removes the whole dialog.
 */
#include "scenes/dialogs/msg_dialog.h"

#include "platform/render/frame.h"
#include "platform/ui/theme.h"
#include "scenes/widgets/card_animation.h"

namespace tavrin::app {

namespace {

constexpr render::Rect PANEL{50, 340, 620, 600};

}  // namespace

MsgDialog::MsgDialog(std::string title_text, std::string teks_text)
    : ui::ColorRect("msg_dialog", render::FRAME, render::Color::hex(0x000000, 160)),
      title(std::move(title_text)),
      teks(std::move(teks_text)) {
  auto* dialog = add<ui::Panel>("dialog", PANEL);
  title_ = dialog->add<ui::Label>("title", "", render::Rect{40, 32, PANEL.w - 80, 96});
  title_->font_size = 34;
  title_->color = ui::theme::ACCENT;
  title_->autowrap = true;
  teks_ = dialog->add<ui::Label>("teks", "", render::Rect{40, 144, PANEL.w - 80, 304});
  teks_->autowrap = true;
  teks_->vertical_center = false;
  auto* ok =
      dialog->add<ui::Button>("btn_ok", "OK", render::Rect{(PANEL.w - 240) / 2, 472, 240, 96});
  ok->color = ui::theme::ACCENT_DARK;
  ok->on_pressed = [this] { _on_btn_ok_pressed(); };

  anim_ = add<scene::AnimationPlayer>("anim");
  fade_card_in(anim_->add_animation("show", SHOW_LENGTH), {this, dialog, {PANEL.x, PANEL.y}},
               SHOW_LENGTH);
}

void MsgDialog::_ready() {
  // The texts are copied from the public fields only here, so a requester may still change title
  // and teks after construction; a change made once the dialog is on the screen does not reach the
  // labels.
  title_->set_text(title);
  teks_->set_text(teks);
  anim_->play("show");
}

void MsgDialog::_on_btn_ok_pressed() {
  queue_free();
}

}  // namespace tavrin::app
