/*
 * Builds the window in which one effect's parameters are set, and paints its sliders and switches.
 * EffectWindow makes one control per parameter, stacks them from the top and lets its scroll base
 * move them; an effect without parameters gets a caption and a hint instead. Each control takes
 * its range and starting value from its parameter. Starting values are set without reporting a
 * change, so building a window does not look like an edit.
 */
#include "scenes/presets/preset_controls.h"

#include <algorithm>

#include "platform/core/number_text.h"
#include "platform/ui/theme.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr double KNOB = 96;
// The knob takes 12 to 108 from the left edge, so text and track start 20 to the right of it.
constexpr double TEXT_LEFT = 128;
constexpr double CAPTION_W = 190;
constexpr double TRACK_Y = 82;
constexpr double TRACK_H = 8;

void draw_card(render::Canvas& canvas, const Vec2& size, double o) {
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS, th::faded(th::RAISED, o));
}

void draw_title(render::Canvas& canvas, std::string_view title, double left, double o) {
  canvas.text(title, {left, 14}, th::SMALL_FONT_SIZE, th::faded(th::TEXT, o));
}

}  // namespace

ParamSlider::ParamSlider(const PresetParam& p, double width)
    : ui::Slider(std::string(p.key), Rect{0, 0, width, HEIGHT}, p.min, p.max, p.step), param(p) {
  // A finger on the track sets the value where it lands or drags it along; one that goes up or
  // down, or lands elsewhere on the card, scrolls the window.
  track = Rect{TEXT_LEFT, TRACK_Y, width - 28 - TEXT_LEFT, TRACK_H};
  // Set before the caption and without a signal: the caption's first text reads value(), and
  // listeners should hear only later changes.
  set_value_no_signal(p.start);
  caption_ =
      add<ui::Label>("Label", number_text(value()), Rect{width - CAPTION_W - 20, 8, CAPTION_W, 48});
  caption_->align = render::Align::Right;
  caption_->color = th::ACCENT;
  caption_->font_size = th::FONT_SIZE;
  knob_ = add<VolumePanel>(Rect{12, (HEIGHT - KNOB) / 2, KNOB, KNOB});
}

// The caption keeps its old text until this runs, as draw repaints the track and thumb but not the
// number.
void ParamSlider::show_value() {
  caption_->set_text(number_text(value()));
}

void ParamSlider::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  draw_card(canvas, size, o);
  draw_title(canvas, param.title, TEXT_LEFT, o);
  const double left = track->x, right = track->x + track->w;
  // Maps the ratio onto the track. At width 600 the track runs from 128 to 572, so a ratio of 0.25
  // puts the thumb at 128 + 111 = 239.
  const double x = left + ratio() * (right - left);
  canvas.fill_rounded_rect({left, TRACK_Y, right - left, TRACK_H}, TRACK_H / 2,
                           th::faded(th::PANEL, o));
  // The filled part is never narrower than the track is high, so its rounded ends keep their shape
  // at the minimum.
  canvas.fill_rounded_rect({left, TRACK_Y, std::max(TRACK_H, x - left), TRACK_H}, TRACK_H / 2,
                           th::faded(th::ACCENT_DARK, o));
  canvas.fill_circle({x, TRACK_Y + TRACK_H / 2}, is_dragged() ? 16 : 12, th::faded(th::ACCENT, o));
}

ParamSelector::ParamSelector(const PresetParam& p, double width)
    : ui::Button(std::string(p.key), "", Rect{0, 0, width, HEIGHT}), param(p) {
  // The caption ends 170 from the right edge and the switch drawn beside it starts at 150, which
  // leaves 20 between them.
  caption_ = add<ui::Label>("Label", "", Rect{width - 150 - 160, 8, 140, HEIGHT - 16});
  caption_->align = render::Align::Right;
  caption_->font_size = th::FONT_SIZE;
  select(p.start == 1 ? 1 : 0);
}

