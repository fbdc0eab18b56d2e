#pragma once

// `global`: the app's one process-wide object. It holds the constants every screen shares, the
// two documents with their files, the pitch and scale tables, the effect chain operations and the
// run-time state that screens hand to each other. Everything here runs on the main thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/core/vec2.h"

namespace tavrin::audio {
class Mixer;
class Capture;
class SamplePlayer;
}  // namespace tavrin::audio

namespace tavrin::scene {
class SceneTree;
}

namespace tavrin::storage {
class KeyPrewarm;
}

namespace tavrin::app {

struct EffectHooks;  // scenes/effect_hooks.h

struct GlobalOptions {
  std::filesystem::path user_data_dir;  // empty: the platform's default
  std::string device_id;                // empty: the platform's
};

inline constexpr const char* SAVE_FILE_APPDATA_V2 = "qolmex2.bin";
inline constexpr const char* SAVE_FILE_CHORDSDATA = "qolmexchrds.bin";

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

class Global {
 public:
  // ---- constants ----
  static constexpr int MASTER_BUS = 0;
  static constexpr int PRESET_BUS = 1;
  static constexpr int RECORDING_BUS = 2;
  static constexpr int GUITAR_BUS = 3;
  static constexpr int LOOPER_BUS = 4;

  static constexpr int SOLO_MODE = 0;
  static constexpr int NECK_SETUP_MODE = 1;
  static constexpr int PRESET_EDIT_MODE = 2;
  static constexpr int PRESET_NEW_MODE = 3;
  static constexpr int FREEZE_MODE = 4;

  static constexpr int GITAR_LISTRIK = 0;
  static constexpr int GITAR_AKUSTIK = 1;
  static constexpr int GITAR_FINGERSTYLE = 2;

  // Guitar type as decimal text -> the effect names a preset may use under it.
  static const Value PRESET_MATCH_APP_TYPE;

  // Tuning indexes the neck can show: at most an octave down or up from standard ("12").
  static constexpr int MIN_TUNING_INDEX = 0;
  static constexpr int MAX_TUNING_INDEX = 24;
  static constexpr int STANDARD_TUNING_INDEX = 12;

  // Loads both documents (the legacy settings file is migrated once; an unreadable file is set
  // aside as NAME.unreadable and the defaults take its place).
  explicit Global(GlobalOptions options);
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // Joining the screen tree, before the first screen: fields older documents lack are added and
  // saved, then the recording tap is taken.
  void enter_tree();

  // ---- documents ----
  Value appdata = Value(List{});     // the settings document; an empty list before the first load
  Value chordsdata = Value(List{});  // the chord-pad document
  const Value fresh_appdata;         // the default settings document; never changes

  const std::string save_file_appdata = "qolmex.bin";  // legacy, read once and migrated
  const std::string save_file_appdata_v2 = SAVE_FILE_APPDATA_V2;
  const std::string save_file_chordsdata = SAVE_FILE_CHORDSDATA;

  void load_appdata();
  // Saves return false when nothing could be written; the old file then stays as it was.
  bool save_appdata();
  void reset_appdata();
  // Turns the legacy document in appdata into a current one and saves it; false when the save
  // failed (the legacy file must then stay).
  bool migrasi_data();
  void update_data_field();
  void load_chordsdata();
  bool save_chordsdata();
  void reset_chordsdata();

  static Value default_appdata();
  static Value default_chordsdata();

  const std::filesystem::path& user_data_dir() const { return user_data_dir_; }
  const std::string& device_id() const { return device_id_; }
  // The password base, and the base followed by the device identifier.
  static std::string password_base();
  static std::string full_password_for(const std::string& device_id);
  const std::string& full_password() const { return full_password_; }

  // ---- pitch (string key "s1".."s6" -> row "0".."50" -> {"name", "tone"}) ----
  const Value all_pitch_data;
  // "s1".."s6" -> {"os_st", "0".."24"} pitch offsets of the current tuning.
  Value current_pitch_library;
  const double open_senar_pitch = 1.0;

  void generate_current_tunning(bool chord_mode = false);
  static Value build_all_pitch_data();
  // The stored tuning index of string 1..6, clamped to 0..24; 12 when it is not a number.
  int tuning_index(int senar) const;
  // "F#/Gb : 3" -> "F#"; and -> "F#3".
  static std::string note_name_alone(std::string_view stored_name);
  static std::string note_name_with_octave(std::string_view stored_name);

  // ---- scales ----
  const Value all_12_note_name_library;
  const Value all_scale_formulas;
  static Value build_note_name_library();
  static Value build_scale_formulas();
  // The scale's note names, root first; an empty list for a root that is not one of the twelve.
  Value scale_formula_to_fret_name(std::string_view root, const Value& steps) const;
  // The fourth name of a list of more than five names (the blues scale's flattened fifth), else
  // null.
  static Value get_blue_note(const Value& names);

  // ---- small shared operations ----
  static std::string sec_to_min(double seconds);
  static std::string shortened_chord_name(std::string_view name = "");
  bool preset_match_to_app_type(const Value& preset) const;

  // ---- effect chain (defined with the audio engine in scenes/global_effects.cpp) ----
  void reset_audio_bus_effect(int bus);
  void set_audio_effect(int bus, std::string_view preset_name);
  void start_recording();
  void stop_recording();
  void take_record_tap();

  audio::Mixer* mixer = nullptr;  // set by the app before enter_tree()
  audio::Capture* record_effect_in_bus = nullptr;
  EffectHooks* effect_hooks = nullptr;  // the playing screen and its fret cells

  // ---- run-time state (never saved) ----
  int app_mode = SOLO_MODE;
  // The playing screen that is up (`guitar_node`) is the checked handle of
  // scenes/playing_screen.h: current_playing_screen().
  scene::SceneTree* scene_tree = nullptr;  // set by the app start
  // One fret's height from the fret wires of the current screen (group "frets"): the container's
  // second child sits one fret below its top. Without a tree or wires both values stay as they are.
  void get_current_fret_distance(scene::SceneTree* tree = nullptr);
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
  const std::string privacy_policy_link;  // the configured privacy-policy address

 private:
  enum class LoadTime { AtStart, Later };
  void load_appdata_at(LoadTime when);
  void load_chordsdata_at(LoadTime when);
  void load_current_document(const std::string& name, Value& document, const Value& defaults,
                             LoadTime when);
  enum class Opened { Ok, Missing, Unreadable };
  // A document file: its value when it opens and holds a dictionary.
  Opened open_document(const std::string& name, const std::string& password, Value* out) const;
  bool set_aside(const std::string& name) const;
  bool save_document(const std::string& name, const Value& document) const;

  std::filesystem::path user_data_dir_;
  std::string device_id_;
  std::string full_password_;
};

// The process-wide one. create_global makes it and loads both documents.
Global& create_global(GlobalOptions options);
// Starts deriving the documents' keys on a worker thread, the longest step of a start, so the
// caller can load other things meanwhile; `options` gets the device identifier the documents open
// with. wait() on it before create_global(options).
std::unique_ptr<storage::KeyPrewarm> prewarm_document_keys(GlobalOptions& options);
Global& global();       // must exist
void destroy_global();  // for tests

}  // namespace tavrin::app
