/*
 * Turns key paths in the two stored documents into plain values, so the key names and defaults
 * stay out of the screens. Three small helpers hold the path prefixes for the settings, the scale
 * guide and the neck, and most reads add one key and a conversion to them. Functions that return a
 * reference copy nothing, so a caller must not hold on to the result across a change to the
 * document.
 */
#include "scenes/global/document_reads.h"

#include "scenes/global/global_documents.h"

namespace tavrin::app {

namespace {

const Value& settings_entry(const Value& appdata, std::string_view key) {
  return appdata.get({"settings", key});
}

const Value& current_scale_entry(const Value& appdata, std::string_view key) {
  return appdata.get({"guides", "current_scale", key});
}

const Value& neck_entry(const Value& appdata, std::string_view key) {
  return appdata.get({"settings", "neck_setup", key});
}

// The kind is checked first because as_text gives empty text for a value that is not a text:
// without the check, an empty note name would match a null blue note.
bool is_text_of(const Value& v, std::string_view text) {
  return v.is_text() && v.as_text() == text;
}

}  // namespace

int64_t stored_guitar_type(const Value& appdata) {
  return settings_entry(appdata, "app_mode").as_int(Documents::GITAR_LISTRIK);
}

bool stored_right_hand(const Value& appdata) {
  return appdata.get({"settings", "hand_mode", "current"}).as_text() == "right";
}

const Value& stored_hand_positions(const Value& appdata) {
  const Value& hand = settings_entry(appdata, "hand_mode");
  // The text under "current" is itself the key of the entry to read, so "right" leads to
  // "hand_mode" / "right". It is used exactly as stored: a text that is neither hand counts as
  // left in stored_right_hand, but here it is looked up under its own name.
  return hand.get({hand.get({"current"}).as_text()});
}

int64_t stored_fretboard_skin(const Value& appdata) {
  return settings_entry(appdata, "fretboard_skin").as_int();
}

bool stored_switch(const Value& appdata, std::string_view key) {
  return settings_entry(appdata, key).as_bool();
}

bool stored_flag(const Value& appdata, std::string_view flag) {
  return appdata.get({"flags", flag}).as_bool();
}

bool stored_autostrum_active(const Value& appdata) {
  return appdata.get({"settings", "autostrum", "active"}).as_bool();
}

double stored_autostrum_time(const Value& appdata) {
  return appdata.get({"settings", "autostrum", "time"}).as_number(10);
}

double stored_loop_transition_time(const Value& appdata) {
  return settings_entry(appdata, "loop_transition_time").as_number(0.2);
}

double stored_tempo(const Value& appdata) {
  return settings_entry(appdata, "tempo").as_number(160);
}

bool stored_record_click(const Value& appdata) {
  return settings_entry(appdata, "record_click").as_bool();
}

const std::string& stored_percussion_sound(const Value& appdata, int pad) {
  // Pad 3 reads "perc_3". The number is not checked: one outside the pads just names a key that is
  // normally absent, which gives empty text.
  const std::string key = "perc_" + std::to_string(pad);
  return appdata.get({"settings", "percussion_button", key}).as_text();
}

const std::string& stored_chosen_preset(const Value& appdata, int64_t type) {
  // The type becomes decimal text because the dictionary's keys are texts: type 2 reads the entry
  // "2".
  return appdata.get({"settings", "chosen_preset", std::to_string(type)}).as_text();
}

bool stored_pad_nylon(const Value& appdata) {
  return is_text_of(settings_entry(appdata, "pad_sound"), "nylon");
}

bool stored_scale_active(const Value& appdata) {
  return current_scale_entry(appdata, "active").as_bool();
}

const std::string& stored_scale_root(const Value& appdata) {
  return current_scale_entry(appdata, "root").as_text();
}

const std::string& stored_scale_extension(const Value& appdata) {
  return current_scale_entry(appdata, "extension").as_text();
}

bool in_stored_scale(const Value& appdata, std::string_view note) {
  // The list stays stored while the guide is off, so the switch has to be asked first. The root
  // and blue note checks below do not ask it, and answer the same whether the guide is on or off.
  if (!stored_scale_active(appdata)) return false;
  for (const Value& n : current_scale_entry(appdata, "scale").as_list())
    if (is_text_of(n, note)) return true;
  return false;
}

bool is_stored_scale_root(const Value& appdata, std::string_view note) {
  return is_text_of(current_scale_entry(appdata, "root"), note);
}

bool is_stored_blue_note(const Value& appdata, std::string_view note) {
  return is_text_of(current_scale_entry(appdata, "blue"), note);
}

double stored_frets_range(const Value& appdata, double fallback) {
  return neck_entry(appdata, "frets_range").as_number(fallback);
}

double stored_neck_zoom(const Value& appdata, double fallback) {
  return neck_entry(appdata, "neck_zoom").as_number(fallback);
}

Vec2 stored_neck_position(const Value& appdata, Vec2 fallback) {
  return neck_entry(appdata, "neck_position").as_vec2(fallback);
}

double stored_fret_position(const Value& appdata, std::string_view button, double fallback) {
  return neck_entry(appdata, "button_fret_pos").get({button}).as_number(fallback);
}

const Value& stored_presets(const Value& appdata) {
  return appdata.get({"presets"});
}

const Value& stored_preset(const Value& appdata, std::string_view name) {
  return appdata.get({"presets", name});
}

bool preset_is_stored(const Value& appdata, std::string_view name) {
  // Asks find rather than get, since a name stored with a null value is still present, while the
  // reference from stored_preset looks the same for that and for a missing name.
  return stored_presets(appdata).find(name) != nullptr;
}

const Value& stored_current_presets(const Value& appdata) {
  return appdata.get({"current_presets"});
}

const Value& stored_pad_chords(const Value& chordsdata) {
  return chordsdata.get({"current_active_chords"});
}

const Value& stored_user_chords(const Value& chordsdata) {
  return chordsdata.get({"user_custom_chord"});
}

}  // namespace tavrin::app
