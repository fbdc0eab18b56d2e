#pragma once

// The fret positions: the hold-to-scroll button (the fret numbers show while it is held), and
// the four buttons A to D that glide the view to a stored scroll position. Their setting mode
// marks them for editing: a press then opens the editor, where a scroll and OK store the place.
// The places are stored under "settings" / "neck_setup" / "button_fret_pos".
//
// One mouse reaches them too: where no touch screen plays, a click on the scroll button (let go
// at once, the neck not moved) keeps everything as while it is held, so that the mouse drags the
// neck and clicks a letter, until the next click on it, a letter's glide, a panel or the back
// request; and on a keyboard S holds the scroll while A, B, C and D press the letters shown.

#include <functional>
#include <string>
#include <string_view>

#include "platform/input/input_event.h"
#include "platform/scene/tween.h"
#include "platform/ui/camera.h"
#include "platform/ui/control.h"

namespace tavrin::app {

class DragHint;
class NeckSetup;
class ScrollButton;

// What the fret positions need of the screen they sit on.
struct FretPositionsHost {
  ui::Control* screen = nullptr;       // gets the glide's tween; finds `neck_setup/buttons`
  ui::Control* layer = nullptr;        // `neck_setup`: gets the editor's drag hint
  ui::Camera* camera = nullptr;        // its zoom sizes the fret numbers
  NeckSetup* neck_setup = nullptr;     // the scroll slider, the drag target and the start values
  std::function<void()> close_panels;  // a scroll closes the settings and preset panels
  std::function<void()> refresh_available_grip;
};

class FretPositions {
 public:
  explicit FretPositions(FretPositionsHost host);
  FretPositions(const FretPositions&) = delete;
  FretPositions& operator=(const FretPositions&) = delete;

  // The letter ("A" .. "D") that messages call a fret-position key ("button_0" ..) by.
  static std::string fretpos_letter(std::string_view key);

  // The scroll button at the first string's edge of the bar's round row (`right_hand` puts it
  // on the left), the group and its editor in a row on top of the bar.
  void place_buttons(bool right_hand, double bar_top);
  // The height of that row while the group or its editor shows, else 0: the cells under it are
  // hidden as those under the bar are.
  double covered_height() const;
  // A to D take their keys: while they show, while the scroll is held or kept on by a click.
  bool letters_active() const;
  bool is_fretpos_button_setting() const { return is_fretpos_button_setting_; }
  bool latched() const { return latched_; }
  // A click's latch let go as a hold's release would; false when none was on.
  bool end_latch();
  // S, and A to D while the letters show; true when the key was theirs.
  bool key(const input::KeyEvent& k);

  void _on_btn_change_camera_posy_pressed();
  // `may_latch`: a click of the button (not the key's release) may keep the scroll on.
  void _on_btn_change_camera_posy_released(bool may_latch = false);
  void _on_button_fretpos_setting_pressed();
  void _on_button_fretpos_reset_pressed();
  void _on_tween_fretpos_tween_all_completed();
  void _on_fretpos_ok_pressed();
  void _on_fretpos_cancel_pressed();

 private:
  void build();
  void build_editor(ui::Control* buttons);
  void fretpos_button_pressed(int k);
  void reset_fretpos_button_gui();
  // The end of a hold (or of a latch): the mode back, the numbers hidden, the place stored.
  void release_hold();
  void set_latched(bool on);
  // The scroll button lit while the key holds it or a click keeps it on.
  void light_scroll_button();
  // The pencil marks on A to D that say a press edits the position rather than jumps to it.
  void show_edit_marks(bool show);
  // Moves the view to a scroll value over the fret-position glide.
  void glide_camera_posy(double to);
  void show_fret_numbers(bool show);
  // Shows or hides the group's row (or the editor's), and the cells under it follow.
  void show_row(const char* path, bool show);
  ui::Control* node(const std::string& path) const;

  FretPositionsHost host_;
  bool is_fretpos_button_setting_ = false;
  ScrollButton* scroll_button_ = nullptr;
  int holders_ = 0;  // the finger on the button and the S key
  bool latched_ = false;
  bool key_held_ = false;
  double press_value_ = 0, press_time_ = 0;
  std::string current_fretpos_key_ = "button_0";
  DragHint* fretpos_setup_guide_ = nullptr;
  scene::Tween* tween_fretpos_ = nullptr;
};

}  // namespace tavrin::app
