#pragma once

// What the screens read from the two documents, by name. Every read leaves the document as it
// is: a key that is absent or holds another kind of value gives the default the screens have
// always used, and nothing is added. Changes go through Documents::edit_appdata.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/core/vec2.h"

namespace tavrin::app {

// ---- the settings document (`appdata`) ----

// "settings" / "app_mode": one of Documents::GITAR_*, the electric guitar when not a number.
int64_t stored_guitar_type(const Value& appdata);
// "settings" / "hand_mode" / "current" is "right"; any other value is the left hand.
bool stored_right_hand(const Value& appdata);
// The x of each string ("1".."6") on the stored hand's side: "hand_mode" / <current>.
const Value& stored_hand_positions(const Value& appdata);
// "settings" / "fretboard_skin" as an integer (reals cut toward zero), 0 when not a number.
int64_t stored_fretboard_skin(const Value& appdata);
// An on/off setting under "settings": "expand", "fret_label", "whammy_bar", "plektrum_sustain".
bool stored_switch(const Value& appdata, std::string_view key);
// A "flags" entry ("show_latency_note", ...); off when absent.
bool stored_flag(const Value& appdata, std::string_view flag);
// "settings" / "autostrum": whether the auto strum may be held, and its time (10 by default).
bool stored_autostrum_active(const Value& appdata);
double stored_autostrum_time(const Value& appdata);
// "settings" / "loop_transition_time" in seconds, 0.2 by default.
double stored_loop_transition_time(const Value& appdata);
// "settings" / "tempo" in BPM (160 when none is stored) and "settings" / "record_click", whether
// a take records the metronome's click (off when none is stored).
double stored_tempo(const Value& appdata);
bool stored_record_click(const Value& appdata);
// The sound of percussion pad 1..4 ("settings" / "percussion_button" / "perc_N"); empty text
// when none is stored.
const std::string& stored_percussion_sound(const Value& appdata, int pad);
// The preset chosen for the guitar bus under guitar type `type` ("settings" / "chosen_preset" /
// the type as decimal text); empty text for none.
const std::string& stored_chosen_preset(const Value& appdata, int64_t type);
// "settings" / "pad_sound" is "nylon": the chord pad's strings are nylon, else steel.
bool stored_pad_nylon(const Value& appdata);

// The scale guide, "guides" / "current_scale".
bool stored_scale_active(const Value& appdata);
const std::string& stored_scale_root(const Value& appdata);       // empty when not a text
const std::string& stored_scale_extension(const Value& appdata);  // "Major", "Blues", ...
// Whether the guide is on and lists the note name; whether the name is its root, or its blue
// note (null outside the blues scale).
bool in_stored_scale(const Value& appdata, std::string_view note);
bool is_stored_scale_root(const Value& appdata, std::string_view note);
bool is_stored_blue_note(const Value& appdata, std::string_view note);

// The neck set up by the player, "settings" / "neck_setup"; `fallback` when not stored.
double stored_frets_range(const Value& appdata, double fallback);
double stored_neck_zoom(const Value& appdata, double fallback);
Vec2 stored_neck_position(const Value& appdata, Vec2 fallback);
// The scroll position of fret-position button "button_0".."button_3".
double stored_fret_position(const Value& appdata, std::string_view button, double fallback);

// The stored presets by name (null when there are none), one of them, and the names of the
// active ones ("current_presets", a list when stored as the app writes it).
const Value& stored_presets(const Value& appdata);
const Value& stored_preset(const Value& appdata, std::string_view name);
bool preset_is_stored(const Value& appdata, std::string_view name);
const Value& stored_current_presets(const Value& appdata);

// ---- the chord-pad document (`chordsdata`) ----

// The chords on the pad by place key, and the user's own chords by name.
const Value& stored_pad_chords(const Value& chordsdata);
const Value& stored_user_chords(const Value& chordsdata);

}  // namespace tavrin::app
