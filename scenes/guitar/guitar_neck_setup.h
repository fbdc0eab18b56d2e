#pragma once

// The neck setup: the settings panel's fretboard rows (the three drag targets, reset and OK) with
// the four sliders of the neck values (fret range, zoom, position across, scroll), the drag that
// changes the chosen target's value, the hint shown until that first drag, and the values the
// neck starts from and returns to on reset. The values move the neck (GuitarNeck) and are stored
// under "settings" / "neck_setup".

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/input/input_event.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

namespace tavrin::app {

class DragHint;
class GuitarNeck;

// What the neck setup needs of the screen it sits on.
struct NeckSetupHost {
  ui::Control* screen = nullptr;  // finds the settings panel `neck_setup/setup` and its toggle
  ui::Control* layer = nullptr;   // `neck_setup`: gets the drag hint
  GuitarNeck* neck = nullptr;     // what the values move
  std::function<double()> bar_height;
  std::function<void()> refresh_available_grip;
};

class NeckSetup {
 public:
  // What a neck-setup drag changes.
  static constexpr int SET_NETRAL = 0;
  static constexpr int SET_FRET_RANGE = 1;
  static constexpr int SET_CAMERA_ZOOM = 2;
  static constexpr int SET_CAMERA_POS_X = 3;
  static constexpr int SET_CAMERA_POS_Y = 4;

  explicit NeckSetup(NeckSetupHost host);
  NeckSetup(const NeckSetup&) = delete;
  NeckSetup& operator=(const NeckSetup&) = delete;

  // The panel's neck rows from `top` down, and the drag hint above the panel; where they end.
  double build_rows(ui::Control* panel, double top);

  int setting_mode() const { return setting_mode_; }
  void set_setting_mode(int mode) { setting_mode_ = mode; }
  // The scroll slider, which the fret-position buttons also move.
  ui::Slider* scroll() const { return camera_posy_; }
  // The layout's values, kept as the screen starts: what reset returns to.
  double start_position_x() const { return default_setting_neck_position_x_; }
  double start_position_y() const { return default_setting_neck_position_y_; }
  // Fret wire name -> its layout position, before any fret range.
  const std::map<std::string, Vec2>& default_fret_range() const { return default_fret_range_; }

  // Every touch of the screen: a touch-down captures the point and the values a drag starts from
  // (and the finger that drags), a move changes the chosen target's value.
  void touch(const input::TouchEvent& e);

  // As the screen starts: the layout's values kept, then the stored ones shown.
  void get_default_neck_setting();
  void load_neck_setting();
  void reset_neck_setting();
  void reset_fretboard_setting();
  // The settings panel closes: no drag target, the panel hidden, its toggles off.
  void close_panel();
  void setting_option_button_off();
  void show_fretboard_setting_button(bool show);

  void _on_btn_fret_range_toggled(bool on);
  void _on_btn_camera_zoom_toggled(bool on);
  void _on_btn_camera_posx_toggled(bool on);
  void _on_btn_fretboard_toggled(bool on);
  void _on_btn_setup_neck_ok_pressed();
  void _on_btn_setup_neck_reset_pressed();
  void _on_fret_range_value_changed(double v);
  void _on_camera_zoom_value_changed(double v);
  void _on_camera_posx_value_changed(double v);
  void _on_camera_posy_value_changed(double v);

 private:
  // The drag of one touch event, once its touch-down is captured.
  void neck_setup_touch(const input::TouchEvent& e);
  // Lets go of every drag target but `kept` (an index into the three target toggles, or -1).
  void release_targets(int kept = -1);
  // After any neck value changed: the scroll's reach, the background and strings over the view,
  // the fret distance, the cells under the bar and the values the panel shows.
  void settle_neck();
  void show_slider_values();
  ui::Control* panel() const;

  NeckSetupHost host_;
  int setting_mode_ = SET_NETRAL;
  // The latest touch-down and the values its drag starts from.
  bool is_pressed_ = false;
  Vec2 current_touch_pos_;
  double current_fret_range_slider_value_ = 0, current_camera_zoom_slider_value_ = 0,
         current_camera_pos_x_slider_value_ = 0, current_camera_pos_y_slider_value_ = 0;
  // The finger whose drag changes the neck value: the latest touch-down, unless it landed on a
  // slider (the slider takes that drag itself).
  int setup_finger_ = -1;
  std::map<std::string, Vec2> default_fret_range_;
  double default_setting_frets_range_ = 0, default_setting_neck_zoom_ = 0,
         default_setting_neck_position_x_ = 0, default_setting_neck_position_y_ = 0;
  bool settling_ = false;

  ui::Slider* fret_range_ = nullptr;
  ui::Slider* camera_zoom_ = nullptr;
  ui::Slider* camera_posx_ = nullptr;
  ui::Slider* camera_posy_ = nullptr;
  std::array<ui::Label*, 4> slider_values_{};
  DragHint* setup_guide_ = nullptr;
};

}  // namespace tavrin::app
