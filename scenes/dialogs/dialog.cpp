/*
 * Asks the user to confirm a deletion and calls the node that wanted it. ask_to_delete records the
 * kind of request in the global state, then gives the dialog its requester and text before it
 * enters the tree, where _ready shows them. Cancelling plays the closing animation and frees the
 * dialog when that ends; confirming queues it for deletion at once and calls the requester through
 * the interface matching the request. The state allows one answer only, leaving Asking with the
 * first one accepted.
 */
#include "scenes/dialogs/dialog.h"

#include <memory>

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/theme.h"
#include "scenes/global/global.h"
#include "scenes/widgets/card_animation.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace {

constexpr render::Rect PANEL{60, 450, 600, 400};

}  // namespace

ConfirmDialog::ConfirmDialog()
    : ui::ColorRect("dialog", render::FRAME, render::Color::hex(0x000000, 150)) {
  dlg_ = add<ui::Panel>("dlg", PANEL);

  btn_close_ = dlg_->add<ui::Button>("Button", "", render::Rect{PANEL.w - 104, 8, 96, 96});
  btn_close_->flat = true;
  btn_close_->text_color = ui::theme::MUTED;
  btn_close_->draw_icon = draw_cross_icon;

  auto* title = dlg_->add<ui::Label>("title", "Delete", render::Rect{40, 24, 400, 64});
  title->font_size = ui::theme::TITLE_FONT_SIZE;

  text_ = dlg_->add<ui::Label>("text", "", render::Rect{40, 110, PANEL.w - 80, 150});
  text_->autowrap = true;
  text_->color = ui::theme::TEXT;

  btn_cancel_ = dlg_->add<ui::Button>("btn_cancel", "Cancel", render::Rect{40, 280, 250, 96});
  btn_delete_ = dlg_->add<ui::Button>("btn_delete", "Delete", render::Rect{310, 280, 250, 96});
  btn_delete_->color = ui::theme::RECORDING;

  btn_close_->on_pressed = [this] { _on_Button_pressed(); };
  btn_cancel_->on_pressed = [this] { _on_btn_cancel_pressed(); };
  btn_delete_->on_pressed = [this] { _on_btn_delete_pressed(); };

  anim_ = add<scene::AnimationPlayer>("anim");
  // The panel's resting position is passed along with it, for the motions to work from.
  const CardMotion motion{this, dlg_, {PANEL.x, PANEL.y}};
  fade_card_in(anim_->add_animation("show", SHOW_LENGTH), motion, SHOW_LENGTH);
  fade_card_out(anim_->add_animation("close", CLOSE_LENGTH), motion, CLOSE_LENGTH);
  // The end of "show" needs no action; only the end of "close" frees the dialog.
  anim_->on_animation_finished = [this](const std::string& name) {
    if (name == "close") exit_dialog();
  };
}

// teks is copied once, here, so it has to be set before the dialog enters the tree.
void ConfirmDialog::_ready() {
  text_->set_text(teks);
  anim_->play("show");
}

void ConfirmDialog::exit_dialog() {
  queue_free();
}

void ConfirmDialog::_on_btn_cancel_pressed() {
  cancel();
}
void ConfirmDialog::_on_Button_pressed() {
  cancel();
}

void ConfirmDialog::cancel() {
  if (state_ != State::Asking) return;
  // No second answer is taken once the user has cancelled.
  state_ = State::Closing;
  btn_cancel_->set_disabled(true);
  btn_delete_->set_disabled(true);
  // The opening animation may still be running if the user cancels quickly, so it is stopped
  // before the closing one starts.
  anim_->stop();
  anim_->play("close");
}

// If the requester is gone, or does not have the interface the request calls for, nothing happens:
// the state stays Asking and the dialog can still be cancelled.
void ConfirmDialog::_on_btn_delete_pressed() {
  if (state_ != State::Asking) return;
  scene::Node* requester = node.get();
  if (!requester) return;
  const std::string& request = global().dialog_delete_request;
  // The dialog is on its way out before the requester runs: the call-back may rebuild the list
  // the dialog sits on.
  if (request == "rec_file") {
    auto* r = dynamic_cast<RecordingFileRequester*>(requester);
    if (!r) return;
    std::string path = r->current_file_path;  // the call-back may clear the selection
    state_ = State::Gone;
    exit_dialog();
    r->delete_recording_file(path);
  } else if (request == "effect") {
    auto* r = dynamic_cast<EffectRequester*>(requester);
    if (!r) return;
    state_ = State::Gone;
    exit_dialog();
    r->erase_effect();
  } else if (request == "chord") {
    auto* r = dynamic_cast<ChordRequester*>(requester);
    if (!r) return;
    state_ = State::Gone;
    exit_dialog();
    r->erase_chord();
  } else if (request == "loop") {
    auto* r = dynamic_cast<LoopRequester*>(requester);
    if (!r) return;
    state_ = State::Gone;
    exit_dialog();
    r->clear_loop();
  }
}

// Looks only at the screen's direct children. A dialog queued for deletion does not count, so an
// answered one does not block the next question, while one still fading out does.
ConfirmDialog* open_confirm_dialog(const scene::Node& screen) {
  for (const auto& c : screen.children())
    if (auto* d = dynamic_cast<ConfirmDialog*>(c.get()); d && !d->is_queued_for_deletion())
      return d;
  return nullptr;
}

// Returns true only if this call cancelled a question; with no dialog, or one already closing, it
// returns false and the caller can act otherwise.
bool cancel_open_question(const scene::Node& screen) {
  ConfirmDialog* d = open_confirm_dialog(screen);
  if (!d || d->state() != ConfirmDialog::State::Asking) return false;
  d->_on_btn_cancel_pressed();
  return true;
}

void ask_to_delete(scene::Node& screen, std::string request, scene::Node& requester,
                   std::string_view name) {
  // One question at a time. This comes before the global request is written, since an open dialog
  // reads it only when confirmed and would otherwise delete as the wrong kind.
  if (open_confirm_dialog(screen) || !screen.tree()) return;
  global().dialog_delete_request = std::move(request);
  auto dialog = std::make_unique<ConfirmDialog>();
  dialog->node = &requester;
  dialog->teks = "Are you sure want to delete " + std::string(name) + " ?";
  // Over the whole screen, so that a drag on it never scrolls the list beneath.
  screen.tree()->add_child_deferred(&screen, std::move(dialog));
}

}  // namespace tavrin::app
