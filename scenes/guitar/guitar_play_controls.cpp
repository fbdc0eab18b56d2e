// The controls played beside the fret cells: open strings, percussion pads, the hold-to-use
// modes, the fast preset switch, stop-all and the preset panel's choice.

#include "platform/scene/animation_player.h"
#include "scenes/global/app_context.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/dialogs/popup.h"

namespace tavrin::app {

const std::vector<std::pair<std::string, std::string>>& percussion_name_init_library() {
  static const std::vector<std::pair<std::string, std::string>> library{
      {"crash_1", "C1"},  {"crash_2", "C2"},  {"finger_slide", "FS"}, {"gong", "GG"},
      {"hat_closed", "HC"}, {"hat_open", "HO"}, {"kick_bass", "KK"},  {"snare_1", "S1"},
      {"snare_2", "S2"},  {"tom_1", "T1"},    {"tom_2", "T2"},        {"tom_3", "T3"},
      {"tom_4", "T4"},    {"wooden_1", "W1"}, {"wooden_2", "W2"},     {"wooden_3", "W3"},
      {"wooden_4", "W4"}, {"wooden_5", "W5"}};
  return library;
}

std::string percussion_label(std::string_view sound) {
  for (const auto& [name, label] : percussion_name_init_library())
    if (name == sound) return label;
  return {};
}

std::string percussion_sample(std::string_view sound) {
  return sound.empty() ? std::string{} : "sound/percussion/" + std::string(sound) + ".wav";
}

std::vector<std::optional<std::string>>& fast_switch_list() {
  auto& list = context().fast_switch_list;
  if (!list) {
    list.emplace();
    for (const std::string& name : global().fast_presset_switch_data) list->emplace_back(name);
  }
  return *list;
}

void Guitar::init_open_string_pitch() {
  for (int n = 1; n <= 6; ++n)
    op_buttons_[size_t(n - 1)]->find<ui::Label>("Label")->set_text(open_string_pitch(n));
}

std::string Guitar::open_string_pitch(int nomor_senar) {
  Global& g = global();
  const std::string s = "s" + std::to_string(nomor_senar);
  const int t = g.tuning_index(nomor_senar);
  const std::string label =
      Global::note_name_with_octave(g.all_pitch_data[s][std::to_string(t)]["name"].as_text());
  open_string_player(nomor_senar)
      ->set_pitch_scale(g.open_senar_pitch + 0.01 * g.current_pitch_library[s]["os_st"].as_number());
  return label;
}

void Guitar::_on_op_pressed(int n) {
  Senar* p = open_string_player(n);
  p->play();
}

void Guitar::_on_op_released(int n) {
  // Sustain lets a released open string ring on.
  if (!global().appdata["settings"]["plektrum_sustain"].as_bool()) open_string_player(n)->stop();
}

void Guitar::_on_perc_pressed(int n) { percussion_player(n)->play(); }

void Guitar::_on_muted_mode_pressed() { global().muted_string_mode = true; }
void Guitar::_on_muted_mode_released() { global().muted_string_mode = false; }

void Guitar::_on_fretless_mode_pressed() {
  global().fretless_string_mode = true;
  if (tree())
    tree()->call_group("frets", [](scene::Node* wire) {
      if (auto* anim = wire->find<scene::AnimationPlayer>("anim")) anim->play("fretless");
    });
}

void Guitar::_on_fretless_mode_released() {
  global().fretless_string_mode = false;
  if (tree())
    tree()->call_group("frets", [](scene::Node* wire) {
      if (auto* anim = wire->find<scene::AnimationPlayer>("anim")) anim->play("fret");
    });
}

void Guitar::_on_autosrtum_mode_pressed() {
  if (global().appdata["settings"]["autostrum"]["active"].as_bool())
    global().autostrum_mode = true;
  else
    popup().show_popup("Auto Strumming disabled, please check your guide settings");
}

void Guitar::_on_autosrtum_mode_released() { global().autostrum_mode = false; }

namespace {

bool preset_is_stored(const std::string& name) {
  const Value& presets = global().appdata["presets"];
  return presets.is_dict() && presets.as_dict().contains(name);
}

// The bus reset and the preset reach the audio thread together; a name no longer stored gives
// the clean, reset bus.
void switch_guitar_bus_to(const std::optional<std::string>& name) {
  Global& g = global();
  g.load_appdata();
  if (name && preset_is_stored(*name)) {
    reset_and_apply_preset(g, Global::GUITAR_BUS, *name);
    popup().show_popup("Changed to " + *name);
  } else {
    g.reset_audio_bus_effect(Global::GUITAR_BUS);
    popup().show_popup("Changed to Clean");
  }
}

}  // namespace

void Guitar::fast_presset_switch() {
  auto& list = fast_switch_list();
  if (list.empty()) return;
  int& pos = global().current_preset_switch_pos;
  pos = pos + 1 < int(list.size()) ? pos + 1 : 0;
  switch_guitar_bus_to(list[size_t(pos)]);
}

void Guitar::apply_preset_from_panel(const std::string& name) {
  auto& list = fast_switch_list();
  int& pos = global().current_preset_switch_pos;
  if (pos < 0 || pos >= int(list.size())) pos = 0;
  // The fast switch then goes back and forth between the preset used before and this one.
  if (list.empty() || list[size_t(pos)] != name) {
    std::optional<std::string> before = list.empty() ? std::nullopt : list[size_t(pos)];
    list = {before, name};
    pos = 1;
  }
  switch_guitar_bus_to(name);
}

void Guitar::_on_stop_all_sound_pressed() {
  // Glows, touch registrations and auto-strum repeats stay.
  for (Grip* grip : grips()) grip->stop_all_sound();
  for (Senar* p : open_players_) p->stop();
  for (Senar* p : perc_players_) p->stop();
}

}  // namespace tavrin::app
