/*
 * Assembles the chord pad from its parts and passes frames, touches and requests between them. The
 * board holds the blocks, the strummer takes the touches, and the menus and recorder reach back
 * into the pad through callbacks in their host structs. Construction order matters: the board
 * comes before the guide, menus and strummer, which are handed pointers to its parts, and the
 * menus come before the recorder, which uses their bar. From _ready to _exit_tree the pad is
 * registered as the current playing screen.
 */
#include "scenes/chord_parts/chords_guitar.h"

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/pad_geometry.h"
#include "scenes/chord_parts/pad_guide.h"
#include "scenes/chord_parts/pad_menus.h"
#include "scenes/chord_parts/pad_strummer.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/global/live_midi.h"
#include "scenes/recorder/recorder.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr int POPUP_LAYER = 2;

}  // namespace

ChordsGuitar::ChordsGuitar() : Control("chords_guitar", render::FRAME) {
  // Chord shapes are fingered for standard tuning, whatever the guitar screen is tuned to.
  global().generate_current_tunning(true);
  build_layout();
  strummer_ = std::make_unique<PadStrummer>(PadStrummerHost{this, board_.get()});
}

// Defined here, where the part types are complete; the header only declares them, and unique_ptr
// needs the full type to delete one.
ChordsGuitar::~ChordsGuitar() = default;

ChordsGuitar* ChordsGuitar::current() {
  // The cast gives nullptr when the playing screen is of another type or when there is none.
  return dynamic_cast<ChordsGuitar*>(current_playing_screen_node());
}

void ChordsGuitar::build_layout() {
  add<ui::ColorRect>("bg", render::FRAME, th::STAGE);
  board_ = std::make_unique<ChordBoard>(ChordBoardHost{this});
  guide_ = std::make_unique<PadGuide>(PadGuideHost{this, board_->container()});
  PadMenusHost menus;
  menus.screen = this;
  menus.board = board_.get();
  menus.open_screen = [this](const char* path) { open_screen(path); };
  menus_ = std::make_unique<PadMenus>(std::move(menus));
  auto* record_popup = add<ui::Control>("record_popup", render::FRAME);
  record_popup->layer = POPUP_LAYER;
  record_popup->add<ui::Panel>("popup", Rect{60, 420, 600, 360})->hide();
  // Comes last because it reads the bar and its sound button from menus_.
  build_recorder();
}

void ChordsGuitar::build_recorder() {
  RecorderHost host;
  host.screen = this;
  host.bar = menus_->bar();
  host.stop_all_sound = [this] { stop_all_sound(); };
  host.close_panels = [this] {
    global().app_mode = Global::SOLO_MODE;
    menus_->hide_sound_menu();
  };
  host.stop_sounds_at_stop = true;
  host.has_looper = false;
  host.enable_bar = [this](bool enabled) { menus_->set_bar_enabled(enabled); };
  // The take's timer shows in the sound button's place, which a take leaves unused.
  host.timer_replaces = menus_->bar()->find<ui::Control>("btn_change_sound");
  recorder_ = std::make_unique<Recorder>(std::move(host));
  const Rect sound = pad_geometry::slot(2);
  // Centres the timer vertically in slot 2, at the slot's full width.
  recorder_->place_timer({sound.x, sound.y + (sound.h - TIMER_HEIGHT) / 2, sound.w, TIMER_HEIGHT});
  // The record button keeps its square size and is centred across slot 1. It is looked up only
  // after the Recorder is made and the result is used at once, so the bar must hold a btn_record
  // by then.
  const Rect r = pad_geometry::slot(1);
  menus_->bar()
      ->find<ui::Control>("btn_record")
      ->set_rect({r.x + (r.w - Recorder::BUTTON_SIDE) / 2, r.y, Recorder::BUTTON_SIDE,
                  Recorder::BUTTON_SIDE});
}

void ChordsGuitar::_ready() {
  Global& g = global();
  set_current_playing_screen(this);
  // The mode lives in Global and outlasts this screen, so each visit sets it afresh.
  g.app_mode = Global::SOLO_MODE;
  restore_live_midi();
  prepare_current_chord_block();
  // The guide shows once in the app's life: its flag as the file has it, saved off as it shows.
  g.edit_appdata([this](Value& doc) {
    // With the flag off, the document is left untouched and the callback returns false; it returns
    // true only after changing the flag.
    if (!stored_flag(doc, "show_chord_guide_anim")) return false;
    guide_->show();
    doc["flags"]["show_chord_guide_anim"] = false;
    return true;
  });
  // A take an earlier run left behind is offered here too.
  recorder_->offer_left_over_take();
}

// The recorder and strummer are wound down while the pad is still the registered playing screen;
// that registration is cleared last.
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

void ChordsGuitar::_input(const input::InputEvent& e) {
  // A back request first goes to cancel_open_question, and the exit dialog opens only if that
  // returns false. Other events are ignored.
  if (const auto* t = std::get_if<input::TouchEvent>(&e))
    strummer_->handle_touch(*t);
  else if (std::holds_alternative<input::BackRequest>(e) && !cancel_open_question(*this))
    open_exit_dialog();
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

void ChordsGuitar::open_screen(const char* path) {
  // A screen that is not built yet: the press changes nothing.
  if (tree() && tree()->has_screen(path)) tree()->change_scene(path);
}

void ChordsGuitar::open_exit_dialog() {
  // Without a tree this returns before the flag is set, so a later request can still open the
  // dialog.
  if (exit_dialog_is_added || !tree()) return;
  exit_dialog_is_added = true;  // also for a second request within this frame
  tree()->add_child_deferred(this, std::make_unique<ExitDialog>());
}

std::unique_ptr<scene::Node> make_chord_pad_screen() {
  return std::make_unique<ChordsGuitar>();
}

void register_chord_pad_screen(scene::SceneTree& tree) {
  tree.register_screen(ChordsGuitar::PATH, make_chord_pad_screen);
}

}  // namespace tavrin::app
