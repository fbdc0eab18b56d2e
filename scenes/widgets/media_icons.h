#pragma once

// Vector icons for playback and file buttons, drawn into a square in the given colour.

#include "platform/render/canvas.h"

namespace tavrin::app {

void draw_play_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_pause_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_square_stop_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_trash_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_share_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_back_icon(render::Canvas& c, const render::Rect& r, render::Color ink);

}  // namespace tavrin::app
