#pragma once

// `option_button`: a key or chord-type choice of the chord browser. The buttons of one container
// form a radio group: pressing one releases the others and keeps it pressed; pressing the pressed
// one releases it. Either way the browser hears of it once.

#include <functional>
#include <string>

#include "platform/ui/toggle_button.h"

namespace tavrin::app {

class ChordOptionButton : public ui::ToggleButton {
 public:
  // `name` must not hold "/": it is a step of the button's path.
  ChordOptionButton(std::string name, std::string teks, render::Rect rect);
  std::string_view type_name() const override { return "OptionButton"; }

  const std::string teks;
  std::function<void(ChordOptionButton&, bool pressed)> on_option_toggled;

  void activate() override;
};

}  // namespace tavrin::app
