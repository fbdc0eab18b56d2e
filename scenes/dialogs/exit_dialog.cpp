/*
 * Builds the exit dialog's card in its constructor and handles its buttons. _ready freezes the
 * neck, raises the playing screen's exit_dialog_is_added flag and marks the stored guitar type;
 * _exit_tree lowers the flag again. Cancel, share and a saved change of guitar type set answered_,
 * after which none of these three does anything more. Cancel and share put SOLO_MODE back before
 * the dialog leaves, while a new type is saved first and then changes the screen. add_exit_dialog
 * is the way in for the back request.
 */
#include "scenes/dialogs/exit_dialog.h"

#include <cmath>
#include <memory>

#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/app/screen_paths.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/widgets/icons.h"
#include "scenes/global/playing_screen.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "scenes/widgets/card_animation.h"

namespace tavrin::app {

namespace {

constexpr render::Rect PANEL{50, 212, 620, 856};
constexpr double ROW_W = 540;
constexpr double ROW_H = 96;
// Rows 96 high at steps of 112 leave a gap of 16 between buttons.
constexpr double ROW_STEP = 112;
constexpr double SLIDE = 60;

// The check mark on the button of the stored guitar type.
class CheckMark final : public ui::Control {
 public:
  // The mark ends 16 short of the button's right edge (456 + 68 = 524 of 540) and is centred in
  // its height (14 + 68 + 14 = 96).
  CheckMark() : ui::Control("icon", render::Rect{ROW_W - 84, 14, 68, 68}) {}
  std::string_view type_name() const override { return "CheckMark"; }
  void draw(render::Canvas& c) override {
    double o = effective_opacity();
    Vec2 m{size.x / 2, size.y / 2};
    c.fill_circle(m, size.x / 2, ui::theme::faded(ui::theme::ACCENT, o));
    render::Color ink = ui::theme::faded(ui::theme::STAGE, o);
    Vec2 a{size.x * 0.27, size.y * 0.52}, b{size.x * 0.44, size.y * 0.69},
        d{size.x * 0.74, size.y * 0.34};
    c.line(a, b, 6, ink);
    c.line(b, d, 6, ink);
    // The two strokes are 6 wide and meet at b; a dot of radius 3, half that width, rounds the
    // corner between them.
    c.fill_circle(b, 3, ink);
  }
};

}  // namespace

ExitDialog::ExitDialog()
    : ui::ColorRect("exit_dialog", render::FRAME, render::Color::hex(0x000000, 160)) {
  dialog_ = add<ui::Panel>("dialog", PANEL);

  auto* title = dialog_->add<ui::Label>("title", "Tavrin", render::Rect{0, 28, PANEL.w, 56});
  title->font_size = ui::theme::TITLE_FONT_SIZE;
  title->align = render::Align::Center;
  auto* caption =
      dialog_->add<ui::Label>("caption", "Guitar type", render::Rect{40, 100, ROW_W, 40});
  caption->font_size = ui::theme::SMALL_FONT_SIZE;
  caption->color = ui::theme::MUTED;

  auto* modes =
      dialog_->add<ui::Control>("guitar_mode", render::Rect{40, 148, ROW_W, 3 * ROW_STEP});
  struct Row {
    const char* name;
    const char* caption;
    int type;
    void (ExitDialog::*handler)();
  };
  const Row rows[3] = {
      {"elektrik_mode", "Electric", Global::GITAR_LISTRIK, &ExitDialog::_on_elektrik_mode_pressed},
      {"fingerstyle_mode", "Fingerstyle", Global::GITAR_FINGERSTYLE,
       &ExitDialog::_on_fingerstyle_mode_pressed},
      {"akustik_mode", "Acoustic", Global::GITAR_AKUSTIK, &ExitDialog::_on_akustik_mode_pressed},
  };
  for (size_t i = 0; i < 3; ++i) {
    auto* b = modes->add<ui::Button>(rows[i].name, rows[i].caption,
                                     render::Rect{0, double(i) * ROW_STEP, ROW_W, ROW_H});
    auto* icon = b->add<CheckMark>();
    icon->hide();
    // The table is local to the constructor, so the lambda takes its own copy of the method
    // pointer; a reference into the table would dangle by the time of a press.
    auto handler = rows[i].handler;
    b->on_pressed = [this, handler] { (this->*handler)(); };
    types_[i] = {rows[i].type, b, icon};
  }

  // Comes to 492, so the three buttons below start at 492, 604 and 716; the last ends at 812 and
  // leaves 44 of the panel's 856 free.
  double y = 148 + 3 * ROW_STEP + 8;
  auto* bt_share =
      dialog_->add<ui::Button>("bt_share", "Share Tavrin", render::Rect{40, y, ROW_W, ROW_H});
  bt_share->draw_icon = draw_share_icon;
  bt_share->on_pressed = [this] { _on_bt_share_pressed(); };
  auto* bt_cancel = dialog_->add<ui::Button>("bt_cancel", "Back to playing",
                                             render::Rect{40, y + ROW_STEP, ROW_W, ROW_H});
  bt_cancel->color = ui::theme::ACCENT_DARK;
  bt_cancel->on_pressed = [this] { _on_bt_cancel_pressed(); };
  auto* bt_exit =
      dialog_->add<ui::Button>("bt_exit", "Exit", render::Rect{40, y + 2 * ROW_STEP, ROW_W, ROW_H});
  bt_exit->draw_icon = draw_exit_icon;
  bt_exit->on_pressed = [this] { _on_bt_exit_pressed(); };

  anim_ = add<scene::AnimationPlayer>("anim");
  fade_card_in(anim_->add_animation("show_dialog", SHOW_LENGTH),
               {this, dialog_, {PANEL.x, PANEL.y}, SLIDE}, SHOW_LENGTH);
}

void ExitDialog::_ready() {
  if (PlayingScreen* screen = current_playing_screen()) screen->exit_dialog_is_added = true;
  global().app_mode = Global::FREEZE_MODE;
  anim_->play("show_dialog");
  const int stored = int(stored_guitar_type(global().appdata));
  // choose_guitar_type reads the current type back from these marks, so they must agree with the
  // settings document.
  for (const TypeButton& t : types_) t.icon->set_visible(t.type == stored);
}

void ExitDialog::_exit_tree() {
  _on_exit_dialog_tree_exiting();
}

void ExitDialog::_on_exit_dialog_tree_exiting() {
  // add_exit_dialog refuses while the flag is up, so it has to come down whenever the dialog
  // leaves the tree.
  if (PlayingScreen* screen = current_playing_screen()) screen->exit_dialog_is_added = false;
}

void ExitDialog::_on_bt_exit_pressed() {
  os::quit();
}

void ExitDialog::_on_bt_cancel_pressed() {
  if (answered_) return;
  global().app_mode = Global::SOLO_MODE;
  close();
}

void ExitDialog::_on_bt_share_pressed() {
  if (answered_) return;
  global().app_mode = Global::SOLO_MODE;
  // Does nothing without a share plugin; the dialog closes either way.
  share().share_playstore_link();
  close();
}

void ExitDialog::close() {
  // Set before queue_free, so that a cancel, share or guitar type press arriving before the
  // removal has no effect.
  answered_ = true;
  queue_free();
}

void ExitDialog::_on_elektrik_mode_pressed() {
  choose_guitar_type(Global::GITAR_LISTRIK);
}
void ExitDialog::_on_fingerstyle_mode_pressed() {
  choose_guitar_type(Global::GITAR_FINGERSTYLE);
}
void ExitDialog::_on_akustik_mode_pressed() {
  choose_guitar_type(Global::GITAR_AKUSTIK);
}

void ExitDialog::choose_guitar_type(int type) {
  if (answered_) return;
  for (const TypeButton& t : types_) {
    if (t.type == type && t.icon->visible()) return;  // already the stored type
  }
  Global& g = global();
  Value previous;
  const bool saved = g.edit_appdata([&](Value& doc) {
    // This settings field holds the guitar type (0 to 2), not the run-time Global::app_mode of the
    // same name, which _ready set to FREEZE_MODE. The old value is kept in case the save fails.
    previous = doc.get({"settings", "app_mode"});
    doc["settings"]["app_mode"] = type;
  });
  if (!saved) {
    // Coming up again would bring back the old type: stay, and say so.
    g.appdata["settings"]["app_mode"] = previous;
    popup().show_popup("Could not save the guitar type");
    return;
  }
  // From here on cancel and share are blocked; either would put SOLO_MODE back while the old
  // screen is still there.
  answered_ = true;
  // The dialog goes with the old screen; the mode stays frozen until the next screen sets its own.
  tree()->change_scene(BRIDGE_SCREEN);
}

bool add_exit_dialog(scene::Node* playing_screen) {
  auto* screen = dynamic_cast<PlayingScreen*>(playing_screen);
  // A null node, or one that is not a PlayingScreen, gives a null cast, and the test stops there
  // before the node's tree is asked for.
  if (!screen || screen->exit_dialog_is_added || !playing_screen->tree()) return false;
  screen->exit_dialog_is_added = true;  // the dialog keeps it so from its start on
  playing_screen->tree()->add_child_deferred(playing_screen, std::make_unique<ExitDialog>());
  return true;
}

}  // namespace tavrin::app
