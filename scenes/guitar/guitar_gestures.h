#pragma once

// The guitar screen's own touch handling: where fingers go down, bends and slides of the touches
// the cells registered, the neck-setup drags, and the whammy bar from the phone's tilt (on while
// "settings" / "whammy_bar" is).

#include "platform/input/input_event.h"
#include "platform/ui/camera.h"

namespace tavrin::app {

class NeckSetup;

// What the gestures need of the screen.
struct GesturesHost {
  ui::Camera* camera = nullptr;     // screen points to neck points
  NeckSetup* neck_setup = nullptr;  // gets every touch for its drags
};

class Gestures {
 public:
  explicit Gestures(GesturesHost host) : host_(host) {}

  void touch(const input::TouchEvent& e);
  // A registered touch moved: `pos_x` across from where it went down, at `pos_y` down the neck,
  // `relative_y` up from where it went down (all neck units).
  void bending_and_slide(int ev_index, double pos_x, double pos_y, double relative_y);
  // Every frame while the bar is on: the tilt bends the latest note.
  void whammy_bar(double pos_accelerometer_y);

  bool whammybar_mode() const { return whammybar_mode_; }
  void set_whammybar_mode(bool on) { whammybar_mode_ = on; }
  void reload_whammy_bar_setting();
  // The bar follows the tilt while a note sounds, and once more after the last one lets go.
  bool follows_tilt() const;

 private:
  GesturesHost host_;
  bool whammybar_mode_ = false;
};

}  // namespace tavrin::app
