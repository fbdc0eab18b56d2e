/*
 * Shows the selected text on a button and picks another from a list built anew at each opening.
 * activate() leads to open_list(), whose item buttons call choose(), which closes the list, stores
 * the index and reports it. The list is a layer under the tree's root, not a child of the button,
 * so its handlers hold a handle to the button, and the button closes the list when it leaves the
 * tree or is destroyed. selected_ is an index into items_, or -1 for none.
 */
#include "platform/ui/option_button.h"

#include <algorithm>

#include "platform/render/frame.h"
#include "platform/scene/canvas_layer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/theme.h"

namespace tavrin::ui {

namespace {
// item_text() returns a reference, so an index out of range needs a string that outlives the call.
const std::string NO_TEXT;
}

OptionButton::OptionButton(std::string name, render::Rect r) : Button(std::move(name), {}, r) {}

OptionButton::~OptionButton() {
  close_list();
}

void OptionButton::add_item(std::string text) {
  items_.push_back(std::move(text));
  // Whenever nothing is selected, adding an item selects the first one, without a report.
  if (selected_ < 0) selected_ = 0;
  queue_redraw();
}

void OptionButton::clear() {
  items_.clear();
  selected_ = -1;
  queue_redraw();
}

const std::string& OptionButton::item_text(int i) const {
  return i >= 0 && i < item_count() ? items_[size_t(i)] : NO_TEXT;
}

void OptionButton::set_item_text(int i, std::string text) {
  if (i >= 0 && i < item_count()) items_[size_t(i)] = std::move(text);
  queue_redraw();
}

void OptionButton::select(int i) {
  // -1 clears the selection; any other index outside the list leaves it as it was.
  if (i >= -1 && i < item_count()) selected_ = i;
  queue_redraw();
}

const std::string& OptionButton::selected_text() const {
  return item_text(selected_);
}

void OptionButton::activate() {
  // The handler runs before the emptiness test, so it can fill the items just before the list
  // opens.
  if (on_pressed) on_pressed();
  if (!items_.empty()) open_list();
}

// The report comes last, when the list is closed and selected_ is set, so a handler sees the new
// state. Choosing the item already selected reports too.
void OptionButton::choose(int i) {
  close_list();
  selected_ = i;
  if (on_item_selected) on_item_selected(i);
}

void OptionButton::open_list() {
  if (is_open() || !tree()) return;
  auto layer = std::make_unique<scene::CanvasLayer>("option_list", LIST_LAYER);
  auto* backdrop =
      layer->add<ColorRect>("backdrop", render::FRAME, render::Color::hex(0x000000, 120));
  scene::NodeHandle<OptionButton> self(this);
  backdrop->on_gui_input = [self](const input::TouchEvent& e) {
    if (e.kind == input::TouchEvent::Kind::Down && self) self->close_list();
  };

  // Under the button when it fits, else above it, else as tall as the frame allows.
  render::Rect me = frame_rect();
  // The list is at least 320 wide even under a narrower button, and its left edge is clamped to
  // stay 16 from the frame's sides.
  double width = std::max(me.w, 320.0);
  double wanted = ITEM_HEIGHT * double(items_.size()) + 2 * theme::PADDING;
  // Three items want 3 * 96 = 288 plus the padding. A list too long for the frame is cut to the
  // frame's height less 96, and the scroll container inside reaches the rest.
  double height = std::min(wanted, render::FRAME_SIZE.y - 2 * 48);
  double x = std::clamp(me.x, 16.0, render::FRAME_SIZE.x - 16.0 - width);
  double y = me.y + me.h + 8;
  if (y + height > render::FRAME_HEIGHT - 16) y = me.y - 8 - height;
  if (y < 16) y = (render::FRAME_HEIGHT - height) / 2;
  auto* panel = backdrop->add<Panel>("panel", render::Rect{x, y, width, height});
  panel->color = theme::RAISED;
  auto* scroll = panel->add<ScrollContainer>(
      "scroll", render::Rect{0, theme::PADDING, width, height - 2 * theme::PADDING});
  for (int i = 0; i < item_count(); ++i) {
    auto* item = scroll->add<Button>("item_" + std::to_string(i), items_[size_t(i)],
                                     render::Rect{0, ITEM_HEIGHT * i, width, ITEM_HEIGHT});
    item->flat = true;
    item->text_color = i == selected_ ? theme::ACCENT : theme::TEXT;
    // The index is captured by value, as the loop variable is gone by the time the item is tapped.
    item->on_pressed = [self, i] {
      if (self) self->choose(i);
    };
  }
  if (selected_ >= 0)
    if (auto* chosen = scroll->find<Control>("item_" + std::to_string(selected_)))
      scroll->ensure_visible(*chosen);
  // The layer joins the tree only once it is fully built and scrolled to the selected item; the
  // handle kept here is what is_open() tests.
  list_ = tree()->root()->add_child(std::move(layer));
}

void OptionButton::close_list() {
  if (scene::Node* list = list_.get()) {
    list->hide();
    list->queue_free();
  }
  list_.reset();
}

void OptionButton::_exit_tree() {
  close_list();
  Button::_exit_tree();
}

void OptionButton::draw(render::Canvas& canvas) {
  draw_face(canvas, false);
  // A small caret tells that it opens a list.
  double o = effective_opacity() * (disabled() ? 0.45 : 1.0);
  double cx = size.x - 28, cy = size.y / 2;
  Vec2 caret[3] = {{cx - 10, cy - 5}, {cx + 10, cy - 5}, {cx, cy + 7}};
  canvas.fill_polygon(caret, theme::faded(theme::MUTED, o));
  render::Color ink = theme::faded(text_color, o);
  // The centre moves 14 to the left, half of the 28 by which the caret's middle is set in from the
  // right edge.
  canvas.text(selected_text(), {size.x / 2 - 14, (size.y - font_size) / 2}, font_size, ink,
              render::Align::Center);
}

}  // namespace tavrin::ui
