/*
 * Adds two tracks to an animation, one for a layer's opacity and one for a card's position, both
 * ending at the same length. The setters hold plain pointers, so layer and card must stay alive as
 * long as the animation may run them.
 */
#include "scenes/widgets/card_animation.h"

#include <functional>

namespace tavrin::app {

namespace {

std::function<void(double)> set_opacity(ui::Control* layer) {
  return [layer](double o) { layer->opacity = o; };
}

std::function<void(Vec2)> set_position(ui::Control* card) {
  return [card](Vec2 p) { card->position = p; };
}

}  // namespace

scene::Animation& fade_card_in(scene::Animation& animation, const CardMotion& motion,
                               double length) {
  // y grows downwards: a home at y 300 with a rise of 40 starts at 340.
  const Vec2 below = motion.home + Vec2{0, motion.rise};
  return animation.track(set_opacity(motion.layer), {{0.0, 0.0}, {length, 1.0}})
      .track_vec2(set_position(motion.card), {{0.0, below}, {length, motion.home}});
}

scene::Animation& fade_card_out(scene::Animation& animation, const CardMotion& motion,
                                double length) {
  const Vec2 below = motion.home + Vec2{0, motion.rise};
  return animation.track(set_opacity(motion.layer), {{0.0, 1.0}, {length, 0.0}})
      .track_vec2(set_position(motion.card), {{0.0, motion.home}, {length, below}});
}

}  // namespace tavrin::app
