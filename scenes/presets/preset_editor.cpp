/*
 * Builds the whole screen once in the constructor, then fills it in _ready from the stored
 * document or with defaults. Toggles, sliders and selectors report to main_menu_pressed,
 * _on_slider_value_changed and _on_selector_selected, which bring the preset bus or the test
 * samples up to date at once. Saving runs the other way: _on_generate_pressed reloads the
 * document, and generate_preset_data reads the pressed toggles and their windows back into groups
 * and writes them. Toggles, windows and bus entries are matched by effect name, controls by stored
 * key.
 */
#include "scenes/presets/preset_editor.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/audio/mixer.h"
#include "platform/render/frame.h"
#include "platform/ui/theme.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/grip.h"
#include "scenes/presets/preset_keys.h"
#include "scenes/presets/preset_text.h"
#include "scenes/widgets/icons.h"
#include "scenes/widgets/typed_name.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// Three rows of toggles fit exactly: 3 * 96 + 2 * 8 = 304, so four columns have room for twelve.
constexpr Rect MAINMENU{16, 136, 688, 304};
constexpr int TOGGLE_COLUMNS = 4;
constexpr double TOGGLE_GAP = 8;
constexpr Rect WINDOWS{16, 456, 688, 604};
constexpr Rect STRINGS_CAPTION{32, 1070, 656, 44};
constexpr Rect STRINGS{16, 1120, 688, 96};

constexpr std::string_view DISTORTION = "Distortion";
constexpr const char* DISTORTION_ON = "Distortion Active";
constexpr const char* DISTORTION_OFF = "Distortion Deactive";

}  // namespace

PresetEditor::PresetEditor() : ui::Control("preset_editor", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  // Room for one entry per effect, so bus_positions can add entries without moving the ones it has
  // already returned by reference.
  positions_.reserve(preset_effects().size());
  build_header();
  build_effects();
  build_test_strings();
}

PresetEditor::~PresetEditor() = default;

void PresetEditor::build_header() {
  exit_ = add<ui::Button>("exit", "", Rect{16, 24, 96, 96});
  exit_->flat = true;
  exit_->draw_icon = draw_back_icon;
  exit_->on_pressed = [this] { exit(); };

  // Ends at 540, short of the save button at 552. Edit mode narrows it to 316, ending at 440,
  // because the share button starts at 448 and would otherwise lie over the field.
  name_ = add<ui::LineEdit>("preset_name", Rect{124, 24, 416, 96});
  name_->placeholder = "Name of the preset";
  name_->max_length = NAME_MAX_LENGTH;

  share_ = add<ui::Button>("share_text", "", Rect{448, 24, 96, 96});
  share_->draw_icon = draw_share_icon;
  share_->on_pressed = [this] { share_preset(); };
  share_->hide();

  generate_ = add<ui::Button>("generate", "Save", Rect{552, 24, 152, 96});
  generate_->color = th::ACCENT_DARK;
  generate_->on_pressed = [this] { _on_generate_pressed(); };
}

void PresetEditor::build_effects() {
  mainmenu_ = add<ui::Control>("mainmenu", MAINMENU);
  windows_ = add<ui::Control>("window", WINDOWS);
  auto* hint = windows_->add<ui::Label>("hint", "Switch an effect on to set its knobs.",
                                        Rect{40, 0, WINDOWS.w - 80, WINDOWS.h});
  hint->align = render::Align::Center;
  hint->autowrap = true;
  hint->color = th::MUTED;
  for (const PresetEffect& e : preset_effects()) {
    auto* t = mainmenu_->add<ui::ToggleButton>(std::string(e.name), std::string(e.caption));
    t->font_size = th::SMALL_FONT_SIZE;
    const std::string name(e.name);
    t->on_toggled = [this, name](bool on) { main_menu_pressed(on, name); };

    auto* w = windows_->add<EffectWindow>(e, Rect{0, 0, WINDOWS.w, WINDOWS.h});
    w->hide();
    // Controls are wired by kind; a caption matches neither cast and gets no handler.
    for (const auto& c : w->children()) {
      if (auto* s = dynamic_cast<ParamSlider*>(c.get())) {
        s->on_value_changed = [this, s](double v) { _on_slider_value_changed(*s, v); };
      } else if (auto* sel = dynamic_cast<ParamSelector*>(c.get())) {
        sel->on_item_selected = [this, sel](int i) { _on_selector_selected(*sel, i); };
      }
    }
  }
  layout_toggles();
}

