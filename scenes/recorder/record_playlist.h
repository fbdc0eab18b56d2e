#pragma once

// The recordings list: the takes saved in the user-data directory, one entry each, with a player
// and its progress bar (touched or dragged to seek while a take plays or is paused), and buttons
// to stop, rename, delete (after a confirmation) and share the selected take. Reached from the
// guitar screen; its exit button and the back request return there.
//
// Entries exist only for the takes in view and a margin of rows either side (a short list has
// them all); scrolling builds or reuses them. Entry N, named "N", shows take N wherever it is
// built, and the scroll range covers every take.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/node_handle.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/screen_paths.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/recorder/record_files.h"
#include "scenes/recorder/rename_card.h"
#include "scenes/recorder/take_player.h"

namespace tavrin::app {

class PlaylistFileNameButton;

class RecordPlaylist : public ui::Control, public RecordingFileRequester {
 public:
  static constexpr const char* PATH = RECORD_PLAYLIST_SCREEN;
  // Where a take starts: past the click of the record button.
  static constexpr double START_SECONDS = 0.2;

  RecordPlaylist();
  std::string_view type_name() const override { return "RecordPlaylist"; }

  // Called by the confirmation dialog: removes the file and lists the takes again.
  void delete_recording_file(const std::string& path) override;
  void stop_playback();
  // Plays the selected take from the start point and shows it playing.
  void play_recorded_sound_from_list_button();
  // Drops every entry and lists the directory's takes again, numbered from 1.
  void get_file_list();

  // An entry's toggle: pressed selects and plays it, released clears the selection if it was it.
  void select_entry(PlaylistFileNameButton& entry);
  void release_entry(PlaylistFileNameButton& entry);

  void _on_btn_play_toggled(bool pressed);
  void _on_btn_stop_pressed() { stop_playback(); }
  // The playing or paused take goes on from `seconds` (paused, it stays paused there).
  void seek(double seconds);
  void _on_btn_delete_pressed();
  // Asks the selected take's new name on a card; OK renames it (with its MIDI file), and the
  // card stays with a notice for a name that is refused.
  void _on_btn_rename_pressed();
  void _on_btn_share_pressed();
  void _on_btn_exit_pressed();
  void _on_player_finished();

  // The entries built now, in the order of their takes.
  std::vector<PlaylistFileNameButton*> entries() const;
  size_t take_count() const { return files_.size(); }
  TakePlayer* player() const { return player_; }

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _input(const input::InputEvent& e) override;

 private:
  void build_header();
  void build_transport();
  // Builds the entries of the takes within reach of the view, reusing those out of it.
  void show_rows();
  // Drops the entries out of reach (at the end of the frame, never under a touch being handled).
  void trim_rows();
  std::pair<size_t, size_t> rows_in_reach() const;
  // Stops and clears the selection of the take at `path`.
  void release_take(const std::string& path);
  void set_file_buttons_enabled(bool enabled);
  void show_selection(const PlaylistFileNameButton* entry);
  // Loads the selected take and plays it from the start point; false, with a notice, when the
  // file cannot be played.
  bool play_recorded_sound_from_file();
  void rename_selected_take(const std::string& name);
  // Scrolls take i into view when it is not, and builds its entry.
  void show_take_in_view(size_t i);

  TakePlayer* player_;
  ui::ScrollContainer* scroll_;
  ui::Control* list_;
  ui::Label* empty_;
  ui::Label* count_;
  ui::Label* now_playing_;
  ui::Slider* slide_bar_;
  ui::Label* time_start_;
  ui::Label* time_end_;
  ui::ToggleButton* btn_play_;
  ui::Button* btn_stop_;
  ui::Button* btn_delete_;
  ui::Button* btn_share_;
  ui::Button* btn_rename_;
  scene::NodeHandle<RenameCard> rename_card_;
  std::vector<RecordFile> files_;
  bool trim_pending_ = false;
  bool leaving_ = false;
};

void register_record_playlist_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
