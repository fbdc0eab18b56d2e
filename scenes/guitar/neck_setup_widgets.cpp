/*
 * Draws the neck setup's drag hint, scroll button, edit badge and code-drawn icons. The hint is
 * the only one that moves: its looping animation writes the finger's offset and asks for a redraw,
 * and draw places the finger on a track whose direction play() chose. Playing and showing go
 * together there, since play() shows the card and stop() hides it. The others paint from their
 * size and current state alone.
 */
#include "scenes/guitar/neck_setup_widgets.h"

#include <algorithm>
#include <array>

#include "platform/scene/animation_player.h"
#include "platform/ui/theme.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;

namespace {
// One sweep there and back, and how far the finger travels each way from the centre.
constexpr double SWEEP = 1.2;
constexpr double REACH = 30;
// The gesture sits in a square at the card's left, its words to the right of it.
constexpr double GESTURE_SIDE = 150;

}  // namespace

// Builds the card hidden, with both gestures ready on one player. The words get what the gesture's
// square and a right margin of 20 leave: 330 on a card 500 wide.
DragHint::DragHint(std::string name, render::Rect rect) : Control(std::move(name), rect) {
  text_ =
      add<ui::Label>("text", "", render::Rect{GESTURE_SIDE, 0, rect.w - GESTURE_SIDE - 20, rect.h});
  text_->align = render::Align::Left;
  text_->font_size = th::SMALL_FONT_SIZE;
  text_->color = th::TEXT;
  auto* anim = add<scene::AnimationPlayer>("anim");
  // Both tracks share this setter. `finger_` is a plain field, so each step has to ask for the
  // redraw itself.
  auto move = [this](Vec2 p) {
    finger_ = p;
    queue_redraw();
  };
  // The last key repeats the first, so the loop closes without a jump; the far end is reached at
  // half the sweep, 0.6.
  anim->add_animation(UP_DOWN, SWEEP, true)
      .track_vec2(std::function<void(Vec2)>(move),
                  {{0.0, Vec2{0, -REACH}}, {SWEEP / 2, Vec2{0, REACH}}, {SWEEP, Vec2{0, -REACH}}});
  anim->add_animation(LEFT_RIGHT, SWEEP, true)
      .track_vec2(std::function<void(Vec2)>(move),
                  {{0.0, Vec2{-REACH, 0}}, {SWEEP / 2, Vec2{REACH, 0}}, {SWEEP, Vec2{-REACH, 0}}});
  hide();
}

// `gesture` must be one of the two names the constructor registered. It is compared by its
// characters, not its address, and anything but UP_DOWN gets the sideways words and track.
void DragHint::play(const char* gesture) {
  vertical_ = std::string_view(gesture) == UP_DOWN;
  text_->set_text(vertical_ ? "Drag up or down anywhere" : "Drag left or right anywhere");
  auto* anim = find<scene::AnimationPlayer>("anim");
  // A different gesture is stopped on the player directly: the hint's own stop() would hide the
  // card as well.
  if (anim->is_playing() && anim->current_animation() != gesture) anim->stop();
  show();
  anim->play(gesture);
}

bool DragHint::is_playing() const {
  const auto* anim = find<scene::AnimationPlayer>("anim");
  return anim && anim->is_playing();
}

// With nothing playing, the card's visibility is left as it was.
void DragHint::stop() {
  if (!is_playing()) return;
  find<scene::AnimationPlayer>("anim")->stop();
  hide();
}

void DragHint::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  canvas.shadow({0, 4, size.x, size.y}, th::RADIUS, 12, th::faded(th::SHADOW, o));
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS,
                           th::faded(Color::hex(0x1E2228, 235), o));
  // The track of the gesture with its two arrow heads, then the finger on it.
  const Vec2 m{GESTURE_SIDE / 2, size.y / 2};
  // One unit vector turns the whole drawing, so the track and arrows need no separate case for
  // each gesture.
  const Vec2 dir = vertical_ ? Vec2{0, 1} : Vec2{1, 0};
  const Color track = th::faded(th::MUTED, o);
  // The track runs 16 past the finger's reach, to 46 from the centre, and the arrows sit at 58,
  // inside the square's half side of 75.
  const double end = REACH + 16;
  canvas.line(m - dir * end, m + dir * end, 4, track);
  draw_arrow_head(canvas, m + dir * (end + 12), dir, 16, track);
  draw_arrow_head(canvas, m - dir * (end + 12), dir * -1.0, 16, track);
  canvas.fill_circle(m + finger_, 26, th::faded(th::ACCENT.with_alpha(90), o));
  canvas.fill_circle(m + finger_, 17, th::faded(th::ACCENT, o));
}

ScrollButton::ScrollButton(std::string name, render::Rect rect)
    : TouchButton(std::move(name), rect) {
  // Stop keeps the touch here, so scrolling does not also play the neck underneath.
  filter = scene::TouchFilter::Stop;
}

void ScrollButton::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const Vec2 m{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  canvas.fill_circle(m + Vec2{0, 3}, r, th::faded(th::SHADOW, o));
  canvas.fill_circle(m, r, th::faded(shows_pressed() ? th::ACCENT : Color::hex(0x1E2228, 225), o));
  canvas.stroke_circle(m, r - 1, 2, th::faded(Color::hex(0xFFFFFF, 40), o));
  // A stretch of neck with its frets, and the arrows of a sideways drag.
  const Color ink = th::faded(shows_pressed() ? th::STAGE : th::TEXT, o);
  // `w` is the full width but `h` half the height: at a radius of 50 the piece is 25 by 62, and
  // the frets at a third of `h` either way cut it roughly in thirds.
  const double w = r * 0.5, h = r * 0.62;
  canvas.stroke_rounded_rect({m.x - w / 2, m.y - h, w, 2 * h}, 3, 2.5, ink);
  for (double f : {-0.33, 0.33})
    canvas.line({m.x - w / 2, m.y + f * h}, {m.x + w / 2, m.y + f * h}, 2.5, ink);
  // The gap of 22 is fixed and does not shrink with the button; at a radius of 50 the arrows sit
  // 34.5 from the centre.
  draw_arrow_head(canvas, {m.x - w / 2 - 22, m.y}, {-1, 0}, 12, ink);
  draw_arrow_head(canvas, {m.x + w / 2 + 22, m.y}, {1, 0}, 12, ink);
}

EditMark::EditMark(std::string name, render::Rect rect) : Control(std::move(name), rect) {}

void EditMark::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const Vec2 m{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  canvas.fill_circle(m, r, th::faded(th::ACCENT, o));
  // A pencil across the badge.
  const Color ink = th::faded(th::STAGE, o);
  // `a` is the lower left end, since y grows downward, and gets the small round tip; `b` is the
  // upper right.
  const Vec2 a{m.x - r * 0.45, m.y + r * 0.45}, b{m.x + r * 0.4, m.y - r * 0.4};
  canvas.line(a, b, r * 0.32, ink);
  canvas.fill_circle(a, r * 0.12, ink);
}

DrawnIcon::DrawnIcon(std::string name, render::Rect rect, Paint paint, Color color)
    : Control(std::move(name), rect), paint_(paint), color_(color) {}

// `paint_` is called unchecked, so it must point to a real function. It receives the current size
// and a colour already faded, and so has no opacity of its own to apply.
void DrawnIcon::draw(render::Canvas& canvas) {
  paint_(canvas, {0, 0, size.x, size.y}, th::faded(color_, effective_opacity()));
}

}  // namespace tavrin::app
