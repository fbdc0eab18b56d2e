// The guitar screen's start and leaving, its guitar type and sounds, the bar as stored, and
// where its input goes; its parts are built here, in the order of their nodes.

#include "scenes/guitar/guitar.h"

#include "platform/os/asset_dir.h"
#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/render/image.h"
#include "scenes/dialogs/exit_dialog.h"
#include "scenes/dialogs/msg_dialog.h"
#include "scenes/global/app_context.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/chosen_preset.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/percussion_names.h"
#include "scenes/guitar/thumb_controls.h"

namespace tavrin::app {

using render::Rect;

namespace {

// The first start's note: on a touch screen, the gesture some phones take three fingers for; on a
// computer, how a mouse and keys play.
constexpr const char* MULTITOUCH_TITLE = "!! MultiTouch issue (Chord)";
constexpr const char* MULTITOUCH_TEXT =
    "In some new device (model) use 3-Finger gesture to take a screenshot. If your device have "
    "it, Please turn off 3-Finger Screenshot option. Find it on your device Settings -> Gesture "
    "or Motion.";
constexpr const char* MOUSE_TITLE = "Playing with a mouse and keys";
constexpr const char* MOUSE_TEXT =
    "The mouse is one finger: click a cell to play it, drag along a string to slide, across it to "
    "bend. Keys 1 to 6 strike the open strings; hold M, F or A for Mute, Fretless or Auto; hold S "
    "to scroll the neck, and A to D then jump to its stored places. Escape goes back.";

}  // namespace

Guitar::Guitar() : Control("guitar", render::FRAME) {
  // The cells read the tuning map when they start, before the screen's own start.
  global().generate_current_tunning();
  build_layout();
  on_tree_exited = [this] { _on_guitar_tree_exited(); };
}

Guitar::~Guitar() {
  if (global().effect_hooks == this) global().effect_hooks = nullptr;
}

// The neck is seen through the view camera; the bar, the panels and the notes sit on layers of
// their own, in frame coordinates.
void Guitar::build_layout() {
  neck_ = std::make_unique<GuitarNeck>(*this);
  build_players();
  bar_layer_ = add<ui::Control>("neck_setup", render::FRAME);
  bar_layer_->layer = BAR_LAYER;
  // The neck setup's rows are built into the settings panel, with the panels.
  neck_setup_ = std::make_unique<NeckSetup>(
      NeckSetupHost{.screen = this,
                    .layer = bar_layer_,
                    .neck = neck_.get(),
                    .bar_height = [this] { return bar_height(); },
                    .refresh_available_grip = [this] { refresh_available_grip(); }});
  gestures_ = std::make_unique<Gestures>(
      GesturesHost{.camera = neck_->camera(), .neck_setup = neck_setup_.get()});
  build_bar_parts();
  // The recorder's save popup: while it shows, the bar's panels stay closed.
  auto* record_popup = add<ui::Control>("record_popup", render::FRAME);
  record_popup->layer = NOTE_LAYER;
  record_popup->add<ui::Panel>("popup", Rect{60, 420, 600, 360})->hide();
  build_recorder();
  auto answered = [this] { recorder_->offer_left_over_take(); };
  latency_note_ = std::make_unique<LatencyNote>(LatencyNoteHost{
      .screen = this, .let_through = controls_->sounding_buttons(), .answered = answered});
}

void Guitar::build_players() {
  auto* open_strings = add<scene::Node>("open_string_player");
  for (int n = 1; n <= 6; ++n) {
    open_players_[size_t(n - 1)] =
        open_strings->add<Senar>("senar" + std::to_string(n), Global::GUITAR_BUS);
    open_players_[size_t(n - 1)]->midi_string = n;
  }
  auto* percussion = add<scene::Node>("percussion_player");
  for (int n = 1; n <= 4; ++n)
    perc_players_[size_t(n - 1)] =
        percussion->add<Senar>("p_" + std::to_string(n), Global::GUITAR_BUS);
}

// The bar, its panels (with the neck setup's rows) and the fret positions over the bar.
void Guitar::build_bar_parts() {
  controls_ = std::make_unique<PlayControls>(PlayControlsHost{
      .layer = bar_layer_,
      .open_string_pressed = [this](int n) { _on_op_pressed(n); },
      .open_string_released = [this](int n) { _on_op_released(n); },
      .pad_pressed = [this](int n) { _on_perc_pressed(n); },
      // A panel that opens lets a click's scroll go first.
      .settings_toggled =
          [this](bool on) {
            if (on) fretpos_->end_latch();
            panels_->_on_btn_neck_setup_toggled(on);
          },
      .presets_toggled =
          [this](bool on) {
            if (on) fretpos_->end_latch();
            panels_->_on_btn_preset_toggled(on);
          },
      .stop_all_sound_pressed = [this] { _on_stop_all_sound_pressed(); },
      .looper_playing = [this] { return recorder_ && recorder_->looper_is_playing; },
      .set_distortion = [this](bool distortion) { prepare_app_type(distortion); }});
  panels_ = std::make_unique<BarPanels>(BarPanelsHost{
      .screen = this,
      .layer = bar_layer_,
      .neck_setup = neck_setup_.get(),
      .recorder = [this]() -> Recorder& { return *recorder_; },
      .bar_height = [this] { return bar_height(); },
      .apply_preset = [this](const std::string& name) { apply_preset_from_panel(name); }});
  fretpos_ = std::make_unique<FretPositions>(
      FretPositionsHost{.screen = this,
                        .layer = bar_layer_,
                        .camera = neck_->camera(),
                        .neck_setup = neck_setup_.get(),
                        .close_panels = [this] { panels_->close_for_scroll(); },
                        .refresh_available_grip = [this] { refresh_available_grip(); }});
}

// The recorder and looper: built into the bar and the record popup, bound to the settings toggle
// (the stop button during a take) and the screen's own stops.
void Guitar::build_recorder() {
  RecorderHost host;
  host.screen = this;
  host.bar = controls_->gui();
  host.stop_toggle = controls_->settings_toggle();
  host.stop_all_sound = [this] { stop_all_sound(); };
  host.close_panels = [this] {
    fretpos_->end_latch();
    global().app_mode = Global::SOLO_MODE;
    neck_setup_->close_panel();
  };
  recorder_ = std::make_unique<Recorder>(std::move(host));
}

void Guitar::_ready() {
  Global& g = global();
  // The acoustic type is played on the chord pad. The hand-over waits for the end of the frame,
  // so this start still runs to its end and the screen leaves complete.
  if (int(stored_guitar_type(g.appdata)) == Global::GITAR_AKUSTIK && tree())
    tree()->change_scene(CHORD_PAD_SCREEN);
  // Dialogs reach the screen that is up through the first, the effect chain through the second.
  set_current_playing_screen(this);
  g.effect_hooks = this;
  // The stored type's samples, the open strings under the stored tuning and the bar as stored;
  // the guitar bus starts clean, with no tail from an earlier screen, and takes the preset the
  // player chose again.
  prepare_app_type(false);
  init_open_string_pitch();
  init_gui(stored_switch(g.appdata, "expand"));
  g.reset_audio_bus_effect(Global::GUITAR_BUS);
  reapply_chosen_preset();
  // The latency note holds the neck until it is answered; it comes once in a run, and never
  // again once told not to.
  const bool latency_note =
      stored_flag(g.appdata, "show_latency_note") && !context().latency_note_shown;
  g.app_mode = latency_note ? Global::FREEZE_MODE : Global::SOLO_MODE;
  neck_->background()->image = render::load_image(neck_background_image());
  // The neck as the player set it up: strings on the stored hand's side, then the stored neck
  // values over the layout's. The layout's values are kept first, since the fret range moves the
  // wires from them; the slides then measure with the wires as they now stand.
  neck_->get_current_hand_mode();
  neck_setup_->get_default_neck_setting();
  neck_setup_->load_neck_setting();
  g.get_current_fret_distance();
  reload_whammy_bar_setting();
  if (std::filesystem::exists(g.user_data_dir() / Recorder::LOOP_FILE))
    recorder_->fill_loop_player_stream();
  show_first_start_cards(latency_note);
}

// One card at a time: the first start's message (shown once in the app's life, its flag saved as
// it goes up), the latency note once it is acknowledged, then a take an earlier run left behind.
void Guitar::show_first_start_cards(bool latency_note) {
  Global& g = global();
  if (stored_flag(g.appdata, "show_multitouch_note") && tree()) {
    const bool fingers = os::has_touch_screen();
    auto dialog = std::make_unique<MsgDialog>(fingers ? MULTITOUCH_TITLE : MOUSE_TITLE,
                                              fingers ? MULTITOUCH_TEXT : MOUSE_TEXT);
    dialog->on_tree_exited = [this, latency_note] {
      if (leaving_) return;
      if (latency_note)
        latency_note_->show();
      else
        recorder_->offer_left_over_take();
    };
    tree()->add_child_deferred(this, std::move(dialog));
    g.edit_appdata([](Value& doc) { doc["flags"]["show_multitouch_note"] = false; });
  } else if (latency_note) {
    latency_note_->show();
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

void Guitar::_on_back_request() {
  if (panels_->close_open_panel() || fretpos_->end_latch()) return;
  if (exit_dialog_is_added || !tree()) return;
  exit_dialog_is_added = true;  // also for a second request within this frame
  tree()->add_child_deferred(this, std::make_unique<ExitDialog>());
}

void Guitar::guitar_prepare_app_type(bool distortion) {
  thumb_controls_bus_changed(*controls_->gui());
  prepare_app_type(distortion);
}

void Guitar::grips_prepare_app_type() {
  for (Grip* grip : neck_->grips()) grip->prepare_app_type();
}

void Guitar::prepare_app_type(bool dest) {
  stop_all_sound();
  Global& g = global();
  const int type = int(stored_guitar_type(g.appdata));
  neck_->set_nylon(type == Global::GITAR_FINGERSTYLE);
  if (type == Global::GITAR_FINGERSTYLE) {
    for (int n = 1; n <= 6; ++n) open_string_player(n)->set_sample(TonePath::sample("nylon", n));
    for (int n = 1; n <= 4; ++n) {
      const std::string sound = stored_percussion_sound(g.appdata, n);
      percussion_player(n)->set_sample(percussion_sample(sound));
      controls_->set_pad_label(n, percussion_pad_caption(sound));
    }
    g.is_distortion_mode = false;
    panels_->show_percussion_setting();
  } else if (type == Global::GITAR_LISTRIK) {
    for (int n = 1; n <= 6; ++n)
      open_string_player(n)->set_sample(TonePath::sample(dest ? "distortion" : "clean", n));
    g.is_distortion_mode = dest;
  }
}

void Guitar::stop_all_sound() {
  // The distortion voices are left to the wider stop-all.
  for (Grip* grip : neck_->grips()) {
    grip->senar->stop();
    grip->harmonic->stop();
    grip->muted->stop();
  }
  for (Senar* p : open_players_) p->stop();
  for (Senar* p : perc_players_) p->stop();
}

void Guitar::_on_stop_all_sound_pressed() {
  // Glows, touch registrations and auto-strum repeats stay.
  for (Grip* grip : neck_->grips()) grip->stop_all_sound();
  for (Senar* p : open_players_) p->stop();
  for (Senar* p : perc_players_) p->stop();
}

void Guitar::init_open_string_pitch() {
  for (int n = 1; n <= 6; ++n) controls_->set_open_string_label(n, open_string_pitch(n));
}

std::string Guitar::open_string_pitch(int nomor_senar) {
  Global& g = global();
  const std::string s = "s" + std::to_string(nomor_senar);
  const int row = g.sounding_row(nomor_senar, 0);
  const std::string label =
      Global::note_name_with_octave(g.all_pitch_data[s][std::to_string(row)]["name"].as_text());
  open_string_player(nomor_senar)
      ->set_pitch_scale(g.open_senar_pitch +
                        0.01 * g.current_pitch_library.get({s, "os_st"}).as_number());
  return label;
}

void Guitar::_on_op_pressed(int n) {
  open_string_player(n)->play();
}

void Guitar::_on_op_released(int n) {
  // Sustain lets a released open string ring on.
  if (!stored_switch(global().appdata, "plektrum_sustain")) open_string_player(n)->release();
}

void Guitar::_on_perc_pressed(int n) {
  percussion_player(n)->play();
}

double Guitar::bar_height() const {
  return expanded_ ? EXPANDED_BAR_HEIGHT : COMPACT_BAR_HEIGHT;
}

void Guitar::refresh_available_grip() {
  neck_->refresh_available_grip(bar_height() + (fretpos_ ? fretpos_->covered_height() : 0.0));
}

void Guitar::init_gui(bool expand) {
  global().load_appdata();
  expanded_ = expand;
  controls_->show_expanded(expand);
  panels_->place_panels();
  controls_->place_open_strings(right_hand_mode());
  const bool finger = int(stored_guitar_type(global().appdata)) == Global::GITAR_FINGERSTYLE;
  controls_->show_guitar_type(finger);
  // The bottom row, then the round row: the thumb's and the recorder's buttons with the take's
  // timer from the sixth string's side, the neck's scroll at the first string's; the fret
  // positions on top of the bar when they show.
  const bool right = right_hand_mode();
  const double bar_top = render::FRAME_HEIGHT - bar_height();
  controls_->layout_bar_buttons(finger);
  controls_->place_round_row(right, bar_top);
  recorder_->place_timer(round_row_timer(right, bar_top));
  recorder_->place_loop_card(bar_top);
  fretpos_->place_buttons(right, bar_top);
  refresh_available_grip();
  panels_->place_links(finger);
}

void Guitar::_input(const input::InputEvent& e) {
  if (const auto* t = std::get_if<input::TouchEvent>(&e)) {
    gestures_->touch(*t);
  } else if (std::holds_alternative<input::BackRequest>(e)) {
    _on_back_request();
  } else if (const auto* k = std::get_if<input::KeyEvent>(&e)) {
    // S and the letters of the fret positions first: A is Auto's only while they are away.
    if (!fretpos_->key(*k)) controls_->key(*k);
  }
}

bool Guitar::has_frame_work() const {
  return !leaving_ && (gestures_->follows_tilt() || recorder_->has_frame_work());
}

void Guitar::_process(double delta) {
  (void)delta;
  if (leaving_ || !tree()) return;
  if (gestures_->whammybar_mode()) gestures_->whammy_bar(tree()->accelerometer().y());
  recorder_->process_frame();
}

std::unique_ptr<scene::Node> make_guitar_screen() {
  return std::make_unique<Guitar>();
}

bool right_hand_mode() {
  return stored_right_hand(global().appdata);
}

std::filesystem::path neck_background_image() {
  return neck_background_image(int(stored_fretboard_skin(global().appdata)));
}

std::filesystem::path neck_background_image(int skin) {
  return os::asset_dir() / ("tex/neck_bg_" + std::to_string(skin) + ".png");
}

void register_guitar_screens(scene::SceneTree& tree) {
  tree.register_screen(Guitar::PATH, make_guitar_screen);
}

}  // namespace tavrin::app