void PresetEditor::build_test_strings() {
  auto* caption =
      add<ui::Label>("strings_caption", "Test strings: 1 high E ... 6 low E", STRINGS_CAPTION);
  caption->color = th::MUTED;
  caption->font_size = th::SMALL_FONT_SIZE;
  strings_ = add<ui::Control>("senarContainer", STRINGS);
  // Five gaps between six strings: (688 - 40) / 6 = 108 wide. String 6 starts at 5 * 116 = 580 and
  // ends at 688, flush with the container.
  const double w = (STRINGS.w - 5 * TOGGLE_GAP) / 6;
  for (int n = 1; n <= 6; ++n) {
    auto* t = strings_->add<ui::ToggleButton>("senar" + std::to_string(n), std::to_string(n),
                                              Rect{(n - 1) * (w + TOGGLE_GAP), 0, w, STRINGS.h});
    t->on_toggled = [this, n](bool on) { play_current_senar(n, on); };
  }
  player_ = add<Senar>("player", Global::PRESET_BUS);
  // One-shot, so each strike has to start it again and a single stop ends the loop.
  loop_ = add<scene::Timer>("loop_senar", LOOP_SECONDS, /*one_shot=*/true);
  loop_->on_timeout = [this] { _on_loop_senar_timeout(); };
}

ui::ToggleButton* PresetEditor::toggle(std::string_view effect) const {
  return dynamic_cast<ui::ToggleButton*>(mainmenu_->find_child(effect));
}

EffectWindow* PresetEditor::window(std::string_view effect) const {
  return dynamic_cast<EffectWindow*>(windows_->find_child(effect));
}

// Searches the windows in order and returns the first match. The key of a selector gives null,
// like an unknown key, because only sliders pass the cast.
ParamSlider* PresetEditor::slider(std::string_view key) const {
  for (const auto& w : windows_->children())
    if (auto* s = dynamic_cast<ParamSlider*>(w->find_child(key))) return s;
  return nullptr;
}

std::vector<ui::ToggleButton*> PresetEditor::offered_toggles() const {
  std::vector<ui::ToggleButton*> out;
  for (const auto& c : mainmenu_->children())
    if (auto* t = dynamic_cast<ui::ToggleButton*>(c.get()); t && t->visible()) out.push_back(t);
  return out;
}

void PresetEditor::layout_toggles() {
  // With four columns a toggle is (688 - 24) / 4 = 166 wide. The sixth one offered (i = 5) lands
  // in column 1, row 1, at x = 174, y = 104.
  const double w = (MAINMENU.w - (TOGGLE_COLUMNS - 1) * TOGGLE_GAP) / TOGGLE_COLUMNS;
  int i = 0;
  for (ui::ToggleButton* t : offered_toggles()) {
    t->set_rect(
        {(i % TOGGLE_COLUMNS) * (w + TOGGLE_GAP), (i / TOGGLE_COLUMNS) * (96 + TOGGLE_GAP), w, 96});
    ++i;
  }
}

void PresetEditor::_ready() {
  Global& g = global();
  // The preset bus: the eleven effects, off, at their reset values.
  g.reset_audio_bus_effect(Global::PRESET_BUS);
  // Positions cached for the chain as it was before the reset must not be used on the new one.
  positions_.clear();
  capture_default_value_to_label();
  edit_mode_ = g.app_mode == Global::PRESET_EDIT_MODE;
  if (edit_mode_) {
    g.refresh_appdata();
    // A preset deleted since the list was shown is made anew under its name.
    if (!stored_preset(g.appdata, g.curent_preset_name).is_dict()) edit_mode_ = false;
  }
  if (edit_mode_) {
    name_->set_text(g.curent_preset_name);
    name_->read_only = true;
    name_->set_rect({124, 24, 316, 96});
    share_->show();
    load_preset_data();
  } else {
    if (g.app_mode == Global::PRESET_EDIT_MODE) name_->set_text(g.curent_preset_name);
    prepare_app_type(false);
  }
  // Each toggle pressed while loading brings up its own window, so the last one would be left
  // showing. This starts over and opens the first pressed effect in screen order.
  hide_all_window();
  button_on_check();
}

