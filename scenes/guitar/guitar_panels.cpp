// The guitar screen's panels and notes: the neck-setup and preset panels the bar opens, what the
// back request closes first, the screens the settings panel opens and the latency note.

#include "platform/os/system_services.h"
#include "platform/scene/animation_player.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"

namespace tavrin::app {

void Guitar::_on_back_request() {
  auto* presets = find<ui::Control>("neck_setup/preset_container");
  auto* setup = find<ui::Control>("neck_setup/setup");
  if (presets->visible()) {
    presets->hide();
    find<ui::Control>("neck_setup/btn_prepare_preset")->hide();
    find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
    return;
  }
  if (setup->visible()) {
    global().app_mode = Global::SOLO_MODE;
    setting_mode = SET_NETRAL;
    setup->hide();
    setting_option_button_off();
    return;
  }
  if (exit_dialog_is_added || !tree()) return;
  exit_dialog_is_added = true;  // also for a second request within this frame
  tree()->add_child_deferred(this, std::make_unique<ExitDialog>());
}

namespace {
// While the recorder's save popup shows, the bar's panels stay closed and their toggle off.
bool kept_closed_while_saving(Guitar& screen, const char* toggle) {
  if (!screen.recorder().save_popup_visible()) return false;
  screen.find<ui::ToggleButton>(toggle)->set_pressed_no_signal(false);
  return true;
}
}  // namespace

void Guitar::_on_btn_neck_setup_toggled(bool on) {
  if (kept_closed_while_saving(*this, "neck_setup/buttons/gui/btn_neck_setup")) return;
  Global& g = global();
  auto* setup = find<ui::Control>("neck_setup/setup");
  // The fretboard settings start closed each time (its off-branch hides their buttons).
  find<ui::ToggleButton>("neck_setup/setup/btn_fretboard")->set_pressed(false);
  // While a take runs, the settings toggle is the recorder's stop button.
  if (on && recorder_->is_recording) {
    recorder_->stop_branch();
    return;
  }
  if (on) {
    find<ui::Control>("record_popup/popup")->hide();
    find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
    find<ui::Control>("neck_setup/preset_container")->hide();
    find<ui::Control>("neck_setup/btn_prepare_preset")->hide();
    g.app_mode = Global::NECK_SETUP_MODE;
    setup->show();
    fade_in(setup);
  } else {
    g.app_mode = Global::SOLO_MODE;
    setting_mode = SET_NETRAL;
    setup->hide();
    setting_option_button_off();
  }
}

void Guitar::_on_btn_preset_toggled(bool on) {
  if (kept_closed_while_saving(*this, "neck_setup/buttons/gui/btn_preset")) return;
  Global& g = global();
  auto* presets = find<ui::Control>("neck_setup/preset_container");
  auto* prepare = find<ui::Control>("neck_setup/btn_prepare_preset");
  auto* edit = find<ui::ToggleButton>("neck_setup/preset_option/btn_preset_edit");
  if (on) {
    auto* setup = find<ui::Control>("neck_setup/setup");
    if (setup->visible()) {
      setting_mode = SET_NETRAL;
      setup->hide();
      setting_option_button_off();
    }
    fill_preset_list();
    presets->show();
    prepare->show();
    edit->show();
    for (ui::Control* c : {presets, prepare, static_cast<ui::Control*>(edit)}) fade_in(c);
    g.app_mode = Global::FREEZE_MODE;
  } else {
    g.app_mode = Global::SOLO_MODE;
    presets->hide();
    prepare->hide();
    edit->set_pressed(false);
    edit->hide();
  }
}

void Guitar::_on_btn_preset_edit_toggled(bool on) {
  find<ui::Control>("neck_setup/preset_option/available_preset")->set_visible(on);
}

void Guitar::open_screen(const char* path) {
  // A screen that is not built yet: the press shows nothing and changes nothing.
  if (tree() && tree()->has_screen(path)) tree()->change_scene(path);
}

void Guitar::_on_btn_preset_new_pressed() {
  if (!tree() || !tree()->has_screen("scenes/preset_editor")) return;
  global().app_mode = Global::PRESET_NEW_MODE;
  tree()->change_scene("scenes/preset_editor");
}

void Guitar::_on_bt_privacy_policy_pressed() {
  os::open_url(global().privacy_policy_link);
}

void Guitar::show_latency_note() {
  auto* note = find<ui::Control>("latency_note");
  if (!note || note->visible()) return;
  note->show();
  if (auto* anim = note->find<scene::AnimationPlayer>("anim")) anim->play("show");
}

void Guitar::_on_latency_note_ok_pressed() {
  find<ui::Control>("latency_note")->hide();
  global().app_mode = Global::SOLO_MODE;
  recorder_->offer_left_over_take();
}

void Guitar::_on_latency_note_dont_show_pressed() {
  Global& g = global();
  ChoiceSave choice("that the note is not to be shown again");
  g.appdata["flags"]["show_latency_note"] = false;
  choice.save();
  _on_latency_note_ok_pressed();
}

}  // namespace tavrin::app
