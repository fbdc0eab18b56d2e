#include "scenes/chord_parts/chords_guitar.h"

#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/global/global.h"
#include "scenes/dialogs/popup.h"
#include "scenes/recorder/recorder.h"

namespace tavrin::app {

ChordsGuitar::ChordsGuitar()
    : Control("chords_guitar", {0, 0, 720, 1280}), frame_seconds_(scene::SceneTree::TICK) {
  // Chord shapes are fingered for standard tuning, whatever the guitar screen is tuned to.
  global().generate_current_tunning(true);
  build_layout();
  strum_.targets = [this] { return strum_targets(); };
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
  strum_.clear();
  strums_.clear();
  clear_current_playing_screen(this);
}

void ChordsGuitar::_process(double delta) {
  if (delta > 0) frame_seconds_ = delta;
  if (tree()) clock_.observe(tree()->time(), audio_clock());
  recorder_->process_frame();
  removed_blocks_.clear();
}

std::vector<ChordBlock*> ChordsGuitar::blocks() const {
  std::vector<ChordBlock*> out;
  for (const auto& c : chords_->children())
    if (auto* b = dynamic_cast<ChordBlock*>(c.get())) out.push_back(b);
  return out;
}

ChordBlock* ChordsGuitar::block(int number) const {
  for (ChordBlock* b : blocks())
    if (b->block_num == number) return b;
  return nullptr;
}

void ChordsGuitar::prepare_current_chord_block() {
  // 1. The old blocks leave the tree now; they are freed after this frame, since a delete button
  // among them may be the caller.
  active_chord_block = nullptr;
  selected_block.clear();
  for (ChordBlock* b : blocks()) removed_blocks_.push_back(chords_->remove_child(b));
  // 2.
  const Value& pad = global().chordsdata["current_active_chords"];
  if (pad.is_dict()) {
    int i = 0;
    for (const auto& [dict_key, record] : pad.as_dict()) {
      auto* b = chords_->add<ChordBlock>(record, dict_key, i);
      b->set_center(block_place(i));
      ++i;
    }
  }
  // 3.
  if (delete_mode)
    for (ChordBlock* b : blocks()) b->delete_button()->show();
}

void ChordsGuitar::stop_all_active_sound(ui::Control* block) {
  if (!active_chord_block || active_chord_block == block) return;
  for (const auto& c : active_chord_block->children())
    if (auto* tp = dynamic_cast<TonePlayer*>(c.get())) tp->stop_sound();
}

void ChordsGuitar::stop_all_sound() {
  for (ChordBlock* b : blocks())
    for (int s = 1; s <= 6; ++s) b->tone_player(s)->stop_sound();
}

void ChordsGuitar::tukar_posisi_block(ChordBlock* b) {
  if (!b) return;
  // 1. The block picked first is marked by widening it about its centre.
  if (selected_block.size() < 2) {
    selected_block.push_back(b);
    const Vec2 centre = b->center();
    b->scale = {ChordBlock::SWAP_MARK, 1.0};
    b->set_center(centre);
  }
  // 2.
  if (selected_block.size() == 2) {
    ChordBlock* first = selected_block[0];
    ChordBlock* second = selected_block[1];
    const Vec2 a = first->center(), c = second->center();
    for (ChordBlock* s : {first, second}) s->scale = {1.0, 1.0};
    first->set_center(c);
    second->set_center(a);
    selected_block.clear();
  }
}

void ChordsGuitar::drop_selection() {
  for (ChordBlock* b : selected_block) {
    const Vec2 centre = b->center();
    b->scale = {1.0, 1.0};
    b->set_center(centre);
  }
  selected_block.clear();
}

void ChordsGuitar::change_string_sound(bool clean) {
  for (ChordBlock* b : blocks())
    for (int s = 1; s <= 6; ++s) b->tone_player(s)->change_string_sound(clean);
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
    handle_touch(*t);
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
