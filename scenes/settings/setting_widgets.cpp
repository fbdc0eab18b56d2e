/*
 * Builds the shared pieces of the settings screens and draws the marks that sit on their toggles.
 * The add_ functions create a child under the given parent, style it and return the pointer, so
 * the caller can go on wiring it. A check mark is attached and later looked up by the child name
 * "icon", which ties add_check_toggle and show_check together. Both marks take their rectangle
 * from the owner's size at construction, so the owner needs its size first.
 */
#include "scenes/settings/setting_widgets.h"

#include "platform/scene/scene_tree.h"
#include "platform/ui/theme.h"
#include "scenes/app/screen_paths.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

// On an owner 200 wide the disc starts at x = 200 - 30 - 8 = 162, which leaves 8 clear at the top
// and right.
CheckIcon::CheckIcon(const ui::Control& owner)
    : Control("icon", Rect{owner.size.x - SIDE - 8, 8, SIDE, SIDE}) {
  hide();
}

void CheckIcon::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const Vec2 m{size.x / 2, size.y / 2};
  canvas.fill_circle(m, size.x / 2, th::faded(th::STAGE, o));
  const double s = size.x;
  // The two strokes share the point (0.44, 0.68), so the tick has no gap at its corner.
  canvas.line({s * 0.28, s * 0.52}, {s * 0.44, s * 0.68}, 4, th::faded(th::ACCENT, o));
  canvas.line({s * 0.44, s * 0.68}, {s * 0.74, s * 0.34}, 4, th::faded(th::ACCENT, o));
}

DrawnMark::DrawnMark(std::string name, const ui::Control& owner, Paint paint)
    : Control(std::move(name), Rect{0, 0, owner.size.x, owner.size.y}), paint_(paint) {}

void DrawnMark::draw(render::Canvas& canvas) {
  // Looked up at each draw, so the ink follows the pressed state; under a parent that is no
  // ToggleButton the mark keeps the plain text colour.
  auto* owner = dynamic_cast<ui::ToggleButton*>(parent());
  const bool lit = owner && owner->pressed();
  // Clamped at zero, since a face smaller than the padding would give a negative side.
  const double side = std::max(0.0, std::min(size.x, size.y) - 2 * th::PADDING - 12);
  paint_(canvas, {(size.x - side) / 2, (size.y - side) / 2, side, side},
         th::faded(lit ? th::STAGE : th::TEXT, effective_opacity()));
}

ui::Button* add_screen_header(ui::Control* screen, const std::string& title,
                              std::function<void()> on_exit) {
  auto* exit = screen->add<ui::Button>("exit", "", Rect{24, 16, 96, 96});
  exit->flat = true;
  exit->draw_icon = draw_back_icon;
  exit->on_pressed = std::move(on_exit);
  auto* label = screen->add<ui::Label>("title", title, Rect{136, 16, 448, 96});
  label->font_size = th::TITLE_FONT_SIZE;
  label->align = render::Align::Center;
  return exit;
}

ui::Panel* add_section(ui::Control* parent, std::string name, const std::string& caption,
                       Rect rect) {
  auto* panel = parent->add<ui::Panel>(std::move(name), rect);
  // The caption ends at 8 + 44 = 52, just above SECTION_TOP.
  auto* label = panel->add<ui::Label>("caption", caption, Rect{24, 8, rect.w - 48, 44});
  label->font_size = th::SMALL_FONT_SIZE;
  label->color = th::ACCENT;
  return panel;
}

ui::ToggleButton* add_check_toggle(ui::Control* parent, std::string name, std::string text,
                                   Rect rect, double font_size) {
  auto* t = parent->add<ui::ToggleButton>(std::move(name), std::move(text), rect);
  t->font_size = font_size;
  t->add<CheckIcon>(*t);
  return t;
}

void show_check(ui::ToggleButton* toggle, bool chosen) {
  // A toggle without such a child is left as it is.
  if (auto* icon = toggle->find<ui::Control>("icon")) icon->set_visible(chosen);
}

ui::Label* add_row_caption(ui::Control* parent, std::string text, Rect rect) {
  auto* l = parent->add<ui::Label>("caption", std::move(text), rect);
  l->font_size = th::SMALL_FONT_SIZE;
  l->color = th::MUTED;
  return l;
}

void leave_to_guitar(ui::Control& screen, bool& leaving) {
  // With no tree the flag stays false, so a later call can still leave.
  if (leaving || !screen.tree()) return;
  leaving = true;
  screen.tree()->change_scene(GUITAR_SCREEN);
}

void draw_stage(render::Canvas& canvas, const ui::Control& screen) {
  canvas.fill_rect({0, 0, screen.size.x, screen.size.y}, th::STAGE);
}

}  // namespace tavrin::app
