#pragma once

// The recorder and looper of a playing screen: the record button with its count-in, the take
// (streamed to the disk as it is played, see take_file.h), the stop button that the screen's
// settings toggle becomes, the save popup with its preview, save, save as loop and discard, and
// the looper that plays the saved loop over and over. A take a crash left behind is offered
// again at the next start.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/toggle_button.h"
#include "scenes/recorder/loop_layers.h"
#include "scenes/recorder/metronome.h"
#include "scenes/recorder/record_files.h"
#include "scenes/recorder/take_file.h"
#include "scenes/recorder/take_midi.h"

namespace tavrin::scene {
class AnimationPlayer;
class Timer;
}  // namespace tavrin::scene

namespace tavrin::ui {
class Button;
class Label;
class LineEdit;
class Slider;
}  // namespace tavrin::ui

namespace tavrin::app {

class StreamPlayer;

// What the recorder needs of the screen it sits on.
struct RecorderHost {
  ui::Control* screen = nullptr;            // gets `record_popup`, the players, `anim`, ...
  ui::Control* bar = nullptr;               // gets `btn_record` and `looper`
  ui::ToggleButton* stop_toggle = nullptr;  // the settings toggle: the stop button in a take
  std::function<void()> stop_all_sound;     // the record button's stop (not the looper)
  std::function<void()> close_panels;       // mode SOLO_MODE, drag target none, panels closed
  // The record button starts a take and stops it (the settings toggle, where there is one, is a
  // stop button during the take as well). The chord pad's variant: its record press stops its
  // sounds when it ends a take too, it has no looper (a save as loop only writes the loop file),
  // and its bar's buttons are disabled from the record press until the save popup closes (only
  // the record button comes back during the take).
  bool stop_sounds_at_stop = false;
  bool has_looper = true;
  std::function<void(bool enabled)> enable_bar;
  // A control of the bar hidden while the take's timer shows in its place; none by default.
  ui::Control* timer_replaces = nullptr;
};

class Recorder {
 public:
  static constexpr const char* LOOP_FILE = RECORDED_LOOP_FILE.data();
  static constexpr const char* REC_FILE_EXT = ".wav";
  // The count-in at the tempo a new document has: one bar of four at 160 BPM.
  static constexpr double COUNT_IN_SECONDS = 1.5;
  // The longest a take waits past its count-in's animation for the mixer's clock.
  static constexpr double COUNT_IN_STALL_SECONDS = 0.1;
  static constexpr double PREVIEW_FROM = 0.2;
  static constexpr double LOOP_FROM = 0.06;
  static constexpr double STOP_SCALE = 0.52 / 0.45;  // the toggle grows by this in a take
  static constexpr const char* RECOVERED_NAME = "take recovered";
  static constexpr double BUTTON_SIDE = 96;  // the round record and looper buttons
  static constexpr double LOOP_CARD_HEIGHT = 584;

  static constexpr const char* NOTICE_SAVED = "Recording has been saved.";
  static constexpr const char* NOTICE_LOOP_SAVED = "Loop has been saved.";
  static constexpr const char* NOTICE_NAME_EXISTS = "Name exist, please use other name";
  static constexpr const char* NOTICE_NO_LOOP = "Please record your loop first and Save As Loop.";
  static constexpr const char* NOTICE_LAYER_ADDED = "Layer has been added to the loop.";
  static constexpr const char* NOTICE_LAYER_UNDONE = "The last layer has been taken off.";
  static constexpr const char* NOTICE_NO_LAYER = "The loop has no layer to take off.";
  static constexpr const char* NOTICE_LOOP_CLEARED = "The loop has been cleared.";
  static constexpr const char* NOTICE_LAYER_FAILED = "The layer could not be added";
  // These three begin a notice that goes on with the cause (storage_refusal.h): "...: the storage
  // is full. Free some space and try again." or "...: Read-only file system."
  static constexpr const char* NOTICE_SAVE_FAILED = "The recording could not be saved";
  static constexpr const char* NOTICE_LOOP_SAVE_FAILED =
      "The loop could not be saved; the old loop stays";
  static constexpr const char* NOTICE_CANNOT_RECORD = "Cannot record";
  // The disk refused part of a take while it ran: what is said, with the cause.
  static std::string write_behind_notice(const std::string& error);
  static constexpr const char* NOTICE_LOOP_UNREADABLE = "The loop file cannot be read.";
  static constexpr const char* NOTICE_PREVIEW_FAILED = "The recording cannot be played back.";
  static constexpr const char* NOTICE_TAKE_STOPPED_BY_LEAVING =
      "The take stopped when its screen was left. Save it or discard it.";

  explicit Recorder(RecorderHost host);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // ---- state ----
  bool is_recording = false;
  int curent_recording_time = 0;
  bool player_play_from_bus = false;
  bool looper_is_playing = false;
  // The take runs over the loop: it becomes a layer of it (see loop_layers.h).
  bool overdub = false;

