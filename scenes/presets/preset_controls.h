#pragma once

// The children of a preset editor's effect window: parameter sliders (a card with its title, a
// value caption `Label`, a track that is touched or dragged to a value and the rotary knob
// `volume_panel` that turns it), on/off
// selectors (a switch with its caption `Label`), and captions that hold no value (skip_loop).
// Each value control is named by its stored key. The window itself scrolls when its controls
// are taller than it.

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/slider.h"
#include "scenes/presets/preset_params.h"
#include "scenes/guitar/volume_panel.h"

namespace tavrin::app {

// A caption in an effect window: never read or written as a value.
class WindowCaption : public ui::Label {
 public:
  using ui::Label::Label;
  std::string_view type_name() const override { return "WindowCaption"; }
  bool skip_loop() const { return true; }
};

class ParamSlider : public ui::Slider {
 public:
  static constexpr double HEIGHT = 112;

  ParamSlider(const PresetParam& param, double width);
  std::string_view type_name() const override { return "ParamSlider"; }
  bool is_slider() const { return true; }

  const PresetParam& param;
  ui::Label* caption() const { return caption_; }
  VolumePanel* knob() const { return knob_; }
  // The caption shows the slider's value as number text.
  void show_value();

  void draw(render::Canvas& canvas) override;

 private:
  ui::Label* caption_;
  VolumePanel* knob_;
};

// Two items, "Off" (0) and "On" (1); a tap switches to the other one.
class ParamSelector : public ui::Button {
 public:
  static constexpr double HEIGHT = 112;
  static constexpr const char* ITEMS[2] = {"Off", "On"};

  ParamSelector(const PresetParam& param, double width);
  std::string_view type_name() const override { return "ParamSelector"; }
  bool is_slider() const { return false; }

  const PresetParam& param;
  int selected() const { return selected_; }
  // From code: the caption follows, nothing is reported.
  void select(int index);
  ui::Label* caption() const { return caption_; }
  std::function<void(int index)> on_item_selected;

  std::string display_text() const override { return ITEMS[selected_]; }
  bool shows_pressed() const override { return selected_ == 1; }
  void activate() override;
  void draw(render::Canvas& canvas) override;

 private:
  int selected_ = 0;
  ui::Label* caption_;
};

// One effect's window: its title, then its controls one below the other.
class EffectWindow : public ui::ScrollContainer {
 public:
  static constexpr double ROW_GAP = 8;
  static constexpr double TITLE_HEIGHT = 64;

  EffectWindow(const PresetEffect& effect, render::Rect rect);
  std::string_view type_name() const override { return "EffectWindow"; }
  const PresetEffect& effect;

  void draw(render::Canvas& canvas) override;
};

}  // namespace tavrin::app
