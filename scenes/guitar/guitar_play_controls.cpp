/*
 * Builds the controls of the bottom bar, lays them out for the guitar type and the playing hand,
 * and turns touches and keys into host callbacks or flags in global(). The constructor creates the
 * nodes, many with an empty rectangle, and the layout methods give them their real places later.
 * String buttons and pads are also kept in arrays by number, while the rest are found by path.
 * Hold buttons can be held by a finger and a key together, and key_held joins the two into one
 * press and one release. The last part steps through the fast switch list, whose position is kept
 * in global().
 */
#include "scenes/guitar/guitar_play_controls.h"

#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/label.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/app_context.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/chosen_preset.h"
#include "scenes/guitar/guitar_buttons.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/thumb_controls.h"
#include "scenes/recorder/recorder.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

using render::Rect;

// Built at the first call and kept for the program's life, so the returned reference stays valid.
// Being a vector of pairs, it keeps the order written here.
const std::vector<std::pair<std::string, std::string>>& percussion_name_init_library() {
  static const std::vector<std::pair<std::string, std::string>> library{
      {"crash_1", "C1"},    {"crash_2", "C2"},  {"finger_slide", "FS"}, {"gong", "GG"},
      {"hat_closed", "HC"}, {"hat_open", "HO"}, {"kick_bass", "KK"},    {"snare_1", "S1"},
      {"snare_2", "S2"},    {"tom_1", "T1"},    {"tom_2", "T2"},        {"tom_3", "T3"},
      {"tom_4", "T4"},      {"wooden_1", "W1"}, {"wooden_2", "W2"},     {"wooden_3", "W3"},
      {"wooden_4", "W4"},   {"wooden_5", "W5"}};
  return library;
}

// "snare_1" becomes "sound/percussion/snare_1.wav". An empty sound gives an empty path, not a path
// to ".wav"; whether the file exists is not checked here.
std::string percussion_sample(std::string_view sound) {
  return sound.empty() ? std::string{} : "sound/percussion/" + std::string(sound) + ".wav";
}

// Copied from global().fast_presset_switch_data at the first use; after that the copy in the
// context is the one that counts, and callers change it in place through the reference. Entries
// are optional because apply_preset_from_panel() can store "no preset before".
std::vector<std::optional<std::string>>& fast_switch_list() {
  auto& list = context().fast_switch_list;
  if (!list) {
    list.emplace();
    for (const std::string& name : global().fast_presset_switch_data) list->emplace_back(name);
  }
  return *list;
}

// The buttons' callbacks capture `this`, so this object must stay at its address for as long as
// the buttons can be pressed. Both backgrounds end at the frame's bottom and differ in height;
// show_expanded() picks one.
PlayControls::PlayControls(PlayControlsHost host) : host_(std::move(host)) {
  ui::Control* layer = host_.layer;
  constexpr double W = render::FRAME_WIDTH, H = render::FRAME_HEIGHT;
  auto* gui_bg =
      layer->add<ui::Panel>("gui_bg", Rect{0, H - EXPANDED_BAR_HEIGHT, W, EXPANDED_BAR_HEIGHT});
  auto* gui_bg2 =
      layer->add<ui::Panel>("gui_bg2", Rect{0, H - COMPACT_BAR_HEIGHT, W, COMPACT_BAR_HEIGHT});
  gui_bg->radius = gui_bg2->radius = 0;

  auto* buttons = layer->add<ui::Control>("buttons", render::FRAME);
  build_open_strings(buttons);
  build_gui(buttons);
  build_holds(buttons);
  build_pads(buttons);
}

void PlayControls::build_open_strings(ui::Control* buttons) {
  auto* open_string = buttons->add<ui::Control>("open_string", render::FRAME);
  for (int n = 1; n <= 6; ++n) {
    // Strings count from 1 and slots from 0. This is the unmirrored order, which
    // place_open_strings() can turn round.
    Vec2 slot = OPEN_STRING_SLOTS[size_t(n - 1)];
    auto* b =
        open_string->add<HoldButton>("op_" + std::to_string(n), "", Rect{slot.x, slot.y, 109, 96});
    b->on_pressed = [this, n](const input::TouchEvent&) { host_.open_string_pressed(n); };
    b->on_released = [this, n] { host_.open_string_released(n); };
    op_buttons_[size_t(n - 1)] = b;
  }
}

