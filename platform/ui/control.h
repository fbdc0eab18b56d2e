#pragma once

// The base of every element on a screen: a rectangle in its parent's coordinates (top-left
// position, size, and a scale per axis about the top-left corner), an opacity that fades it and
// everything below it, a disabled state, and how it takes touches.

#include <functional>
#include <optional>
#include <string>

#include "platform/input/input_event.h"
#include "platform/render/canvas.h"
#include "platform/scene/node.h"

namespace tavrin::ui {

class Control : public scene::Node {
 public:
  explicit Control(std::string name = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "Control"; }

  Vec2 position;
  Vec2 size;
  Vec2 scale{1.0, 1.0};
  double opacity = 1.0;
  scene::TouchFilter filter = scene::TouchFilter::Ignore;
  // Set: the control starts a layer of its own, placed in frame coordinates and drawn (and
  // touched) above lower layers wherever it sits in the tree: a dialog over a screen whose bars
  // are layers too.
  std::optional<int> layer;
  // Drags that begin on this control are its own (a dial turned by dragging): a scrolled list
  // under it does not take the finger.
  bool keeps_drag = false;
  // The finger that landed on this control drags it now (a slider that chose to slide): a list
  // under it lets that finger go.
  virtual bool holds_drag(int finger) const {
    (void)finger;
    return false;
  }

  render::Rect rect() const { return {position.x, position.y, size.x, size.y}; }
  void set_rect(const render::Rect& r) {
    position = {r.x, r.y};
    size = {r.w, r.h};
  }
  // The centre of the rectangle, in the parent's coordinates.
  Vec2 center() const { return position + Vec2{size.x * scale.x, size.y * scale.y} / 2; }
  void set_center(Vec2 c) { position = c - Vec2{size.x * scale.x, size.y * scale.y} / 2; }
  // The rectangle in frame coordinates, as drawn.
  render::Rect frame_rect() const;
  // The product of this control's opacity and that of every control above it.
  double effective_opacity() const;

  bool disabled() const { return disabled_; }
  virtual void set_disabled(bool d) {
    if (d != disabled_) queue_redraw();
    disabled_ = d;
  }

  // What the tree dump shows for this element.
  virtual std::string display_text() const { return {}; }
  virtual bool shows_pressed() const { return false; }

  // Touches that land on the control, with positions in the control's own coordinates: the
  // finger's drags and its lift follow (a dial turned by dragging). A plain control that listens
  // takes the touches on it (as if its filter were Stop).
  std::function<void(const input::TouchEvent&)> on_gui_input;

  scene::Transform2 local_transform() const override { return {scale, position}; }
  std::optional<int> canvas_layer() const override { return layer; }
  scene::TouchFilter touch_filter() const override {
    return filter == scene::TouchFilter::Ignore && on_gui_input ? scene::TouchFilter::Stop : filter;
  }
  bool touch_hits(Vec2 local) const override;

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  void _touch_followed(const input::TouchEvent& e) override;
  input::TouchEvent local_event(const input::TouchEvent& e) const;

 private:
  bool disabled_ = false;
};

// A filled rectangle (a backdrop that dims what lies below, a divider).
class ColorRect : public Control {
 public:
  explicit ColorRect(std::string name = {}, render::Rect rect = {},
                     render::Color color = render::Color::hex(0x000000, 160));
  std::string_view type_name() const override { return "ColorRect"; }
  render::Color color;
  void draw(render::Canvas& canvas) override;
};

// A rounded panel with a soft shadow: dialogs, bars and popups sit on one.
class Panel : public Control {
 public:
  explicit Panel(std::string name = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "Panel"; }
  render::Color color;
  double radius;
  bool shadow = true;
  void draw(render::Canvas& canvas) override;
};

}  // namespace tavrin::ui
