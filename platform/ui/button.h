#pragma once

// A push button: pressed by a touch that lands on it and lifts on it (sliding off before lifting
// cancels), with a caption, an optional picture or drawn icon, and pressed and disabled looks.

#include <functional>
#include <string>

#include "platform/render/canvas.h"
#include "platform/ui/control.h"

namespace tavrin::ui {

class Button : public Control {
 public:
  explicit Button(std::string name = {}, std::string text = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "Button"; }

  const std::string& text() const { return text_; }
  void set_text(std::string text) {
    text_ = std::move(text);
    queue_redraw();
  }

  double font_size;
  render::Color color;       // the face
  render::Color text_color;  // caption and icon
  bool flat = false;         // no face, only the caption or icon
  render::ImagePtr icon;
  // An icon drawn in code, into the given square, in the given colour.
  std::function<void(render::Canvas&, const render::Rect&, render::Color)> draw_icon;
  // Reports the press when the finger lands instead of when it lifts.
  bool press_on_down = false;

  std::function<void()> on_pressed;
  std::function<void()> on_button_down;
  std::function<void()> on_button_up;

  // A finger is holding the button down (and is over it).
  bool is_held() const { return finger_ >= 0 && inside_; }
  std::string display_text() const override { return text_; }
  bool shows_pressed() const override { return is_held(); }
  void set_disabled(bool d) override;
  void draw(render::Canvas& canvas) override;

  // What a completed press does; a toggle flips its state here.
  virtual void activate();

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  void _touch_followed(const input::TouchEvent& e) override;
  void _touch_cancelled(int finger) override;
  void draw_face(render::Canvas& canvas, bool lit);

 private:
  std::string text_;
  int finger_ = -1;
  bool inside_ = false;
};

}  // namespace tavrin::ui