void PlayControls::build_gui(ui::Control* buttons) {
  auto* gui = buttons->add<ui::Control>("gui", render::FRAME);
  // The four buttons of this group start with an empty rectangle and have no usable size until
  // layout_bar_buttons() has run.
  auto* setup = bar_toggle(gui, "btn_neck_setup", "", Rect{});
  setup->draw_icon = draw_gear_icon;
  setup->on_toggled = [this](bool on) { host_.settings_toggled(on); };
  auto* preset = bar_toggle(gui, "btn_preset", "FX", Rect{});
  preset->on_toggled = [this](bool on) { host_.presets_toggled(on); };
  auto* sw = bar_button(gui, "switch_presset", "", Rect{});
  sw->draw_icon = draw_switch_icon;
  // Acts as the finger lands, not as it lifts, so a preset change comes without delay while
  // playing; stop-all below does the same.
  sw->press_on_down = true;
  sw->on_pressed = [this] { _on_switch_presset_pressed(); };
  auto* stop = bar_button(gui, "stop_all_sound", "", Rect{});
  stop->draw_icon = draw_stop_icon;
  stop->press_on_down = true;
  stop->on_pressed = [this] { host_.stop_all_sound_pressed(); };
  add_thumb_controls(*gui, host_.looper_playing, host_.set_distortion);
}

void PlayControls::build_holds(ui::Control* buttons) {
  auto* additional = buttons->add<ui::Control>("additional", render::FRAME);
  struct Hold {
    const char* name;
    const char* text;
    void (PlayControls::*pressed)();
    void (PlayControls::*released)();
  };
  for (const Hold& h : {Hold{"muted_mode", "Mute", &PlayControls::_on_muted_mode_pressed,
                             &PlayControls::_on_muted_mode_released},
                        Hold{"fretless_mode", "Fretless", &PlayControls::_on_fretless_mode_pressed,
                             &PlayControls::_on_fretless_mode_released},
                        Hold{"autosrtum_mode", "Auto", &PlayControls::_on_autosrtum_mode_pressed,
                             &PlayControls::_on_autosrtum_mode_released}}) {
    auto* b = additional->add<HoldButton>(h.name, h.text, Rect{0, 0, 96, 96});
    b->find<ui::Label>("Label")->font_size = 22;
    // Held by its key as well, the button acts on the first hold and the last release.
    b->on_pressed = [this, b, f = h.pressed](const input::TouchEvent&) {
      // hold_by_key() calls this same callback for a key, and counts on key_held still being false
      // at that moment.
      if (!b->key_held) (this->*f)();
    };
    b->on_released = [this, b, f = h.released] {
      if (!b->key_held) (this->*f)();
    };
  }
}

void PlayControls::build_pads(ui::Control* buttons) {
  auto* percussion = buttons->add<ui::Control>("percussion", render::FRAME);
  for (int n = 1; n <= 4; ++n) {
    auto* b = percussion->add<HoldButton>("perc_" + std::to_string(n), "", Rect{0, 0, 84, 96});
    b->face = render::Color::hex(0x33302A);
    // A sound's name ("Open hat") takes two lines on the narrow pad.
    auto* caption = b->find<ui::Label>("Label");
    caption->font_size = 22;
    caption->autowrap = true;
    // A pad has a press and no release callback: lifting the finger does nothing here.
    b->on_pressed = [this, n](const input::TouchEvent&) { host_.pad_pressed(n); };
    perc_buttons_[size_t(n - 1)] = b;
  }
}

ui::Control* PlayControls::gui() const {
  return host_.layer->find<ui::Control>("buttons/gui");
}

ui::ToggleButton* PlayControls::settings_toggle() const {
  return host_.layer->find<ui::ToggleButton>("buttons/gui/btn_neck_setup");
}

// The strings come first, then the pads, hidden ones included; a caller that cares about
// visibility has to check it.
std::vector<const ui::Control*> PlayControls::sounding_buttons() const {
  std::vector<const ui::Control*> out;
  for (const ui::Control* b : op_buttons_) out.push_back(b);
  for (const ui::Control* b : perc_buttons_) out.push_back(b);
  return out;
}

// n is the string's number from 1 to 6 and is used as an index without a check.
void PlayControls::set_open_string_label(int n, const std::string& text) {
  op_buttons_[size_t(n - 1)]->find<ui::Label>("Label")->set_text(text);
}

