#pragma once

// A fret cell: one fret of one string on the neck. It owns six voices, starts the one that the
// guitar type, the distortion state and the muted mode call for, registers the touch for bends
// and slides, shows the scale guide on itself and can re-strike its note by itself (auto strum).

#include <array>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/touch_button.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/guitar/senar.h"

namespace tavrin::app {

// The sample sets: "sound/<set>/<string>.wav".
struct TonePath {
  static std::string sample(std::string_view set, int nomor_senar);
};
// Every set the fret cells and open strings play, under either guitar type of the neck. (The
// chord pad's steel set is the pad's alone: it is decoded when the pad first asks for it.)
inline constexpr std::array<const char*, 8> TONE_SETS{
    "clean",           "clean_mute", "distortion", "distortion_harm",
    "distortion_mute", "nylon",      "nylon_harm", "nylon_mute"};

class Grip : public ui::TouchArea {
 public:
  // A cell is this high at scale 1; its fret wire lies along its lower edge.
  static constexpr double CELL_HEIGHT = 192;
  static constexpr double CELL_WIDTH = 120;
  // The harmonic zone lies over the wire, this far to either side of it: a guitarist touches a
  // harmonic on the wire and frets a note just behind it. The half below the wire lies over the
  // next cell, whose touch button (and touch area) start below the zone: a touch there is always
  // this cell's harmonic, never the next cell's note.
  static constexpr double HARM_HALF_HEIGHT = 7;
  // The first cell's touch button, from the nut down to its harmonic zone.
  static constexpr double TOUCH_BUTTON_HEIGHT = CELL_HEIGHT - HARM_HALF_HEIGHT;

  explicit Grip(int nomor_grip);
  std::string_view type_name() const override { return "Grip"; }

  int nomor_senar = 1;
  int nomor_grip = 0;
  double pitch = 1.0;
  // The natural harmonic over the cell's wire: its pitch scale (0 over a wire without a node,
  // where a harmonic press is a dead touch) and its level.
  double harmonic_pitch = 0.0;
  double harmonic_db = 0.0;
  Senar* active_senar = nullptr;
  bool is_normal_tone = false;
  bool is_electric_mode = false;
  int touch_index = 0;
  Senar* strum_player_node = nullptr;
  int strum_time_length = 10;
  int strum_timer = 0;
  bool strum_tick_on = false;
  bool note_name_pressed_can_show = false;
  std::string note_name_text;

  // The six voices.
  Senar* senar;
  Senar* harmonic;
  Senar* muted;
  Senar* distortion;
  Senar* distortion_harmonic;
  Senar* distortion_muted;

  ui::TouchButton* touch_button() { return touch_button_; }
  ui::TouchButton* harm_button() { return harm_button_; }

  void prepare_app_type(bool dest = false);
  void stop_all_sound();
  // Fits the touch button down to the bar's top edge (bar height, view zoom and centre y).
  void refresh_touch_area_size(double bar_height, double zoom, double centre_y);
  // The neck y of the top edges of the cell and of its touch button.
  double neck_top() const;
  double touch_button_neck_top() const;

  // A finger landing on the cell, on its normal or its harmonic part: the voice starts (in
  // playing mode), then the touch is registered with it, from this very touch-down.
  enum class Press { Normal, Harmonic };
  void _on_grips_input_event(const input::TouchEvent& e, Press press);
  void _on_TouchButton_released();
  void _on_harmButton_released();

  // The cell takes the touches its two buttons take.
  bool touch_hits(Vec2 local) const override;

 protected:
  void _ready() override;
  void _physics_process(double delta) override;
  bool has_frame_work() const override { return strum_tick_on; }

 private:
  void start_voice(Senar* voice, bool is_harmonic);
  void press_harmonic(Senar* voice);
  void after_press();
  void end_press();
  void show_scale_guide();
  double row_scale_y() const;

  ui::TouchButton* touch_button_;
  ui::TouchButton* harm_button_;
  Glow* senar_glow_;
  Glow* senar_harm_glow_;
  ui::Label* note_name_;
  ui::Label* note_name_pressed_;
  ui::Label* label_;
  Cover* cover_;
  Cover* cover_root_;
  Cover* cover_blue_;
};

}  // namespace tavrin::app
