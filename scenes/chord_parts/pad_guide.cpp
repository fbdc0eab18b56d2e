/*
 * Shows a finger sweeping over the first block's place on the chord pad for a few seconds. The
 * constructor builds the whole guide, hidden, inside the host's screen. After that, show() reveals
 * it, plays the sweep and starts the timer, and the timeout stops the animation and hides the
 * guide, which is kept for another show(). The blocks' container needs its final place and scale
 * before construction, because the positions are worked out from it once.
 */
#include "scenes/chord_parts/pad_guide.h"

#include <algorithm>

#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/pad_geometry.h"

namespace tavrin::app {

namespace th = ui::theme;
using namespace pad_geometry;
using render::Rect;

namespace {

// The guide's finger: a lit disc with a soft ring, drawn where the animation moves it.
class GuideFinger : public ui::Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "GuideFinger"; }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    const Vec2 m{size.x / 2, size.y / 2};
    const double r = std::min(size.x, size.y) / 2;
    canvas.fill_circle(m, r, th::faded(th::ACCENT.with_alpha(70), o));
    canvas.fill_circle(m, r * 0.6, th::faded(th::ACCENT, o));
    canvas.stroke_circle(m, r * 0.6, 3, th::faded(render::Color::hex(0xFFFFFF, 180), o));
  }
};

}  // namespace

PadGuide::PadGuide(PadGuideHost host) : host_(host) {
  build();
}

void PadGuide::build() {
  const ui::Control* chords = host_.chords;
  // block_place gives a centre in the container's own units, so two opposite corners are mapped to
  // the frame; the card and the sweep are laid out from the result.
  const Rect first = [&] {
    const Vec2 c = block_place(0);
    const Vec2 tl = chords->to_frame({c.x - ChordBlock::WIDTH / 2, c.y - ChordBlock::HEIGHT / 2});
    const Vec2 br = chords->to_frame({c.x + ChordBlock::WIDTH / 2, c.y + ChordBlock::HEIGHT / 2});
    return Rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  }();
  setup_guide_ = host_.screen->add<ui::Control>("setup_guide", render::FRAME);
  setup_guide_->hide();
  auto* card = setup_guide_->add<ui::Panel>("card", Rect{60, first.y - 150, 600, 120});
  auto* text = card->add<ui::Label>("teks", "Slide a finger across a chord's strings to strum it",
                                    Rect{24, 0, 552, 120});
  text->autowrap = true;
  text->align = render::Align::Center;
  text->font_size = th::SMALL_FONT_SIZE;
  text->color = th::TEXT;
  constexpr double SIDE = 96;
  auto* finger = setup_guide_->add<GuideFinger>("finger", Rect{0, 0, SIDE, SIDE});
  // INFO_WIDTH is in unscaled block units while first is in frame units, hence the factor. The
  // sweep starts to the right of the block's info part.
  const double strings_left = first.x + ChordBlock::INFO_WIDTH * CHORDS_SCALE;
  // These are top left corners of the finger: half of SIDE centres it on the block's height, and a
  // whole SIDE keeps it inside the right edge.
  const Vec2 left{strings_left, first.y + first.h / 2 - SIDE / 2};
  const Vec2 right{first.x + first.w - SIDE, left.y};
  auto* anim = setup_guide_->add<scene::AnimationPlayer>("anim");
  // The finger takes 0.7 s each way and rests 0.1 s at each end. The last key equals the first, so
  // a repeat starts without a jump.
  anim->add_animation("kanan_kiri", 1.6, true)
      .track_vec2([finger](Vec2 p) { finger->position = p; },
                  {{0.0, left}, {0.7, right}, {0.8, right}, {1.5, left}, {1.6, left}});
  timer_hide_anim_ = setup_guide_->add<scene::Timer>("timer_hide_anim", GUIDE_SECONDS, true);
  timer_hide_anim_->on_timeout = [this] { _on_timer_hide_anim_timeout(); };
}

void PadGuide::show() {
  setup_guide_->show();
  if (auto* anim = setup_guide_->find<scene::AnimationPlayer>("anim")) anim->play("kanan_kiri");
  timer_hide_anim_->start();
}

void PadGuide::_on_timer_hide_anim_timeout() {
  if (auto* anim = setup_guide_->find<scene::AnimationPlayer>("anim")) anim->stop();
  setup_guide_->hide();
}

}  // namespace tavrin::app
