#pragma once

// The way a card comes and goes (a dialog's panel, a notice, a note): what lies under it fades in
// while the card rises into its place, and fades out while the card sinks back.

#include "platform/core/vec2.h"
#include "platform/scene/animation.h"
#include "platform/ui/control.h"

namespace tavrin::app {

// How far a card rises into its place.
inline constexpr double CARD_RISE = 40;

struct CardMotion {
  ui::Control* layer;  // what fades: the card itself or the backdrop it sits on
  ui::Control* card;   // what moves
  Vec2 home;           // the card's place once it is in
  double rise = CARD_RISE;
};

// Adds the fade and the rise to `animation`, over its first `length` seconds.
scene::Animation& fade_card_in(scene::Animation& animation, const CardMotion& motion,
                               double length);
// The reverse: the fade out and the sinking, over the first `length` seconds.
scene::Animation& fade_card_out(scene::Animation& animation, const CardMotion& motion,
                                double length);

}  // namespace tavrin::app