void PresetEditor::_exit_tree() {
  // Leaving ends the test loop; the bus keeps its settings until the next start resets it.
  loop_->stop();
  player_->stop();
}

void PresetEditor::_input(const input::InputEvent&) {
  // The back request does nothing here: the exit button leaves, so nothing is lost by accident.
}

// Chooses the test samples and the offered effects from the stored guitar type. The dest flag says
// whether Distortion is on and matters for GITAR_LISTRIK alone, where it picks "distortion" over
// "clean". GITAR_FINGERSTYLE gets "nylon" either way, and just the effects its
// PRESET_MATCH_APP_TYPE entry lists.
void PresetEditor::prepare_app_type(bool dest) {
  const int type = int(stored_guitar_type(global().appdata));
  std::string_view set = "clean";
  const Value* allowed = nullptr;
  if (type == Global::GITAR_FINGERSTYLE) {
    set = "nylon";
    allowed = &Global::PRESET_MATCH_APP_TYPE[std::to_string(Global::GITAR_FINGERSTYLE)];
  } else if (type == Global::GITAR_LISTRIK && dest) {
    set = "distortion";
  }
  for (int n = 1; n <= 6; ++n) tone_path[size_t(n - 1)] = TonePath::sample(set, n);
  for (const auto& c : mainmenu_->children()) {
    // Without a table entry to check, every toggle is offered. An entry that is not a list offers
    // none.
    bool offered = !allowed;
    if (allowed && allowed->is_list())
      for (const Value& name : allowed->as_list()) offered = offered || name.as_text() == c->name();
    c->set_visible(offered);
  }
  // Hidden toggles take up no cell, so the grid has to be laid out again once visibility has
  // changed.
  layout_toggles();
}

// Scans the chain on the first request for a name, then answers from the cache. A name that is not
// found is cached too, as an empty list. The reference points into positions_, so it must not be
// kept past the clear in _ready.
const std::vector<int>& PresetEditor::bus_positions(std::string_view effect) {
  for (const auto& [name, pos] : positions_)
    if (name == effect) return pos;
  std::vector<int> found;
  if (audio::Mixer* m = global().mixer) {
    const int count = m->get_bus_effect_count(Global::PRESET_BUS);
    for (int p = 0; p < count; ++p)
      if (m->get_bus_effect_name(Global::PRESET_BUS, p) == effect) found.push_back(p);
  }
  positions_.emplace_back(std::string(effect), std::move(found));
  return positions_.back().second;
}

void PresetEditor::set_bus_enabled(std::string_view effect, bool on) {
  audio::Mixer* m = global().mixer;
  if (!m) return;
  for (int p : bus_positions(effect)) m->set_bus_effect_enabled(Global::PRESET_BUS, p, on);
}

void PresetEditor::set_bus_param(std::string_view effect, std::string_view key, double value) {
  audio::Mixer* m = global().mixer;
  // A key that this effect does not have is ignored, as is a change made while there is no mixer.
  const PresetKey* k = find_preset_key(effect, key);
  if (!m || !k) return;
  for (int p : bus_positions(effect))
    m->set_bus_effect_param(Global::PRESET_BUS, p, k->param, preset_param_value(*k, value));
}

void PresetEditor::main_menu_pressed(bool on, std::string_view effect) {
  // Distortion changes the test samples here instead of a bus effect: its toggle swaps the sample
  // set and the caption in its window. A string that is already looping takes the new sample at
  // its next strike.
  if (effect == DISTORTION) {
    prepare_app_type(on);
    if (EffectWindow* w = window(DISTORTION))
      if (auto* caption = w->find<ui::Label>("Label"))
        caption->set_text(on ? DISTORTION_ON : DISTORTION_OFF);
  } else {
    set_bus_enabled(effect, on);
  }
  // One window shows at a time, so the others are hidden first. Switching an effect off leaves the
  // windows as they are.
  if (on) {
    hide_all_window();
    show_window(effect);
  }
}

void PresetEditor::_on_slider_value_changed(ParamSlider& s, double value) {
  s.show_value();
  s.knob()->on_bar_changed(value);
  // Dragged by its track, the knob's pointer follows: it never shows another value.
  if (s.is_dragged()) s.knob()->change_panel_value();
  if (auto* w = dynamic_cast<EffectWindow*>(s.parent()))
    set_bus_param(w->effect.name, s.name(), value);
}

