#pragma once

// `global`: the app's one process-wide object, made of four parts by concern: the documents
// with their files, the pitch and scale tables, the run-time play state, and the audio routing.
// The app reaches every part's contents by its own name (`global().appdata`,
// `global().current_senar_nodes`); Global itself adds what joins the parts. Everything here
// runs on the main thread.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "scenes/global/global_audio_routing.h"
#include "scenes/global/global_documents.h"
#include "scenes/global/global_pitch.h"
#include "scenes/global/global_play_state.h"
#include "scenes/global/string_notes.h"

namespace tavrin::scene {
class SceneTree;
}

namespace tavrin::storage {
class KeyPrewarm;
}

namespace tavrin::app {

class Global : public Documents, public PitchTables, public PlayState, public AudioRouting {
 public:
  // Guitar type as decimal text -> the effect names a preset may use under it.
  static const Value PRESET_MATCH_APP_TYPE;

  explicit Global(GlobalOptions options);
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // Joining the screen tree, before the first screen: fields older documents lack are added and
  // saved, then the recording tap is taken.
  void enter_tree();

  // The tuning map from the stored tuning, or at standard tuning for the chord pad.
  void generate_current_tunning(bool chord_mode = false);
  // The stored tuning index of string 1..6, clamped to 0..24; 12 when it is not a number.
  int tuning_index(int senar) const;
  // The stored capo's fret, 0 (none) to 12; 0 when it is not a number.
  int capo() const;

  static std::string sec_to_min(double seconds);
  static std::string shortened_chord_name(std::string_view name = "");
  bool preset_match_to_app_type(const Value& preset) const;

  // Applies the stored preset of that name to the bus (the bus is not reset first).
  void set_audio_effect(int bus, std::string_view preset_name);
  // The same from the document as it is in memory, not read again.
  void apply_stored_preset(int bus, std::string_view preset_name);

  scene::SceneTree* scene_tree = nullptr;  // set by the app before the first screen
  // What the strings sound, as MIDI, for a take's MIDI file and the live MIDI output.
  StringNotes string_notes;
  // Reads the fret wires of the current screen (group "frets", whose common parent is the fret
  // container): one fret's height is the y of the container's second child, and a fretless slide
  // travels 14 of them per 1.0 of pitch scale. Updates current_fret_distance and
  // current_slide_step_by_fret_distance; leaves them as they are without a tree or fret wires.
  void get_current_fret_distance();

  const std::string privacy_policy_link;  // the configured privacy-policy address
};

// A reset of the bus followed by the preset, reaching the audio thread together at one block
// boundary: what the fast preset switch and the preset editor do.
void reset_and_apply_preset(Global& global, int bus, std::string_view preset_name);

// The process-wide one. create_global makes it and loads both documents.
Global& create_global(GlobalOptions options);
// Starts deriving the documents' keys on a worker thread, the longest step of a start, so the
// caller can load other things meanwhile; `options` gets the device identifier the documents open
// with. wait() on it before create_global(options).
std::unique_ptr<storage::KeyPrewarm> prewarm_document_keys(GlobalOptions& options);
Global& global();       // must exist
void destroy_global();  // for tests

}  // namespace tavrin::app