  // ---- the flow ----
  void _on_btn_record_pressed();
  // Run on the frame clock once the count-in's bar is over.
  void start_recording_now();
  void _on_timer_rec_timeout();
  // The settings toggle turned on while recording.
  void stop_branch();
  void _on_rec_play_toggled(bool on);
  void _on_sound_player_finished();
  void _on_rec_discard_pressed();
  void _on_rec_save_pressed();
  void _on_rec_save_loop_pressed();
  // Saves the take as the loop; true when it was written and loaded.
  bool save_loop_sound();
  // Loads the loop file into the loop player; false (and the player as it was) when it cannot
  // be read.
  bool fill_loop_player_stream();
  void _on_looper_pressed();
  void stop_loop_player();
  // The loop and tempo card (`loop_card`, opened by `btn_loop_card` in the bar).
  void _on_btn_loop_card_toggled(bool on);
  void _on_btn_loop_undo_pressed();
  // Asks first; the loop file and every layer go once the player confirms.
  void _on_btn_loop_clear_pressed();
  void clear_loop();
  void _on_slider_loop_level_value_changed(double db);
  void _on_btn_metronome_toggled(bool on);
  void _on_btn_tap_tempo_pressed();
  // Whether a take hears the click ("settings" / "record_click").
  void _on_btn_record_click_toggled(bool on);
  void _on_slider_tempo_value_changed(double bpm);
  // Whether the screen must run every frame for the recorder (the click counts its beats).
  bool has_frame_work() const { return metronome_ && metronome_->is_on(); }
  // Every frame. The mixer restarts the looper inside the audio block, at the loop length's
  // very frame; this keeps that loop in step with `current_loop_length` and, should the
  // player be past it or stopped, plays it again from LOOP_FROM itself.
  void process_frame();

  // The take's timer (its badge with the beating dot and the time) in the bar, at `r`.
  void place_timer(const render::Rect& r);
  // The loop and tempo card just above the bar whose top is at `bar_top`.
  void place_loop_card(double bar_top);

  bool save_popup_visible() const;
  bool save_popup_closing() const;
  bool in_count_in() const;

  // At the start of the screen, once its first-start notes are answered: a take that ended when
  // the last playing screen was left comes up in the save popup; one an earlier run left (a crash
  // or kill) is offered on its card to keep or discard.
  void offer_left_over_take();
  void _on_recover_keep_pressed();
  void _on_recover_discard_pressed();
  // "take recovered 1", "take recovered 2", ...: the first whose file does not exist.
  std::string free_recovered_name() const;

  // The screen goes: every player stops; a take that runs is stopped and left on the disk (as is
  // one waiting in the save popup), for the next playing screen's save popup.
  void leave();

  const TakeFile& take() const { return take_; }
  StreamPlayer* loop_player() const { return loop_player_; }
  StreamPlayer* sound_player() const { return sound_player_; }
  Metronome& metronome() { return *metronome_; }
  const LoopLayers& layers() const { return layers_; }

 private:
  void build();
  void build_rec_timer(ui::Control* popup_root);
  void build_save_popup(ui::Control* popup_root);
  void build_recover_card();
  void build_animations();
  void build_bar_buttons();
  void build_loop_card();
  // The count-in: one bar at the tempo, counted down; the take starts at its end.
  void build_count_in();
  void count_in_ended();
  void show_loop_state();
  // Loads the loop file after the layers changed; the notice when it cannot be read.
  void reload_loop();
  void stop_preview();
  void close_save_popup();
  void end_take_spill();
  std::filesystem::path data_dir() const;
  void set_stop_look(bool recording);
  void show_loop_playing(bool playing);
  // The loop player's loop: from LOOP_FROM to `current_loop_length`.
  void set_loop_region();

  RecorderHost host_;
  TakeFile take_;
  TakeMidi midi_;
  LoopLayers layers_;
  std::unique_ptr<Metronome> metronome_;
  TapTempo tap_tempo_;
  bool count_in_running_ = false;
  uint64_t take_due_frame_ = 0;      // the mixer's frame at which the count-in's bar ends
  double count_in_shown_until_ = 0;  // the screen's time its animation ended
  double timer_due_at_ = 0;          // the take's time at which its timer fires next
  bool write_behind_noticed_ = false;
  Vec2 toggle_home_;
  bool grown_ = false;

  ui::Control* popup_ = nullptr;
  ui::Control* rec_timer_ = nullptr;
  ui::Label* rec_time_ = nullptr;
  ui::Control* icon_anim_ = nullptr;
  ui::Control* icon_anim2_ = nullptr;
  ui::Label* count_in_ = nullptr;
  ui::Label* take_length_ = nullptr;
  ui::LineEdit* rec_name_ = nullptr;
  ui::ToggleButton* rec_play_ = nullptr;
  ui::Button* btn_record_ = nullptr;
  ui::Button* looper_ = nullptr;
  ui::ToggleButton* loop_card_button_ = nullptr;
  ui::Control* loop_card_ = nullptr;
  ui::Label* loop_state_ = nullptr;
  ui::Label* loop_level_text_ = nullptr;
  ui::Label* tempo_text_ = nullptr;
  ui::Slider* loop_level_ = nullptr;
  ui::Slider* tempo_ = nullptr;
  ui::ToggleButton* metronome_button_ = nullptr;
  ui::ToggleButton* record_click_ = nullptr;
  ui::Button* loop_undo_ = nullptr;
  ui::Button* loop_clear_ = nullptr;
  ui::Button* rec_save_loop_ = nullptr;
  ui::Control* recover_ = nullptr;
  ui::Label* recover_text_ = nullptr;
  scene::Timer* timer_rec_ = nullptr;
  scene::AnimationPlayer* anim_ = nullptr;
  StreamPlayer* sound_player_ = nullptr;  // the preview, read from the take's file as it plays
  StreamPlayer* loop_player_ = nullptr;
};

}  // namespace tavrin::app
