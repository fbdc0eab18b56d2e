/*
 * Builds a dimmed full-frame card with a text field and two buttons, and passes the answer to the
 * owner through on_ok and on_cancel. The "show" animation starts in _ready(). Cancel closes the
 * card itself, while OK leaves it open until the owner calls close(). Closing plays "close", and
 * the card is freed only when that animation finishes.
 */
#include "scenes/recorder/rename_card.h"

#include "platform/render/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/widgets/card_animation.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr Rect CARD{60, 380, 600, 384};

}  // namespace

RenameCard::RenameCard(const std::string& name)
    : ui::ColorRect("rename", render::FRAME, render::Color::hex(0x000000, 150)) {
  filter = scene::TouchFilter::Stop;
  auto* card = add<ui::Panel>("card", CARD);
  auto* title = card->add<ui::Label>("title", "Rename the take", Rect{32, 20, 536, 56});
  title->font_size = th::TITLE_FONT_SIZE;
  title->color = th::TEXT;
  name_ = card->add<ui::LineEdit>("rename_name", Rect{32, 100, 536, 96});
  name_->placeholder = "Record name";
  name_->set_text(name);
  name_->on_text_entered = [this](const std::string&) { _on_btn_rename_ok_pressed(); };
  cancel_ = card->add<ui::Button>("btn_rename_cancel", "Cancel", Rect{32, 252, 260, 96});
  cancel_->font_size = th::SMALL_FONT_SIZE;
  cancel_->on_pressed = [this] { _on_btn_rename_cancel_pressed(); };
  // The row fills the card evenly: Cancel ends at 32 + 260 = 292, a gap of 16 follows, and 308 +
  // 260 = 568 leaves 32 of the 600 width.
  ok_ = card->add<ui::Button>("btn_rename_ok", "Rename", Rect{308, 252, 260, 96});
  ok_->font_size = th::SMALL_FONT_SIZE;
  ok_->color = th::ACCENT_DARK;
  ok_->on_pressed = [this] { _on_btn_rename_ok_pressed(); };

  anim_ = add<scene::AnimationPlayer>("anim");
  const CardMotion motion{this, card, {CARD.x, CARD.y}};
  fade_card_in(anim_->add_animation("show", SHOW_LENGTH), motion, SHOW_LENGTH);
  fade_card_out(anim_->add_animation("close", SHOW_LENGTH), motion, SHOW_LENGTH);
  anim_->on_animation_finished = [this](const std::string& which) {
    if (which == "close") queue_free();
  };
}

void RenameCard::_ready() {
  anim_->play("show");
}

void RenameCard::close() {
  // A second call must not restart the closing motion, since its end is what frees the card.
  if (closing_) return;
  closing_ = true;
  name_->release_focus();
  ok_->set_disabled(true);
  cancel_->set_disabled(true);
  anim_->stop();
  anim_->play("close");
}

void RenameCard::_on_btn_rename_ok_pressed() {
  if (closing_ || !on_ok) return;
  on_ok(name_->text());
}

void RenameCard::_on_btn_rename_cancel_pressed() {
  if (closing_) return;
  // Runs before close(), so closing_ is still false in the callback; if the callback closes the
  // card, the call below does nothing.
  if (on_cancel) on_cancel();
  close();
}

}  // namespace tavrin::app
