#pragma once

// The chord pad, the acoustic guitar's screen: up to eight chord blocks stacked from the bottom,
// each strummed or touched string by string, with the button bar, the edit menu (add, delete,
// arrange), the sound menu (steel or nylon strings), its own record button and the settings
// button. It is the playing screen (global's guitar_node) while it is up.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/strum_clock.h"
#include "scenes/chord_parts/strum_tracker.h"
#include "scenes/global/playing_screen.h"

namespace tavrin::scene {
class AnimationPlayer;
class SceneTree;
class Timer;
}  // namespace tavrin::scene
namespace tavrin::ui {
class Button;
class ToggleButton;
}  // namespace tavrin::ui

namespace tavrin::app {

class ChordBlock;
class Recorder;
class TonePlayer;

class ChordsGuitar : public ui::Control, public PlayingScreen {
 public:
  static constexpr const char* PATH = CHORD_PAD_SCREEN;
  static constexpr const char* CHORD_BUILDER_PATH = CHORD_BROWSER_SCREEN;
  static constexpr const char* USER_CHORD_LIST_PATH = USER_CHORD_LIST_SCREEN;
  static constexpr const char* SETTING_PATH = SETTING_SCREEN;
  static constexpr const char* REC_FILE_EXT = ".wav";
  static constexpr size_t MAX_CHORDS = 8;
  static constexpr const char* NOTICE_BOARD_FULL =
      "Chord board is full, please remove some chords to add new.";
  static constexpr const char* NOTICE_SOUND_CHANGED = "String sound changed.";
  static constexpr const char* NOTICE_NOT_SAVED =
      "The chord board could not be saved. Check the free storage and try again.";

  // Where block i stands in the container `chords` (its centre): the first at the bottom.
  static Vec2 block_place(int i) { return {458, 1242 - 184.0 * i}; }
  // The guide's hide timer.
  static constexpr double GUIDE_SECONDS = 4.0;
  // Crossings further apart than this start a new strum, with its own delay.
  static constexpr double STRUM_GAP_SECONDS = 0.25;

  ChordsGuitar();
  ~ChordsGuitar() override;
  std::string_view type_name() const override { return "ChordsGuitar"; }

  // The pad that is up, or nullptr.
  static ChordsGuitar* current();

  // ---- state ----
  ui::Control* active_chord_block = nullptr;  // the tone players' container that sounded last
  bool arrange_mode = false;
  bool delete_mode = false;
  std::vector<ChordBlock*> selected_block;

  // ---- operations the blocks, the tone players and the dialogs call ----
  void prepare_current_chord_block();
  void stop_all_active_sound(ui::Control* block);
  void stop_all_sound();
  void tukar_posisi_block(ChordBlock* block);
  void change_string_sound(bool clean);
  void start_recording_now();
  void open_exit_dialog();

  // ---- handlers ----
  void _on_btn_menu_edit_toggled(bool on);
  void _on_btn_add_chord_toggled(bool on);
  void _on_btn_edit_chord_toggled(bool on);
  void _on_btn_arrange_chord_toggled(bool on);
  void _on_btn_change_sound_toggled(bool on);
  void _on_add_standar_chord_pressed() { open_screen(CHORD_BUILDER_PATH); }
  void _on_add_user_chord_pressed() { open_screen(USER_CHORD_LIST_PATH); }
  void _on_btn_steel_sound_pressed() { choose_string_sound(true); }
  void _on_btn_nylon_sound_pressed() { choose_string_sound(false); }
  void _on_btn_setting_pressed() { open_screen(SETTING_PATH); }
  void _on_timer_hide_anim_timeout();

  // ---- elements ----
  std::vector<ChordBlock*> blocks() const;
  ChordBlock* block(int number) const;  // by its number from 0, in the document's order
  Recorder& recorder() const { return *recorder_; }

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;
  void _process(double delta) override;

 private:
  void build_layout();
  void build_bar();
  void build_menus();
  void build_guide();
  void build_recorder();
  ui::ToggleButton* toggle(const char* path) const;
  void common_reset();
  void hide_sound_menu();
  void hide_delete_buttons();
  void every_block_arrange_off();
  void drop_selection();
  void choose_string_sound(bool clean);
  void set_bar_enabled(bool enabled);
  void open_screen(const char* path);
  void show_guide();

  // ---- strumming (chords_guitar_touch.cpp) ----
  void handle_touch(const input::TouchEvent& e);
  std::vector<StrumTracker::Target> strum_targets() const;
  bool covered(Vec2 frame_point) const;
  uint64_t audio_clock() const;

  ui::Control* chords_ = nullptr;
  ui::Control* buttons_ = nullptr;
  ui::Control* main_menu_ = nullptr;
  ui::Control* sound_menu_ = nullptr;
  ui::Control* setup_guide_ = nullptr;
  scene::Timer* timer_hide_anim_ = nullptr;
  std::unique_ptr<Recorder> recorder_;
  std::vector<std::unique_ptr<scene::Node>> removed_blocks_;

  StrumTracker strum_;
  StrumClock clock_;
  struct Strum {
    double delay = 0.0;
    double last = -1e9;
  };
  std::map<int, Strum> strums_;
  double frame_seconds_;
};

std::unique_ptr<scene::Node> make_chord_pad_screen();
void register_chord_pad_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
