/*
 * Keeps the guitar and looper volumes in the settings and on the mixer buses, and draws the button
 * that changes them. A touch picks its bus when the finger lands, and the drag then moves that
 * bus's gain at once while the level card reads the level from the button. Settings are written
 * only when the touch ends, and a failed save puts the stored level back.
 */
#include "scenes/guitar/volume_control.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/core/number_text.h"
#include "platform/ui/theme.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr double LEVEL_W = 132, LEVEL_H = 360;

// The sign is written separately, a true minus rather than a hyphen, so the number is passed
// without its own; 0 gets no sign.
std::string db_text(double db) {
  return (db < 0 ? "\u2212" : db > 0 ? "+" : "") + number_text(std::abs(db)) + " dB";
}

// The level while the control is held: which volume, a meter from the lowest to the highest
// level with a mark at 0 dB, and the level in dB.
class LevelCard : public ui::Control {
 public:
  // The card is a child of the button it reads, so the reference lasts as long as the card does.
  // It starts hidden and shows only during a touch.
  explicit LevelCard(const VolumeButton& owner)
      : Control("level", Rect{0, 0, LEVEL_W, LEVEL_H}), owner_(owner) {
    hide();
  }
  std::string_view type_name() const override { return "LevelCard"; }
  std::string display_text() const override { return db_text(owner_.level_db()); }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    const Rect r{0, 0, size.x, size.y};
    canvas.shadow(r, th::RADIUS, 12, th::faded(th::SHADOW, o));
    canvas.fill_rounded_rect(r, th::RADIUS, th::faded(th::PANEL, o));
    canvas.text(owner_.target() == "looper" ? "Loop" : "Guitar", {size.x / 2, 14}, 24,
                th::faded(th::MUTED, o), render::Align::Center);
    // With the card 360 high the track is 240 high and covers 36 dB. At 0 dB the ratio is 30 / 36,
    // so the fill is 200 high and the mark sits at y = 96, level with the top of the fill.
    const Rect track{size.x / 2 - 14, 56, 28, size.y - 56 - 64};
    canvas.fill_rounded_rect(track, 14, th::faded(th::STAGE, o));
    const double span = MAX_VOLUME_DB - MIN_VOLUME_DB;
    const double ratio = (owner_.level_db() - MIN_VOLUME_DB) / span;
    const double fill = track.h * ratio;
    // At the lowest level the height is 0 and no fill is drawn.
    if (fill > 0)
      canvas.fill_rounded_rect({track.x, track.y + track.h - fill, track.w, fill}, 14,
                               th::faded(th::ACCENT, o));
    const double zero_y = track.y + track.h * (1 - (0 - MIN_VOLUME_DB) / span);
    canvas.line({track.x - 12, zero_y}, {track.x + track.w + 12, zero_y}, 3,
                th::faded(th::TEXT, o));
    canvas.text(db_text(owner_.level_db()), {size.x / 2, size.y - 50}, th::SMALL_FONT_SIZE,
                th::faded(th::TEXT, o), render::Align::Center);
  }

 private:
  const VolumeButton& owner_;
};

}  // namespace

// Text, a missing entry, NaN or infinity all count as 0 dB; a stored 20 comes back as 6. The
// finite test has to come before the clamp, which would let NaN through.
double stored_volume_db(const Global& g, const std::string& key) {
  const Value& v = g.appdata.get({"settings", "volume", key});
  if (!v.is_number() || !std::isfinite(v.as_number())) return 0;
  return std::clamp(v.as_number(), MIN_VOLUME_DB, MAX_VOLUME_DB);
}

// Reads the settings as they are in memory, without loading them, and does nothing while there is
// no mixer.
void apply_stored_volume(Global& g) {
  if (!g.mixer) return;
  g.mixer->set_bus_volume_db(Global::GUITAR_BUS, stored_volume_db(g, "guitar"));
  g.mixer->set_bus_volume_db(Global::LOOPER_BUS, stored_volume_db(g, "looper"));
}

VolumeButton::VolumeButton(std::function<bool()> looper_playing)
    : Control("btn_volume", Rect{0, 0, SIDE, SIDE}), looper_playing_(std::move(looper_playing)) {
  level_ = add<LevelCard>(*this);
  on_gui_input = [this](const input::TouchEvent& e) { on_touch(e); };
}

int VolumeButton::bus() const {
  return key_ == "looper" ? Global::LOOPER_BUS : Global::GUITAR_BUS;
}

// Reaching left, the card starts at x = 96 - 132 = -36, so its right edge lines up with the
// button's. Its bottom edge ends 14 units above the button.
void VolumeButton::place_level(bool toward_left) {
  level_->position = {toward_left ? SIDE - LEVEL_W : 0, -LEVEL_H - 14};
}

