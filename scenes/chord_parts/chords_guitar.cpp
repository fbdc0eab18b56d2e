#include "scenes/chord_parts/chords_guitar.h"

#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/pad_strummer.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/global.h"
#include "scenes/recorder/recorder.h"

namespace tavrin::app {

ChordsGuitar::ChordsGuitar() : Control("chords_guitar", {0, 0, 720, 1280}) {
  // Chord shapes are fingered for standard tuning, whatever the guitar screen is tuned to.
  global().generate_current_tunning(true);
  build_layout();
  strummer_ = std::make_unique<PadStrummer>(PadStrummerHost{this, board_.get()});
}

ChordsGuitar::~ChordsGuitar() = default;

ChordsGuitar* ChordsGuitar::current() {
  return dynamic_cast<ChordsGuitar*>(current_playing_screen_node());
}

void ChordsGuitar::_ready() {
  Global& g = global();
  set_current_playing_screen(this);
  g.app_mode = Global::SOLO_MODE;
  prepare_current_chord_block();
  g.load_appdata();
  if (g.appdata["flags"]["show_chord_guide_anim"].as_bool()) {
    show_guide();
    g.appdata["flags"]["show_chord_guide_anim"] = false;
    g.save_appdata();
  }
  // A take an earlier run left behind is offered here too.
  recorder_->offer_left_over_take();
}

void ChordsGuitar::_exit_tree() {
  recorder_->leave();
  strummer_->clear();
  clear_current_playing_screen(this);
}

void ChordsGuitar::_process(double delta) {
  strummer_->process_frame(delta);
  recorder_->process_frame();
  board_->process_frame();
}

std::vector<ChordBlock*> ChordsGuitar::blocks() const {
  return board_->blocks();
}

ChordBlock* ChordsGuitar::block(int number) const {
  return board_->block(number);
}

void ChordsGuitar::prepare_current_chord_block() {
  board_->prepare_current_chord_block();
}

void ChordsGuitar::stop_all_active_sound(ui::Control* block) {
  board_->stop_all_active_sound(block);
}

void ChordsGuitar::stop_all_sound() {
  board_->stop_all_sound();
}

void ChordsGuitar::tukar_posisi_block(ChordBlock* b) {
  board_->tukar_posisi_block(b);
}

void ChordsGuitar::change_string_sound(bool clean) {
  board_->change_string_sound(clean);
}

void ChordsGuitar::choose_string_sound(bool clean) {
  change_string_sound(clean);
  hide_sound_menu();
  popup().show_popup(NOTICE_SOUND_CHANGED);
}

void ChordsGuitar::start_recording_now() {
  recorder_->start_recording_now();
}

void ChordsGuitar::open_screen(const char* path) {
  // A screen that is not built yet: the press changes nothing.
  if (tree() && tree()->has_screen(path)) tree()->change_scene(path);
}

void ChordsGuitar::open_exit_dialog() {
  if (exit_dialog_is_added || !tree()) return;
  exit_dialog_is_added = true;  // also for a second request within this frame
  tree()->add_child_deferred(this, std::make_unique<ExitDialog>());
}

void ChordsGuitar::_input(const input::InputEvent& e) {
  if (const auto* t = std::get_if<input::TouchEvent>(&e))
    strummer_->handle_touch(*t);
  else if (std::holds_alternative<input::BackRequest>(e))
    open_exit_dialog();
}

void ChordsGuitar::show_guide() {
  setup_guide_->show();
  if (auto* anim = setup_guide_->find<scene::AnimationPlayer>("anim")) anim->play("kanan_kiri");
  timer_hide_anim_->start();
}

void ChordsGuitar::_on_timer_hide_anim_timeout() {
  if (auto* anim = setup_guide_->find<scene::AnimationPlayer>("anim")) anim->stop();
  setup_guide_->hide();
}

std::unique_ptr<scene::Node> make_chord_pad_screen() {
  return std::make_unique<ChordsGuitar>();
}

void register_chord_pad_screen(scene::SceneTree& tree) {
  tree.register_screen(ChordsGuitar::PATH, make_chord_pad_screen);
}

}  // namespace tavrin::app
