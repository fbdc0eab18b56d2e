/*
 * Keeps the preset on the guitar bus in step with the choice stored in the app document. A choice
 * reloads the document, tests the preset against the stored type, applies it or its fallback, then
 * stores what was really applied. The screen's start takes the same path from the stored name, on
 * a bus already reset. Both refusals also move the fast switch, so that it shows the preset in
 * force.
 */
#include "scenes/guitar/chosen_preset.h"

#include <algorithm>

#include "scenes/dialogs/popup.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_play_controls.h"

namespace tavrin::app {

namespace {

bool type_has_presets(int64_t type) {
  return type == Global::GITAR_LISTRIK || type == Global::GITAR_FINGERSTYLE;
}

void store_choice(Global& g, const std::string& name) {
  const std::string type = std::to_string(stored_guitar_type(g.appdata));
  g.edit_appdata([&](Value& doc) {
    Value& chosen = doc["settings"]["chosen_preset"];
    // Anything but a dictionary is replaced by an empty one, so the keyed write below has a place
    // to go; in an existing one the choices of the other types stay.
    if (!chosen.is_dict()) chosen = Value(Dict{});
    chosen[type] = name;
  });
}

// What the choice gives way to, and why, when `name` cannot be applied.
std::string refusal(const Global& g, const std::string& name) {
  if (!preset_is_stored(g.appdata, name)) return "[" + name + "] was deleted. ";
  return "[" + name + "] does not suit this guitar. ";
}

// Clean where it suits the type, else the bus stays without effects. The bus is reset already
// when `reset_done`.
std::string fall_back_to_clean(Global& g, bool reset_done) {
  const std::string clean = preset_suits_guitar(g, CLEAN_PRESET) ? CLEAN_PRESET : "";
  // After a reset only the effects are set; otherwise reset and preset go together. An empty
  // result tells the caller that the bus has no effects, and is what gets stored.
  if (!clean.empty())
    reset_done ? g.set_audio_effect(Global::GUITAR_BUS, clean)
               : reset_and_apply_preset(g, Global::GUITAR_BUS, clean);
  else if (!reset_done)
    g.reset_audio_bus_effect(Global::GUITAR_BUS);
  return clean;
}

// The fast switch goes on from the preset in force, not from the one it showed last run; the one
// it showed gives way when it no longer applies.
void follow_in_fast_switch(const Global& g, const std::string& name) {
  auto& list = fast_switch_list();
  int& pos = global().current_preset_switch_pos;
  // The stored position may lie outside the list, so each use of the shown entry is guarded by
  // this.
  const bool at_pos = pos >= 0 && pos < int(list.size());
  if (at_pos && list[size_t(pos)] == name) return;
  const auto at = std::find(list.begin(), list.end(), std::optional<std::string>(name));
  if (at != list.end()) {
    // Already in the list elsewhere: only the position moves, to the first match.
    pos = int(at - list.begin());
  } else if (at_pos && (!list[size_t(pos)] || !preset_suits_guitar(g, *list[size_t(pos)]))) {
    // The shown slot is empty or no longer suits, so it alone is overwritten.
    list[size_t(pos)] = name;
  } else {
    // Copied out before the assignment replaces the list it comes from. A list showing a suitable
    // A becomes {A, name} at position 1; with no valid position it becomes {none, name}.
    std::optional<std::string> before = at_pos ? list[size_t(pos)] : std::nullopt;
    list = {before, name};
    pos = 1;
  }
}

}  // namespace

bool preset_suits_guitar(const Global& g, std::string_view name) {
  return g.preset_match_to_app_type(stored_preset(g.appdata, name));
}

void choose_guitar_preset(const std::optional<std::string>& name) {
  Global& g = global();
  g.load_appdata();
  if (!name) {
    g.reset_audio_bus_effect(Global::GUITAR_BUS);
    // An empty name makes reapply_chosen_preset return early, leaving the bus as the reset left
    // it.
    store_choice(g, "");
    popup().show_popup("Changed to Clean");
    return;
  }
  if (preset_suits_guitar(g, *name)) {
    reset_and_apply_preset(g, Global::GUITAR_BUS, *name);
    store_choice(g, *name);
    popup().show_popup("Changed to " + *name);
    return;
  }
  const std::string why = refusal(g, *name);
  const std::string clean = fall_back_to_clean(g, false);
  store_choice(g, clean);
  if (!clean.empty()) follow_in_fast_switch(g, clean);
  popup().show_popup(why + "Changed to Clean");
}

void reapply_chosen_preset() {
  Global& g = global();
  g.load_appdata();
  const int64_t type = stored_guitar_type(g.appdata);
  if (!type_has_presets(type)) return;
  const std::string name = stored_chosen_preset(g.appdata, type);
  if (name.empty()) return;
  if (preset_suits_guitar(g, name)) {
    // No reset here: this relies on the one the caller has just done.
    g.set_audio_effect(Global::GUITAR_BUS, name);
    follow_in_fast_switch(g, name);
    return;
  }
  const std::string why = refusal(g, name);
  const std::string clean = fall_back_to_clean(g, true);
  // Storing the fallback keeps the notice from coming back at each start: the next one finds
  // either a preset that suits or an empty name.
  store_choice(g, clean);
  if (!clean.empty()) follow_in_fast_switch(g, clean);
  popup().show_popup(why + "Changed to Clean");
}

std::string preset_in_force(const Global& g) {
  const int64_t type = stored_guitar_type(g.appdata);
  if (!type_has_presets(type)) return {};
  const std::string& name = stored_chosen_preset(g.appdata, type);
  // A stored name that no longer suits reads as none, and the document is left as it is.
  return preset_suits_guitar(g, name) ? name : std::string{};
}

}  // namespace tavrin::app
