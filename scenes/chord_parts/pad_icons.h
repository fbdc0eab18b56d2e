#pragma once

// The chord pad's vector icons, each drawn into a square in one colour (the trash can is the
// recordings list's, scenes/widgets/media_icons.h).

#include "platform/render/canvas.h"

namespace tavrin::app {

void draw_swap_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_plus_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_pencil_icon(render::Canvas& c, const render::Rect& r, render::Color col);
// A string's sound: a plucked string with its wave.
void draw_sound_icon(render::Canvas& c, const render::Rect& r, render::Color col);

}  // namespace tavrin::app
