/*
 * Bypasses the guitar bus's effects without removing them. Switching off records the chain
 * positions it disabled and whether distortion was in use; switching on restores just those and
 * forgets them. The record holds bare positions, so bus_changed has to follow any change of the
 * chain, or a later tap would enable whatever effect then sits there.
 */
#include "scenes/guitar/effect_pedal.h"

#include "platform/audio/mixer.h"
#include "platform/ui/theme.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace th = ui::theme;

EffectPedal::EffectPedal(std::function<void(bool)> set_distortion)
    : ToggleButton("btn_current_preset", "", render::Rect{0, 0, SIDE, SIDE}),
      set_distortion_(std::move(set_distortion)) {
  // Set before on_toggled is assigned, so starting lit runs neither switch.
  set_pressed_no_signal(true);
  on_toggled = [this](bool on) {
    if (on)
      switch_on();
    else
      switch_off();
  };
}

void EffectPedal::switch_off() {
  Global& g = global();
  bypassed_.clear();
  if (g.mixer) {
    audio::Mixer& m = *g.mixer;
    audio::Mixer::Batch batch(m);
    // Only effects found enabled are recorded: with 0 and 2 on and 1 off, the record is {0, 2},
    // and 1 stays off when the pedal comes back on.
    for (int pos = 0; pos < m.get_bus_effect_count(Global::GUITAR_BUS); ++pos)
      if (m.is_bus_effect_enabled(Global::GUITAR_BUS, pos)) {
        m.set_bus_effect_enabled(Global::GUITAR_BUS, pos, false);
        bypassed_.push_back(pos);
      }
  }
  // Read before the callback below, so switch_on knows whether there is distortion to bring back.
  distortion_ = g.is_distortion_mode;
  if (distortion_ && set_distortion_) set_distortion_(false);
}

void EffectPedal::switch_on() {
  Global& g = global();
  if (g.mixer) {
    audio::Mixer::Batch batch(*g.mixer);
    for (int pos : bypassed_) g.mixer->set_bus_effect_enabled(Global::GUITAR_BUS, pos, true);
  }
  bypassed_.clear();
  if (distortion_ && set_distortion_) set_distortion_(true);
  distortion_ = false;
}

void EffectPedal::bus_changed() {
  bypassed_.clear();
  distortion_ = false;
  set_pressed_no_signal(true);
}

void EffectPedal::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const bool on = pressed();
  const Vec2 m{size.x / 2, size.y / 2};
  // At the 96 side r is 48, which makes the body about 40 wide and 50 high.
  const double r = std::min(size.x, size.y) / 2;
  canvas.fill_circle(m + Vec2{0, 3}, r, th::faded(th::SHADOW, o));
  canvas.fill_circle(
      m, r, th::faded(is_held() ? th::RAISED_PRESSED : render::Color::hex(0x1E2228, 225), o));
  canvas.stroke_circle(m, r - 2, on ? 4 : 2,
                       th::faded(on ? th::ACCENT : render::Color::hex(0xFFFFFF, 40), o));
  // A stomp box: its body, the footswitch, and the lamp that is lit while the effects are on.
  const render::Rect body{m.x - r * 0.42, m.y - r * 0.52, r * 0.84, r * 1.04};
  canvas.fill_rounded_rect(body, 8, th::faded(on ? th::ACCENT_DARK : th::RAISED, o));
  canvas.stroke_rounded_rect(body, 8, 2, th::faded(on ? th::ACCENT : th::MUTED, o));
  canvas.fill_circle({m.x, m.y + r * 0.2}, r * 0.16, th::faded(th::MUTED, o));
  canvas.stroke_circle({m.x, m.y + r * 0.2}, r * 0.16, 2, th::faded(th::TEXT, o));
  const Vec2 lamp{m.x, m.y - r * 0.28};
  // A wider translucent disc under the lamp makes its glow.
  if (on) canvas.fill_circle(lamp, r * 0.13, th::faded(th::ACCENT.with_alpha(90), o));
  canvas.fill_circle(lamp, r * 0.07, th::faded(on ? render::Color::hex(0xFFD27A) : th::STAGE, o));
}

}  // namespace tavrin::app
