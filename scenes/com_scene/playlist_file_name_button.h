#pragma once

// One take in the recordings list: a toggle showing its number, name, when it was recorded, a
// "MIDI" mark when its MIDI file is beside it, its length and size. Pressing
// it selects and plays the take; pressing it again releases it. A long list shows other takes in
// the same rows as it scrolls: show_take puts a row on another take.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/node_handle.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_button.h"
#include "scenes/recorder/record_files.h"

namespace tavrin::app {

class RecordPlaylist;

class PlaylistFileNameButton : public ui::ToggleButton {
 public:
  static constexpr double HEIGHT = 112;

  PlaylistFileNameButton(const RecordFile& file, int file_number, RecordPlaylist* playlist,
                         double width);
  std::string_view type_name() const override { return "PlaylistFileNameButton"; }

  // The row becomes take `file_number` (its name too), pressed when it is the selected one; no
  // toggle signal.
  void show_take(const RecordFile& file, int file_number, bool selected);

  std::string path;
  int file_number = 0;
  std::string file_name;
  std::optional<double> file_length;  // none: not a readable WAV
  uint64_t file_size = 0;
  bool has_midi = false;
  scene::NodeHandle<RecordPlaylist> playlist_node;

  // The text `time` shows: the length, or "--:--".
  std::string length_text() const { return record_length_text(file_length); }
  std::string display_text() const override { return file_name; }
  void draw(render::Canvas& canvas) override;

 private:
  void _on_toggled(bool pressed);

  ui::Label* number_;
  ui::Label* name_;
  ui::Label* time_;
  ui::Label* size_;
  ui::Label* date_;
  ui::Label* midi_;
};

}  // namespace tavrin::app