// Any index but 1 counts as 0, which keeps the lookup in ITEMS within range. It does not call
// on_item_selected, so code can set the state without an echo.
void ParamSelector::select(int index) {
  selected_ = index == 1 ? 1 : 0;
  caption_->set_text(ITEMS[selected_]);
  caption_->color = selected_ == 1 ? th::ACCENT : th::MUTED;
}

// Flips the state and then reports it, so a listener that looks at the control already finds the
// new state.
void ParamSelector::activate() {
  select(1 - selected_);
  if (on_item_selected) on_item_selected(selected_);
}

void ParamSelector::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const bool on = selected_ == 1;
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS,
                           th::faded(is_held() ? th::RAISED_PRESSED : th::RAISED, o));
  canvas.text(param.title, {24, (size.y - th::FONT_SIZE) / 2}, th::FONT_SIZE,
              th::faded(th::TEXT, o));
  // A switch: the thumb sits right and the track is lit while on.
  const Rect track{size.x - 150, (size.y - 56) / 2, 124, 56};
  canvas.fill_rounded_rect(track, track.h / 2, th::faded(on ? th::ACCENT_DARK : th::PANEL, o));
  const double r = track.h / 2 - 6;
  // The thumb's centre stays half a track height, 28, from either end, so it travels 124 - 56 = 68
  // between off and on. Its radius of 22 leaves a margin of 6.
  const Vec2 thumb{on ? track.x + track.w - track.h / 2 : track.x + track.h / 2,
                   track.y + track.h / 2};
  canvas.fill_circle(thumb, r, th::faded(on ? th::ACCENT : th::MUTED, o));
}

EffectWindow::EffectWindow(const PresetEffect& e, Rect rect)
    : ui::ScrollContainer(std::string(e.name), rect), effect(e) {
  const double inner = rect.w - 2 * th::PADDING;
  // The distortion window's one caption says whether the distorted strings play.
  WindowCaption* title =
      e.controls.empty()
          ? add<WindowCaption>("Label", "Distortion Deactive",
                               Rect{th::PADDING + 8, 8, inner - 8, TITLE_HEIGHT - 8})
          : add<WindowCaption>("title", std::string(e.name),
                               Rect{th::PADDING + 8, 8, inner - 8, TITLE_HEIGHT - 8});
  title->font_size = th::TITLE_FONT_SIZE;
  title->color = th::TEXT;
  double y = TITLE_HEIGHT + 4;
  for (const PresetParam& p : e.controls) {
    // The casts give both branches one pointer type, which the conditional needs, since neither
    // control class derives from the other.
    ui::Control* c = p.is_slider ? static_cast<ui::Control*>(add<ParamSlider>(p, inner))
                                 : static_cast<ui::Control*>(add<ParamSelector>(p, inner));
    c->position = {th::PADDING, y};
    // Steps by the control's own height, so sliders and switches may differ in height without
    // overlapping.
    y += c->size.y + ROW_GAP;
  }
  if (e.controls.empty()) {
    auto* hint = add<WindowCaption>(
        "hint",
        "While Distortion is on, the test strings play the distorted samples, as the guitar "
        "does with this preset.",
        Rect{th::PADDING + 8, TITLE_HEIGHT + 16, inner - 16, 160});
    hint->autowrap = true;
    // The text starts at the top of its tall box, just under the title, instead of floating in the
    // middle.
    hint->vertical_center = false;
    hint->color = th::MUTED;
  } else {
    // Room below the last control, so that it scrolls clear of the window's edge.
    add<WindowCaption>("end", "", Rect{0, y, 1, th::PADDING});
  }
}

void EffectWindow::draw(render::Canvas& canvas) {
  // The panel goes first so that whatever the base class draws lies on top of it.
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS,
                           th::faded(th::PANEL, effective_opacity()));
  ui::ScrollContainer::draw(canvas);
}

}  // namespace tavrin::app
