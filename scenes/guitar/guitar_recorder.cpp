// The guitar screen's recorder and looper: built into the bar and the record popup, bound to
// the settings toggle (the stop button during a take) and the screen's own stops.

#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"

namespace tavrin::app {

void Guitar::build_recorder() {
  RecorderHost host;
  host.screen = this;
  host.bar = find<ui::Control>("neck_setup/buttons/gui");
  host.stop_toggle = find<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup");
  host.stop_all_sound = [this] { stop_all_sound(); };
  host.close_panels = [this] {
    global().app_mode = Global::SOLO_MODE;
    setting_mode = SET_NETRAL;
    find<ui::Control>("neck_setup/setup")->hide();
    setting_option_button_off();
  };
  recorder_ = std::make_unique<Recorder>(std::move(host));
}

// Record and looper float in a column above the bar, over the sixth string's edge of the neck
// (the string a melody needs least), under the panels when those open.
void Guitar::place_recorder_buttons() {
  const bool right = right_hand_mode();
  constexpr double SIDE = Recorder::BUTTON_SIDE, MARGIN = 14;
  const double x = right ? 720 - MARGIN - SIDE : MARGIN;
  const double bottom = 1280 - bar_height() - MARGIN;
  if (auto* looper = find<ui::Control>("neck_setup/buttons/gui/looper"))
    looper->set_rect({x, bottom - SIDE, SIDE, SIDE});
  if (auto* record = find<ui::Control>("neck_setup/buttons/gui/btn_record"))
    record->set_rect({x, bottom - 2 * SIDE - MARGIN, SIDE, SIDE});
}

}  // namespace tavrin::app
