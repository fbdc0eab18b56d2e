#pragma once

// The part of `global` that holds the run-time state the screens and their elements hand to each
// other while the app runs: the interaction mode, the held modes, the touch registry, the whammy
// bar's origins and the neck's fret distance. Never saved.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/vec2.h"

namespace tavrin::audio {
class SamplePlayer;
}

namespace tavrin::app {

// One sounding note of the touch registry, made by the fret cell that plays it.
struct ActiveNoteRecord {
  audio::SamplePlayer* node = nullptr;
  bool harmonic = false;
  int nomor_fret = 0;   // 0 to 24
  int nomor_senar = 1;  // 1 to 6
  double pitch = 1.0;   // pitch scale at which the note started
  Vec2 finger_pos;      // current_finger_pos when the note started
};

// The touch registry: touch index as decimal text -> its note, in the order the touches began
// (the whammy bar bends the note added last).
class ActiveNotes {
 public:
  using Entry = std::pair<std::string, ActiveNoteRecord>;

  ActiveNoteRecord* find(std::string_view touch) {
    for (Entry& e : entries_)
      if (e.first == touch) return &e.second;
    return nullptr;
  }
  // A touch already present is replaced and moves to the end: it is the newest note now.
  void set(std::string_view touch, ActiveNoteRecord record) {
    erase(touch);
    entries_.emplace_back(std::string(touch), record);
  }
  bool erase(std::string_view touch) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == touch) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  ActiveNoteRecord* last() { return entries_.empty() ? nullptr : &entries_.back().second; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

struct PlayState {
  // Interaction modes: what a touch on the current screen may do.
  static constexpr int SOLO_MODE = 0;
  static constexpr int NECK_SETUP_MODE = 1;
  static constexpr int PRESET_EDIT_MODE = 2;
  static constexpr int PRESET_NEW_MODE = 3;
  static constexpr int FREEZE_MODE = 4;

  int app_mode = SOLO_MODE;
  bool is_distortion_mode = false;
  bool muted_string_mode = false;
  bool fretless_string_mode = false;
  bool autostrum_mode = false;
  ActiveNotes current_senar_nodes;
  Vec2 current_finger_pos;
  std::optional<double> current_accelerometer_y_origin;
  std::optional<double> new_accelerometer_y_origin;
  bool whammybar_active = false;
  double loop_stream_length = 0.0;
  double current_loop_length = 0.2;
  double current_fret_distance = 0.0;
  double current_slide_step_by_fret_distance = 0.0;
  std::vector<std::string> fast_presset_switch_data{"Clean", "Metal"};
  int current_preset_switch_pos = 0;
  std::string curent_preset_name;
  std::string dialog_delete_request = "rec_file";
};

}  // namespace tavrin::app