void PlayControls::set_pad_label(int n, const std::string& text) {
  perc_buttons_[size_t(n - 1)]->find<ui::Label>("Label")->set_text(text);
}

void PlayControls::show_expanded(bool expand) {
  host_.layer->find<ui::Control>("buttons/open_string")->set_visible(expand);
  host_.layer->find<ui::Control>("gui_bg")->set_visible(expand);
  host_.layer->find<ui::Control>("gui_bg2")->set_visible(!expand);
}

// Mirrored, string n takes slot 7 - n: string 1 goes to slot 6 and string 6 to slot 1.
void PlayControls::place_open_strings(bool right) {
  for (int n = 1; n <= 6; ++n) {
    const int slot = right ? 7 - n : n;
    op_buttons_[size_t(n - 1)]->position = OPEN_STRING_SLOTS[size_t(slot - 1)];
  }
}

// The pads and the hold buttons share the same stretch of the bottom row, so one group is hidden
// whenever the other shows.
void PlayControls::show_guitar_type(bool finger) {
  host_.layer->find<ui::Control>("buttons/percussion")->set_visible(finger);
  host_.layer->find<ui::Control>("buttons/additional")->set_visible(!finger);
}

// The bottom row: the panel toggles, the fast switch and stop-all, then the electric type's hold
// buttons or the fingerstyle's four pads.
void PlayControls::layout_bar_buttons(bool finger) {
  // Has to equal the length of `row` built below, four shared buttons plus four pads or three
  // holds; otherwise the gaps no longer fill the width evenly.
  const int count = finger ? 8 : 7;
  const double w = finger ? 84 : 96;
  // One gap before each button and one after the last. On a frame 720 wide, seven buttons of 96
  // leave 48, shared by eight gaps of 6.
  const double gap = (render::FRAME_WIDTH - count * w) / (count + 1);
  const double y = render::FRAME_HEIGHT - BUTTON_ROW_HEIGHT + 9;
  std::vector<ui::Control*> row;
  for (const char* p : {"buttons/gui/btn_neck_setup", "buttons/gui/btn_preset",
                        "buttons/gui/switch_presset", "buttons/gui/stop_all_sound"})
    row.push_back(host_.layer->find<ui::Control>(p));
  if (finger) {
    for (HoldButton* b : perc_buttons_) row.push_back(b);
  } else {
    for (const char* p : {"buttons/additional/muted_mode", "buttons/additional/fretless_mode",
                          "buttons/additional/autosrtum_mode"})
      row.push_back(host_.layer->find<ui::Control>(p));
  }
  for (size_t i = 0; i < row.size(); ++i) {
    // With a gap of 6 and a width of 96, the third button (i = 2) starts at 6 + 2 * 102 = 210.
    row[i]->set_rect({gap + double(i) * (w + gap), y, w, 96});
    // The caption is resized with its button, so that a pad's text wraps within the pad's width.
    if (auto* l = row[i]->find<ui::Label>("Label")) l->size = {w, 96};
  }
}

// The round row on top of the bar: from the sixth string's edge (the string a melody needs
// least, in reach of the thumb of the hand that holds the phone) the volume, the pedal, the
// looper and the record button.
void PlayControls::place_round_row(bool right, double bar_top) {
  const double y = round_row_y(bar_top);
  // A control that is not in the tree is passed over, so the row can be laid out without it.
  auto place = [&](const char* path, int slot) {
    if (auto* c = host_.layer->find<ui::Control>(path))
      c->set_rect({round_slot_x(slot, right), y, ROUND_SIDE, ROUND_SIDE});
  };
  place("buttons/gui/looper", 2);
  place("buttons/gui/btn_record", 3);
  place("buttons/gui/btn_loop_card", 4);
  place_thumb_controls(*gui(), right, bar_top);
}

void PlayControls::key(const input::KeyEvent& k) {
  // Digit3 gives n = 3. This relies on the digit keys having consecutive values; other keys fall
  // outside 1 to 6 and are ignored below.
  const int n = int(k.key) - int(input::Key::Digit1) + 1;
  // Repeats are dropped, since a key held down would otherwise strike its string again and again.
  if (n >= 1 && n <= 6 && !k.repeat) {
    if (k.pressed)
      host_.open_string_pressed(n);
    else
      host_.open_string_released(n);
  }
  const char* hold = k.key == input::Key::LetterM   ? "muted_mode"
                     : k.key == input::Key::LetterF ? "fretless_mode"
                     : k.key == input::Key::LetterA ? "autosrtum_mode"
                                                    : nullptr;
  if (hold && !k.repeat)
    hold_by_key(host_.layer->find<HoldButton>(std::string("buttons/additional/") + hold),
                k.pressed);
}

