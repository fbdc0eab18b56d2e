#pragma once

// One take in the recordings list: a toggle showing its number, name, length and size. Pressing
// it selects and plays the take; pressing it again releases it.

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

  const std::string path;
  const int file_number;
  const std::string file_name;
  const std::optional<double> file_length;  // none: not a readable WAV
  const uint64_t file_size;
  scene::NodeHandle<RecordPlaylist> playlist_node;

  // The text `time` shows: the length, or "--:--".
  std::string length_text() const { return record_length_text(file_length); }
  std::string display_text() const override { return file_name; }
  void draw(render::Canvas& canvas) override;

 private:
  void _on_toggled(bool pressed);

  ui::Label* number_;
  ui::Label* time_;
};

}  // namespace tavrin::app