void PresetEditor::_on_selector_selected(ParamSelector& sel, int index) {
  // Heard at once, as saved: a tap switched off is silent before the preset is stored.
  if (auto* w = dynamic_cast<EffectWindow*>(sel.parent()))
    set_bus_param(w->effect.name, sel.name(), index);
}

void PresetEditor::hide_all_window() {
  for (const auto& c : windows_->children())
    if (dynamic_cast<EffectWindow*>(c.get())) c->hide();
  windows_->find_child("hint")->show();
}

// Does not hide a window that is already open; callers run hide_all_window before it. If the
// effect has no window, the hint stays.
void PresetEditor::show_window(std::string_view effect) {
  if (EffectWindow* w = window(effect)) {
    w->show();
    windows_->find_child("hint")->hide();
  }
}

void PresetEditor::button_on_check() {
  for (ui::ToggleButton* t : offered_toggles()) {
    if (t->pressed()) {
      show_window(t->name());
      return;
    }
  }
}

void PresetEditor::capture_default_value_to_label() {
  for (const auto& w : windows_->children())
    for (const auto& c : w->children())
      if (auto* s = dynamic_cast<ParamSlider*>(c.get())) s->show_value();
}

void PresetEditor::reset_effect_button() {
  for (const auto& c : mainmenu_->children())
    if (auto* t = dynamic_cast<ui::ToggleButton*>(c.get())) t->set_pressed(false);
}

void PresetEditor::refresh_string_button() {
  // Released without a report, since a reported release would enter play_current_senar and stop
  // the loop.
  for (const auto& c : strings_->children())
    if (auto* t = dynamic_cast<ui::ToggleButton*>(c.get())) t->set_pressed_no_signal(false);
  player_->stop();
}

void PresetEditor::load_preset_data() {
  Global& g = global();
  // The whole preset reaches the audio thread at one block boundary.
  std::optional<audio::Mixer::Batch> batch;
  // Held until the method returns, so the toggles and apply_stored_preset fall into the same
  // batch. Without a mixer the controls are still filled in.
  if (g.mixer) batch.emplace(*g.mixer);
  reset_effect_button();
  const Value preset = stored_preset(g.appdata, g.curent_preset_name);
  // Visibility must be settled before the loop below, which skips hidden toggles. The presence of
  // a Distortion group is enough to count as on, whatever it holds.
  prepare_app_type(preset.is_dict() && preset.as_dict().contains(DISTORTION));
  name_->set_text(g.curent_preset_name);
  if (!preset.is_dict()) return;
  // Groups without a toggle here, and keys without a control, are skipped.
  for (const auto& [effect, group] : preset.as_dict()) {
    ui::ToggleButton* t = toggle(effect);
    EffectWindow* w = window(effect);
    if (!t || !t->visible() || !w) continue;
    t->set_pressed(true);
    // Having an entry already switches the effect on; if that entry is not a dictionary, the
    // controls keep their current values.
    if (!group.is_dict()) continue;
    for (const auto& [key, value] : group.as_dict()) {
      if (!value.is_number()) continue;
      scene::Node* c = w->find_child(key);
      if (auto* s = dynamic_cast<ParamSlider*>(c)) {
        s->set_value(value.as_number());
        s->show_value();
      } else if (auto* sel = dynamic_cast<ParamSelector*>(c)) {
        // Any number other than 1, such as 0.5 or 2, shows as Off, the rule preset_param_value
        // applies for the bus.
        sel->select(value.as_number() == 1 ? 1 : 0);
      }
    }
  }
  // Also the delay's switches, from the stored indices (the document was just refreshed).
  g.apply_stored_preset(Global::PRESET_BUS, g.curent_preset_name);
}

bool PresetEditor::is_valid_preset_data() const {
  const auto offered = offered_toggles();
  return std::any_of(offered.begin(), offered.end(),
                     [](const ui::ToggleButton* t) { return t->pressed(); });
}