// Joins a key to a button a finger may hold too. If the finger came first, the key only marks
// itself, and the finger's release is then ignored until the key is up. If the key goes up first,
// the finger's release ends the hold. Visibility matters for going down alone, so a key let go
// after the button was hidden still ends its hold.
void PlayControls::hold_by_key(HoldButton* b, bool down) {
  // Only where the button is shown (the electric type's bar).
  if (!b || b->key_held == down || (down && !b->is_visible_in_tree())) return;
  // A finger on the button holds it already; it is released when both have let go.
  const bool finger = b->is_pressed();
  if (down) {
    // No finger: the key's hold is its own press.
    if (!finger && b->on_pressed)
      b->on_pressed(input::TouchEvent{input::TouchEvent::Kind::Down, -1, {}});
    // Set after on_pressed, whose callback does nothing once key_held is true.
    b->key_held = true;
  } else {
    // Cleared before on_released for the same reason: with the flag still set the release would be
    // skipped and the mode would stay on.
    b->key_held = false;
    if (!finger && b->on_released) b->on_released();
  }
}

void PlayControls::_on_muted_mode_pressed() {
  global().muted_string_mode = true;
}
void PlayControls::_on_muted_mode_released() {
  global().muted_string_mode = false;
}

// Reaches the fret wires through the "frets" group, as they are not children of this layer's
// buttons. Outside a tree nothing plays, and a wire without an "anim" player is skipped.
void PlayControls::play_fret_animation(const char* name) {
  if (scene::SceneTree* tree = host_.layer->tree())
    tree->call_group("frets", [name](scene::Node* wire) {
      if (auto* anim = wire->find<scene::AnimationPlayer>("anim")) anim->play(name);
    });
}

void PlayControls::_on_fretless_mode_pressed() {
  global().fretless_string_mode = true;
  play_fret_animation("fretless");
}

// Plays the counterpart of the press animation, so the flag and the look of the wires change back
// together.
void PlayControls::_on_fretless_mode_released() {
  global().fretless_string_mode = false;
  play_fret_animation("fret");
}

// With auto strumming switched off in the stored settings, the press leaves the flag alone and
// shows a message instead.
void PlayControls::_on_autosrtum_mode_pressed() {
  if (stored_autostrum_active(global().appdata))
    global().autostrum_mode = true;
  else
    popup().show_popup("Auto Strumming disabled, please check your guide settings");
}

// Clears the flag without looking at the setting, which does no harm after a press that was
// refused.
void PlayControls::_on_autosrtum_mode_released() {
  global().autostrum_mode = false;
}

// Steps to the next entry and wraps: with three entries, position 2 goes to 0. A position of -1
// also leads to 0, and so does one past the end. An empty list changes nothing.
void PlayControls::fast_presset_switch() {
  auto& list = fast_switch_list();
  if (list.empty()) return;
  // A reference, so the step is remembered in global() for the next press.
  int& pos = global().current_preset_switch_pos;
  pos = pos + 1 < int(list.size()) ? pos + 1 : 0;
  choose_guitar_preset(list[size_t(pos)]);
}

// Choosing D while {A, B, C} stands at B makes the list {B, D} with D current; the next fast
// switch gives B, the one after it D again. Choosing the preset that is already current keeps the
// list as it is.
void PlayControls::apply_preset_from_panel(const std::string& name) {
  auto& list = fast_switch_list();
  int& pos = global().current_preset_switch_pos;
  // Brought into range first, because the comparison below indexes the list with it.
  if (pos < 0 || pos >= int(list.size())) pos = 0;
  // The fast switch then goes back and forth between the preset used before and this one.
  if (list.empty() || list[size_t(pos)] != name) {
    // Taken as a copy before the list is replaced. An empty list has no earlier preset, so the
    // first entry then holds no name.
    std::optional<std::string> before = list.empty() ? std::nullopt : list[size_t(pos)];
    list = {before, name};
    pos = 1;
  }
  choose_guitar_preset(name);
}

}  // namespace tavrin::app
