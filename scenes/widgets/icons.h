#pragma once

// The app's vector icons, each drawn into `r` (the square a button gives it) in one colour.

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"

namespace tavrin::app {

// Playback and files: the recordings list, the guide's test sound, the preset screens.
void draw_play_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_pause_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_square_stop_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_trash_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_share_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_back_icon(render::Canvas& c, const render::Rect& r, render::Color ink);

// The guitar screen's bar; the stop is smaller and rounder than the playback one.
void draw_gear_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_stop_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_switch_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_sliders_icon(render::Canvas& c, const render::Rect& r, render::Color col);

// The fret-position group.
void draw_back_to_nut_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_done_icon(render::Canvas& c, const render::Rect& r, render::Color col);

// The chord pad's bar and blocks, and the preset rows.
void draw_swap_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_plus_icon(render::Canvas& c, const render::Rect& r, render::Color col);
void draw_pencil_icon(render::Canvas& c, const render::Rect& r, render::Color col);
// A string's sound: a plucked string with its wave.
void draw_sound_icon(render::Canvas& c, const render::Rect& r, render::Color col);

// The dialogs' close cross and the exit dialog's power symbol.
void draw_cross_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_exit_icon(render::Canvas& c, const render::Rect& r, render::Color ink);

// A filled arrow head with its tip at `tip`, pointing along the unit `dir`, `s` long.
void draw_arrow_head(render::Canvas& c, Vec2 tip, Vec2 dir, double s, render::Color col);

}  // namespace tavrin::app
