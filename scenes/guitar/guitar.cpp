// The guitar screen's start and leaving, its guitar type and sounds, the bar as stored, the
// hand side of the strings, and where its input goes.

#include "scenes/guitar/guitar.h"

#include "platform/os/asset_dir.h"
#include "platform/render/image.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/dialogs/msg_dialog.h"

namespace tavrin::app {

namespace {

constexpr const char* CHORD_PAD_PATH = "scenes/chord_parts/chords_guitar";
constexpr const char* MULTITOUCH_TITLE = "!! MultiTouch issue (Chord)";
constexpr const char* MULTITOUCH_TEXT =
    "In some new device (model) use 3-Finger gesture to take a screenshot. If your device have "
    "it, Please turn off 3-Finger Screenshot option. Find it on your device Settings -> Gesture "
    "or Motion.";

}  // namespace

Guitar::Guitar() : Control("guitar", {0, 0, 720, 1280}) {
  // The cells read the tuning map when they start, before the screen's own start.
  global().generate_current_tunning();
  build_layout();
  on_tree_exited = [this] { _on_guitar_tree_exited(); };
}

Guitar::~Guitar() {
  if (global().effect_hooks == this) global().effect_hooks = nullptr;
}

int Guitar::guitar_type() const {
  return int(global().appdata["settings"]["app_mode"].as_int(Global::GITAR_LISTRIK));
}

void Guitar::_ready() {
  Global& g = global();
  // The acoustic type is played on the chord pad. The hand-over waits for the end of the frame,
  // so this start still runs to its end and the screen leaves complete.
  if (guitar_type() == Global::GITAR_AKUSTIK && tree()) tree()->change_scene(CHORD_PAD_PATH);
  // Dialogs reach the screen that is up through the first, the effect chain through the second.
  set_current_playing_screen(this);
  g.effect_hooks = this;
  // The stored type's samples, the open strings under the stored tuning and the bar as stored;
  // the guitar bus starts clean, with no tail or preset from an earlier screen.
  prepare_app_type(false);
  init_open_string_pitch();
  init_gui(g.appdata["settings"]["expand"].as_bool());
  g.reset_audio_bus_effect(Global::GUITAR_BUS);
  // The latency note holds the neck until it is answered.
  const bool latency_note = g.appdata["flags"]["show_latency_note"].as_bool();
  g.app_mode = latency_note ? Global::FREEZE_MODE : Global::SOLO_MODE;
  bg_->image = render::load_image(neck_background_image());
  // The neck as the player set it up: strings on the stored hand's side, then the stored neck
  // values over the layout's. The layout's wire positions are kept first, since the fret range
  // moves the wires from them; the slides then measure with the wires as they now stand.
  get_current_hand_mode();
  get_default_neck_setting();
  for (scene::Node* n : tree() ? tree()->get_nodes_in_group("frets") : std::vector<scene::Node*>{})
    if (auto* wire = dynamic_cast<ui::Control*>(n))
      default_fret_range[wire->name()] = wire->position;
  load_neck_setting();
  g.get_current_fret_distance();
  reload_whammy_bar_setting();
  if (std::filesystem::exists(g.user_data_dir() / Recorder::LOOP_FILE))
    recorder_->fill_loop_player_stream();
  // One card at a time: the multitouch message (shown once in the app's life, its flag saved as
  // it goes up), the latency note once it is acknowledged, then a take an earlier run left behind.
  if (g.appdata["flags"]["show_multitouch_note"].as_bool() && tree()) {
    auto dialog = std::make_unique<MsgDialog>(MULTITOUCH_TITLE, MULTITOUCH_TEXT);
    dialog->on_tree_exited = [this, latency_note] {
      if (leaving_) return;
      if (latency_note)
        show_latency_note();
      else
        recorder_->offer_left_over_take();
    };
    tree()->add_child_deferred(this, std::move(dialog));
    g.load_appdata();
    g.appdata["flags"]["show_multitouch_note"] = false;
    g.save_appdata();
  } else if (latency_note) {
    show_latency_note();
  } else {
    recorder_->offer_left_over_take();
  }
}

void Guitar::_exit_tree() {
  leaving_ = true;
  recorder_->leave();
  Global& g = global();
  if (g.effect_hooks == this) g.effect_hooks = nullptr;
  // The cells go with the screen; their touches will never be released.
  g.current_senar_nodes.clear();
  g.whammybar_active = false;
}

void Guitar::_on_guitar_tree_exited() {
  clear_current_playing_screen(this);
}

std::vector<Grip*> Guitar::grips() const {
  std::vector<Grip*> out;
  for (const auto& row : neck_->children())
    for (const auto& cell : row->children())
      if (auto* grip = dynamic_cast<Grip*>(cell.get())) out.push_back(grip);
  return out;
}

Grip* Guitar::grip(int nomor_senar, int nomor_grip) const {
  return find<Grip>("neck/" + std::to_string(nomor_senar) + "/" + std::to_string(nomor_grip));
}

void Guitar::grips_prepare_app_type() {
  for (Grip* grip : grips()) grip->prepare_app_type();
}

void Guitar::prepare_app_type(bool dest) {
  stop_all_sound();
  Global& g = global();
  const Value& settings = g.appdata["settings"];
  const int type = guitar_type();
  for (const auto& s : senar_->children())
    if (auto* drawn = dynamic_cast<DrawnString*>(s.get()))
      drawn->nylon = type == Global::GITAR_FINGERSTYLE;
  if (type == Global::GITAR_FINGERSTYLE) {
    for (int n = 1; n <= 6; ++n) open_string_player(n)->set_sample(TonePath::sample("nylon", n));
    for (int n = 1; n <= 4; ++n) {
      const std::string key = "perc_" + std::to_string(n);
      const std::string sound = settings["percussion_button"][key].as_text();
      percussion_player(n)->set_sample(percussion_sample(sound));
      perc_buttons_[size_t(n - 1)]->find<ui::Label>("Label")->set_text(percussion_label(sound));
    }
    g.is_distortion_mode = false;
    if (auto* b = find<ui::Control>("neck_setup/setup/btn_percussion_setting")) b->show();
  } else if (type == Global::GITAR_LISTRIK) {
    for (int n = 1; n <= 6; ++n)
      open_string_player(n)->set_sample(TonePath::sample(dest ? "distortion" : "clean", n));
    g.is_distortion_mode = dest;
  }
}

void Guitar::stop_all_sound() {
  // The distortion voices are left to the wider stop-all.
  for (Grip* grip : grips()) {
    grip->senar->stop();
    grip->harmonic->stop();
    grip->muted->stop();
  }
  for (Senar* p : open_players_) p->stop();
  for (Senar* p : perc_players_) p->stop();
}

void Guitar::reload_whammy_bar_setting() {
  whammybar_mode = global().appdata["settings"]["whammy_bar"].as_bool();
}

double Guitar::bar_height() const {
  return expanded ? EXPANDED_BAR_HEIGHT : COMPACT_BAR_HEIGHT;
}

void Guitar::init_gui(bool expand) {
  Global& g = global();
  g.load_appdata();
  expanded = expand;
  find<ui::Control>("neck_setup/buttons/open_string")->set_visible(expand);
  find<ui::Control>("neck_setup/gui_bg")->set_visible(expand);
  find<ui::Control>("neck_setup/gui_bg2")->set_visible(!expand);
  place_panels();

  const bool right = right_hand_mode();
  for (int n = 1; n <= 6; ++n) {
    const int slot = right ? 7 - n : n;
    op_buttons_[size_t(n - 1)]->position = OPEN_STRING_SLOTS[size_t(slot - 1)];
  }

  const bool finger = guitar_type() == Global::GITAR_FINGERSTYLE;
  find<ui::Control>("neck_setup/buttons/percussion")->set_visible(finger);
  find<ui::Control>("neck_setup/buttons/additional")->set_visible(!finger);
  layout_bar_buttons();
  refresh_available_grip();

  // The panel's link row: the percussion setup only in fingerstyle, the privacy button after it.
  auto* perc = find<ui::Control>("neck_setup/setup/btn_percussion_setting");
  auto* privacy = find<ui::Control>("neck_setup/setup/bt_privacy_policy");
  const double row_y = find<ui::Control>("neck_setup/setup/btn_playlist")->position.y;
  perc->set_visible(finger);
  perc->position = {24 + 216, row_y};
  privacy->position = {24 + (finger ? 2 : 1) * 216.0, row_y};
}

void Guitar::get_current_hand_mode() {
  Global& g = global();
  g.load_appdata();
  const Value& hand = g.appdata["settings"]["hand_mode"];
  const Value& positions = hand[hand["current"].as_text()];
  for (int n = 1; n <= 6; ++n) {
    const double x = positions[std::to_string(n)].as_number(660 - (n - 1) * 120.0);
    if (auto* row = neck_->find<ui::Control>(std::to_string(n)))
      for (const auto& cell : row->children())
        if (auto* grip = dynamic_cast<Grip*>(cell.get()))
          grip->position.x = x - Grip::CELL_WIDTH / 2;
    if (auto* s = senar_->find<ui::Control>(std::to_string(n))) s->position.x = x;
  }
}

void Guitar::_input(const input::InputEvent& e) {
  if (const auto* t = std::get_if<input::TouchEvent>(&e)) {
    handle_touch(*t);
  } else if (std::holds_alternative<input::BackRequest>(e)) {
    _on_back_request();
  } else if (const auto* k = std::get_if<input::KeyEvent>(&e)) {
    // Desktop: keys 1 to 6 strike the open strings; M, F and A hold Mute, Fretless and Auto.
    const int n = int(k->key) - int(input::Key::Digit1) + 1;
    if (n >= 1 && n <= 6 && !k->repeat) {
      if (k->pressed)
        _on_op_pressed(n);
      else
        _on_op_released(n);
    }
    const char* hold = k->key == input::Key::LetterM   ? "muted_mode"
                       : k->key == input::Key::LetterF ? "fretless_mode"
                       : k->key == input::Key::LetterA ? "autosrtum_mode"
                                                       : nullptr;
    if (hold && !k->repeat)
      hold_by_key(find<HoldButton>(std::string("neck_setup/buttons/additional/") + hold),
                  k->pressed);
  }
}

void Guitar::hold_by_key(HoldButton* b, bool down) {
  // Only where the button is shown (the electric type's bar).
  if (!b || b->key_held == down || (down && !b->is_visible_in_tree())) return;
  // A finger on the button holds it already; it is released when both have let go.
  const bool finger = b->is_pressed();
  if (down) {
    // No finger: the key's hold is its own press.
    if (!finger && b->on_pressed)
      b->on_pressed(input::TouchEvent{input::TouchEvent::Kind::Down, -1, {}});
    b->key_held = true;
  } else {
    b->key_held = false;
    if (!finger && b->on_released) b->on_released();
  }
}

std::unique_ptr<scene::Node> make_guitar_screen() {
  return std::make_unique<Guitar>();
}

bool right_hand_mode() {
  return global().appdata["settings"]["hand_mode"]["current"].as_text() == "right";
}

std::filesystem::path neck_background_image() {
  return neck_background_image(int(global().appdata["settings"]["fretboard_skin"].as_int()));
}

std::filesystem::path neck_background_image(int skin) {
  return os::asset_dir() / ("tex/neck_bg_" + std::to_string(skin) + ".png");
}

void register_guitar_screens(scene::SceneTree& tree) {
  tree.register_screen(Guitar::PATH, make_guitar_screen);
}

}  // namespace tavrin::app