void VolumeButton::on_touch(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  Global& g = global();
  if (e.kind == K::Down) {
    if (held()) return;  // one finger turns it
    finger_ = e.finger;
    // Chosen once per touch: if the looper stops during the drag, the drag still sets the looper's
    // volume. Without a callback the target is the guitar.
    key_ = looper_playing_ && looper_playing_() ? "looper" : "guitar";
    g.load_appdata();
    // start_db_ stays fixed for the whole touch: the drag is measured from it, and finish()
    // compares with it.
    start_db_ = db_ = stored_volume_db(g, key_);
    start_y_ = e.position.y;
    level_->show();
    return;
  }
  if (e.finger != finger_) return;
  // Up raises: the drag's distance in whole dB.
  const double steps = std::round((start_y_ - e.position.y) / UNITS_PER_DB);
  // Dragging 34 units up rounds to 3 steps, so -5 dB becomes -2. The distance counts from where
  // the finger landed, so after overshooting an end the finger has to come back by the excess
  // before the level moves.
  const double db = std::clamp(start_db_ + steps, MIN_VOLUME_DB, MAX_VOLUME_DB);
  if (db != db_) {
    db_ = db;
    if (g.mixer) g.mixer->set_bus_volume_db(bus(), db_);
  }
  // Handled after the level is updated, so the position at which the finger lifts still counts.
  if (e.kind == K::Up) finish();
}

// A cancelled touch ends like a lifted finger and keeps the level reached.
void VolumeButton::_touch_cancelled(int finger) {
  if (finger == finger_) finish();
}

void VolumeButton::finish() {
  finger_ = -1;
  level_->hide();
  if (db_ == start_db_) return;  // a touch without a change stores nothing
  const std::string what = key_ == "looper" ? "the looper's volume" : "the guitar's volume";
  // The gain is already on the bus at this point, so when the save fails both the shown level and
  // the bus go back to what is stored.
  if (!save_choice(what, [this](Value& doc) { doc["settings"]["volume"][key_] = db_; })) {
    Global& g = global();
    db_ = stored_volume_db(g, key_);
    if (g.mixer) g.mixer->set_bus_volume_db(bus(), db_);
  }
}

std::string VolumeButton::display_text() const {
  return db_text(db_);
}

void VolumeButton::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const Vec2 m{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  canvas.fill_circle(m + Vec2{0, 3}, r, th::faded(th::SHADOW, o));
  canvas.fill_circle(m, r,
                     th::faded(held() ? th::RAISED_PRESSED : render::Color::hex(0x1E2228, 225), o));
  canvas.stroke_circle(m, r - 1, held() ? 4 : 2,
                       th::faded(held() ? th::ACCENT : render::Color::hex(0xFFFFFF, 40), o));
  // A speaker with two waves, and the drag's direction as small arrows above and below.
  const render::Color ink = th::faded(th::TEXT, o);
  // The speaker's sizes are fractions of s, so it scales with the button, while the arrows below
  // keep a fixed size.
  const double s = r * 0.9;
  const std::array<Vec2, 6> cone{
      Vec2{m.x - s * 0.55, m.y - s * 0.18}, Vec2{m.x - s * 0.3, m.y - s * 0.18},
      Vec2{m.x + s * 0.02, m.y - s * 0.45}, Vec2{m.x + s * 0.02, m.y + s * 0.45},
      Vec2{m.x - s * 0.3, m.y + s * 0.18},  Vec2{m.x - s * 0.55, m.y + s * 0.18}};
  canvas.fill_polygon(cone, ink);
  // Each wave is an arc from -0.8 to 0.8 radians around the right, drawn as 8 short lines, with
  // radii of 0.35 and 0.52 of s.
  for (int wave = 1; wave <= 2; ++wave) {
    const double wr = s * (0.18 + 0.17 * wave);
    constexpr int STEPS = 8;
    for (int i = 0; i < STEPS; ++i) {
      const double a0 = -0.8 + 1.6 * i / STEPS, a1 = -0.8 + 1.6 * (i + 1) / STEPS;
      canvas.line({m.x + s * 0.1 + std::cos(a0) * wr, m.y + std::sin(a0) * wr},
                  {m.x + s * 0.1 + std::cos(a1) * wr, m.y + std::sin(a1) * wr}, 3, ink);
    }
  }
  const render::Color dim = th::faded(th::MUTED, o);
  // y grows downward, so the upper arrow's tip is the point with the smaller y, 8 units inside the
  // circle's edge.
  const std::array<Vec2, 3> up{Vec2{m.x - 7, m.y - r + 16}, Vec2{m.x + 7, m.y - r + 16},
                               Vec2{m.x, m.y - r + 8}};
  const std::array<Vec2, 3> down{Vec2{m.x - 7, m.y + r - 16}, Vec2{m.x + 7, m.y + r - 16},
                                 Vec2{m.x, m.y + r - 8}};
  canvas.fill_polygon(up, dim);
  canvas.fill_polygon(down, dim);
}

}  // namespace tavrin::app
