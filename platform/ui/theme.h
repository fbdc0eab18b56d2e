#pragma once

// The look shared by every control: a dark stage, raised panels, one warm accent.

#include "platform/render/canvas.h"

namespace tavrin::ui::theme {

constexpr render::Color STAGE = render::Color::hex(0x121417);
constexpr render::Color PANEL = render::Color::hex(0x1E2228);
constexpr render::Color RAISED = render::Color::hex(0x2A2F37);
constexpr render::Color RAISED_PRESSED = render::Color::hex(0x3A414C);
constexpr render::Color TEXT = render::Color::hex(0xECEFF4);
constexpr render::Color MUTED = render::Color::hex(0x9AA3AE);
constexpr render::Color ACCENT = render::Color::hex(0xF2A33A);
constexpr render::Color ACCENT_DARK = render::Color::hex(0xB87420);
constexpr render::Color RECORDING = render::Color::hex(0xE5484D);
constexpr render::Color SUCCESS = render::Color::hex(0x46A758);
constexpr render::Color SHADOW = render::Color::hex(0x000000, 110);

constexpr double RADIUS = 16;
constexpr double FONT_SIZE = 30;
constexpr double SMALL_FONT_SIZE = 28;
constexpr double TITLE_FONT_SIZE = 40;
constexpr double TOUCH_TARGET = 96;
constexpr double PADDING = 16;

// A colour with its alpha multiplied by opacity (0..1).
constexpr render::Color faded(render::Color c, double opacity) {
  double a = c.a * (opacity < 0 ? 0 : opacity > 1 ? 1 : opacity);
  return c.with_alpha(uint8_t(a + 0.5));
}

}  // namespace tavrin::ui::theme
