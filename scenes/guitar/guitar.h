#pragma once

// The guitar screen of the electric and fingerstyle types: the neck with its fret cells, the open
// strings and percussion pads that sound beside them, and the bar with its panels. It is the
// playing screen (global's guitar_node) while it is up, and the effect chain calls back into it
// when the guitar bus is reset or a distortion preset is applied. Its parts own their state:
// the neck, the neck setup, the fret positions, the bar (play controls), the bar's panels, the
// latency note, the gestures and the recorder.

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/screen_paths.h"
#include "scenes/global/effect_hooks.h"
#include "scenes/global/playing_screen.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar_fretpos.h"
#include "scenes/guitar/guitar_gestures.h"
#include "scenes/guitar/guitar_latency_note.h"
#include "scenes/guitar/guitar_neck.h"
#include "scenes/guitar/guitar_neck_setup.h"
#include "scenes/guitar/guitar_panels.h"
#include "scenes/guitar/guitar_play_controls.h"
#include "scenes/guitar/senar.h"
#include "scenes/recorder/recorder.h"

namespace tavrin::app {

class Guitar : public ui::Control, public PlayingScreen, public EffectHooks {
 public:
  static constexpr const char* PATH = GUITAR_SCREEN;

  // What a neck-setup drag changes.
  static constexpr int SET_NETRAL = NeckSetup::SET_NETRAL;
  static constexpr int SET_FRET_RANGE = NeckSetup::SET_FRET_RANGE;
  static constexpr int SET_CAMERA_ZOOM = NeckSetup::SET_CAMERA_ZOOM;
  static constexpr int SET_CAMERA_POS_X = NeckSetup::SET_CAMERA_POS_X;
  static constexpr int SET_CAMERA_POS_Y = NeckSetup::SET_CAMERA_POS_Y;

  Guitar();
  ~Guitar() override;
  std::string_view type_name() const override { return "Guitar"; }

  // The stored type's samples (the electric type's distortion set when `dest`); stops first.
  void prepare_app_type(bool dest = false);
  void stop_all_sound();
  void reload_whammy_bar_setting() { gestures_->reload_whammy_bar_setting(); }
  void refresh_available_grip();
  double bar_height() const;
  // The open string's label ("F#4") under the stored tuning; also sets its player's pitch.
  std::string open_string_pitch(int nomor_senar);
  void fast_presset_switch() { controls_->fast_presset_switch(); }
  void apply_preset_from_panel(const std::string& name) {
    controls_->apply_preset_from_panel(name);
  }

  // The open strings, the pads and stop-all, from their buttons or keys.
  void _on_op_pressed(int n);
  void _on_op_released(int n);
  void _on_perc_pressed(int n);
  void _on_stop_all_sound_pressed();
  void _on_back_request();
  void _on_guitar_tree_exited();

  void guitar_prepare_app_type(bool distortion) override;
  void grips_prepare_app_type() override;

  Grip* grip(int nomor_senar, int nomor_grip) const { return neck_->grip(nomor_senar, nomor_grip); }
  ui::Camera* camera() const { return neck_->camera(); }
  Senar* open_string_player(int n) const { return open_players_[size_t(n - 1)]; }
  Senar* percussion_player(int n) const { return perc_players_[size_t(n - 1)]; }

  // The parts (is_recording, setting_mode, whammybar_mode, ... live there).
  GuitarNeck& neck() const { return *neck_; }
  NeckSetup& neck_setup() const { return *neck_setup_; }
  FretPositions& fret_positions() const { return *fretpos_; }
  PlayControls& play_controls() const { return *controls_; }
  BarPanels& panels() const { return *panels_; }
  Gestures& gestures() const { return *gestures_; }
  Recorder& recorder() const { return *recorder_; }

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;
  void _process(double delta) override;
  bool has_frame_work() const override;

 private:
  // The parts in the order their nodes are built.
  void build_layout();
  void build_players();
  void build_bar_parts();
  void build_recorder();
  // The bar as stored (expanded or compact) and what sits on and above it.
  void init_gui(bool expand);
  void init_open_string_pitch();
  // The multitouch message, the latency note, then a take an earlier run left behind.
  void show_first_start_cards(bool latency_note);

  std::unique_ptr<GuitarNeck> neck_;
  std::array<Senar*, 6> open_players_{};
  std::array<Senar*, 4> perc_players_{};
  ui::Control* bar_layer_ = nullptr;  // `neck_setup`: the bar, its panels and their hints
  std::unique_ptr<NeckSetup> neck_setup_;
  std::unique_ptr<Gestures> gestures_;
  std::unique_ptr<PlayControls> controls_;
  std::unique_ptr<BarPanels> panels_;
  std::unique_ptr<FretPositions> fretpos_;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<LatencyNote> latency_note_;
  bool expanded_ = false;
  bool leaving_ = false;
};

std::unique_ptr<scene::Node> make_guitar_screen();
// The stored hand mode puts the strings, and the controls that follow them, on the right.
bool right_hand_mode();
// The fretboard picture of the stored skin, or of the skin numbered `skin`.
std::filesystem::path neck_background_image();
std::filesystem::path neck_background_image(int skin);
// The guitar screen (the acoustic type's chord pad registers on its own).
void register_guitar_screens(scene::SceneTree& tree);

}  // namespace tavrin::app