// Sliders are stored as their number and selectors as index 0 or 1, for example delay_dry: 0.5 and
// delay_tap1_active: 1. load_preset_data finds the controls again by these names.
Value PresetEditor::window_group(const EffectWindow& w) const {
  Value group = Value(Dict{});
  for (const auto& c : w.children()) {
    if (auto* caption = dynamic_cast<const WindowCaption*>(c.get());
        caption && caption->skip_loop())
      continue;
    if (auto* s = dynamic_cast<const ParamSlider*>(c.get()))
      group.dict().set(s->name(), Value(s->value()));
    else if (auto* sel = dynamic_cast<const ParamSelector*>(c.get()))
      group.dict().set(sel->name(), Value(sel->selected()));
  }
  return group;
}

bool PresetEditor::generate_preset_data() {
  Global& g = global();
  // Groups in screen order, keys in window order.
  effect_data = Value(Dict{});
  for (ui::ToggleButton* t : offered_toggles()) {
    // An effect that is off leaves no group at all, so its knob settings are not stored.
    if (!t->pressed()) continue;
    if (EffectWindow* w = window(t->name())) effect_data.dict().set(t->name(), window_group(*w));
  }
  Value& presets = g.appdata["presets"];
  if (!presets.is_dict()) presets = Value(Dict{});
  // Replaces an entry of the same name without asking; _on_generate_pressed has to rule out taken
  // names before this.
  presets.dict().set(name_->text(), effect_data);
  if (g.save_appdata()) return true;
  // What is stored stays as it was; the screen keeps the user's settings for another try.
  const std::string cause = g.last_save_error();
  g.load_appdata();
  show_write_outcome(false, "", "the preset", cause);
  return false;
}

void PresetEditor::_on_generate_pressed() {
  if (!is_valid_preset_data()) {
    popup().show_popup(NO_EFFECT);
    return;
  }
  Global& g = global();
  // The name check and the save both work on the document as it is stored now, not as it was when
  // the screen opened.
  g.load_appdata();
  const std::string name = name_->text();
  const std::string shown = "[" + name + "]";
  // The name is read-only in edit mode and its entry is meant to be replaced, so the checks for
  // blank and taken names are passed over.
  if (edit_mode_) {
    if (!generate_preset_data()) return;
    popup().show_popup(shown + std::string(UPDATED));
    exit();
    return;
  }
  if (blank_name(name)) {
    popup().show_popup(NO_NAME);
    return;
  }
  if (stored_preset(g.appdata, name).is_dict()) {
    popup().show_popup(shown + std::string(NAME_TAKEN));
    return;
  }
  if (!generate_preset_data()) return;
  popup().show_popup(shown + std::string(SAVED));
  exit();
}

void PresetEditor::play_current_senar(int n, bool on) {
  if (n < 1 || n > 6) return;
  if (!on) {
    player_->stop();
    player_->set_sample("");
    loop_->stop();
    return;
  }
  // All strings are released first and this one is then pressed silently, so one button at most
  // stays down and this method is not entered again.
  refresh_string_button();
  if (auto* t = strings_->find<ui::ToggleButton>("senar" + std::to_string(n)))
    t->set_pressed_no_signal(true);
  current_senar = n;
  player_->set_sample(tone_path[size_t(n - 1)]);
  player_->play();
  loop_->start();
}

void PresetEditor::_on_loop_senar_timeout() {
  // Without a sample the loop has ended.
  if (!player_->has_sound() || current_senar < 1) return;
  // The path is looked up at each strike, so a change of sample set is heard within LOOP_SECONDS.
  player_->set_sample(tone_path[size_t(current_senar - 1)]);
  player_->play();
  loop_->start();
}

void PresetEditor::exit() {
  if (leaving_ || !tree()) return;
  const char* next =
      tree()->has_screen(PREPARE_PRESET_SCREEN) ? PREPARE_PRESET_SCREEN : GUITAR_SCREEN;
  if (!tree()->has_screen(next)) return;
  // Set once a target screen is known: a second tap then does nothing, while an attempt that found
  // no screen can be repeated.
  leaving_ = true;
  tree()->change_scene(next);
}

void PresetEditor::share_preset() {
  if (!edit_mode_) return;
  Global& g = global();
  g.load_appdata();
  // The stored version: what was saved last, not what is on screen now.
  const Value& preset = stored_preset(g.appdata, name_->text());
  if (!preset.is_dict()) return;
  share_preset_text(preset_data_to_string(preset));
}

void PresetEditor::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, th::STAGE);
}

}  // namespace tavrin::app
