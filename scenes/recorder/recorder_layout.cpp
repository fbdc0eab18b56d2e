// The recorder's elements: the record button and the looper in the bar, the stop look of the
// settings toggle, the count-in, the time display with its indicators, the save popup, the
// recovery card, the players and the screen's recording animations.

#include <algorithm>
#include <cmath>

#include "platform/core/number_text.h"
#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/timer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/slider.h"
#include "platform/ui/theme.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/volume_control.h"
#include "scenes/recorder/recorder.h"
#include "scenes/recorder/stream_player.h"
#include "scenes/widgets/card_animation.h"
#include "scenes/widgets/icons.h"
#include "scenes/widgets/indicator_steps.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;
using render::Rect;

namespace {

constexpr double PI = 3.14159265358979;
// The beating dot's left edge in the timer's badge; the time follows it.
constexpr double TIMER_DOT_LEFT = 4, TIMER_DOT_BOX = 56;

// A vector icon that fills the button (or control) it belongs to; dimmed with a disabled parent.
class DrawnIcon : public ui::Control {
 public:
  using Paint = std::function<void(render::Canvas&, const Rect&, double opacity, double phase)>;
  // The paint function gets the icon's square in the icon's own coordinates, with the opacity and
  // the current `phase`. Painters for still marks leave that last argument unnamed.
  DrawnIcon(std::string name, Paint paint) : Control(std::move(name)), paint_(std::move(paint)) {}
  std::string_view type_name() const override { return "DrawnIcon"; }
  double phase = 0.0;      // what an animation turns (a spinning ring, a beat)
  bool fill_owner = true;  // false: drawn in its own rectangle
  void draw(render::Canvas& canvas) override {
    auto* owner = dynamic_cast<ui::Control*>(parent());
    // The size is copied from the owner at each draw, so an icon follows a button that was resized
    // after it was built. A parent that is no control gives a null owner, and the icon then keeps
    // its own size.
    if (owner && fill_owner) size = owner->size;
    double o = effective_opacity() * (owner && owner->disabled() ? 0.45 : 1.0);
    // The painters get a centred square inside the padding. The floor of 0 keeps a control smaller
    // than its two paddings from handing them a negative side.
    const double side = std::max(0.0, std::min(size.x, size.y) - 2 * th::PADDING);
    paint_(canvas, {(size.x - side) / 2, (size.y - side) / 2, side, side}, o, phase);
  }

 private:
  Paint paint_;
};

// The record mark: a red disc in a light ring.
void paint_record(render::Canvas& c, const Rect& r, double o, double) {
  const Vec2 m = r.center();
  // For a square of side 100 the ring has a radius of 42 and the disc one of 42 * 0.68, about
  // 28.6, which leaves a gap between them.
  const double rad = std::min(r.w, r.h) * 0.42;
  c.stroke_circle(m, rad, 3, th::faded(th::TEXT, o));
  c.fill_circle(m, rad * 0.68, th::faded(th::RECORDING, o));
}

// The stop-recording mark: a red rounded square in a red ring.
void paint_stop_rec(render::Canvas& c, const Rect& r, double o, double) {
  const Vec2 m = r.center();
  const double rad = std::min(r.w, r.h) * 0.46;
  c.fill_circle(m, rad, th::faded(Color::hex(0x000000, 90), o));
  c.stroke_circle(m, rad, 4, th::faded(th::RECORDING, o));
  // The square's side is 0.9 of the ring's radius, so its corners lie at most about 0.64 of the
  // radius from the centre and stay clear of the ring. Side 100 gives a radius of 46 and a square
  // of 41.4.
  const double s = rad * 0.9;
  c.fill_rounded_rect({m.x - s / 2, m.y - s / 2, s, s}, 5, th::faded(th::RECORDING, o));
}

void paint_gear(render::Canvas& c, const Rect& r, double o, double) {
  draw_gear_icon(c, r, th::faded(th::TEXT, o));
}

// The looper's circle of arrows, turned by `phase` (0..1 a full turn).
void paint_loop_ring(render::Canvas& c, const Rect& r, double o, double phase, Color col) {
  const Vec2 m = r.center();
  const double rad = std::min(r.w, r.h) * 0.40;
  for (int arrow = 0; arrow < 2; ++arrow) {
    // The second arrow starts half a turn after the first. Phase 1 adds a whole turn and draws the
    // same picture as phase 0, so a looping animation can wrap without a jump.
    const double start = phase * 2 * PI + arrow * PI;
    constexpr int STEPS = 10;
    for (int i = 0; i < STEPS; ++i) {
      // Each arrow's arc covers PI - 0.8, about 2.34 radians of its half turn, drawn as ten
      // straight pieces. The 0.8 left over is the gap that its head reaches into.
      const double a0 = start + 0.25 + i * (PI - 0.8) / STEPS;
      const double a1 = a0 + (PI - 0.8) / STEPS;
      c.line({m.x + std::cos(a0) * rad, m.y + std::sin(a0) * rad},
             {m.x + std::cos(a1) * rad, m.y + std::sin(a1) * rad}, 4, th::faded(col, o));
    }
    const double tip = start + 0.25 + (PI - 0.8);
    const Vec2 p{m.x + std::cos(tip) * rad, m.y + std::sin(tip) * rad};
    // `along` is the arc's direction at its end and `out` points away from the centre. The head's
    // point lies 9 ahead of the arc's end, its two back corners 3 behind it and 8 to either side.
    // These are fixed lengths and do not scale with the icon.
    const Vec2 along{-std::sin(tip), std::cos(tip)};
    const Vec2 out{std::cos(tip), std::sin(tip)};
    std::array<Vec2, 3> head{p + along * 9.0, p + out * 8.0 - along * 3.0,
                             p - out * 8.0 - along * 3.0};
    c.fill_polygon(head, th::faded(col, o));
  }
}

void paint_loop_play(render::Canvas& c, const Rect& r, double o, double phase) {
  paint_loop_ring(c, r, o, phase, th::TEXT);
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.16;
  // The triangle reaches 0.7 s to the left and s to the right. This puts its centre of mass about
  // 0.13 s left of the middle and its bounding box 0.15 s right of it, so it looks centred in the
  // ring.
  std::array<Vec2, 3> tri{Vec2{m.x - s * 0.7, m.y - s}, Vec2{m.x + s, m.y},
                          Vec2{m.x - s * 0.7, m.y + s}};
  c.fill_polygon(tri, th::faded(th::TEXT, o));
}

void paint_loop_stop(render::Canvas& c, const Rect& r, double o, double phase) {
  paint_loop_ring(c, r, o, phase, th::ACCENT);
  const Vec2 m = r.center();
  // Half the square's side is 0.12 of the icon against the ring's radius of 0.40, so the mark
  // stays well inside the turning arrows.
  const double s = std::min(r.w, r.h) * 0.24;
  c.fill_rounded_rect({m.x - s / 2, m.y - s / 2, s, s}, 3, th::faded(th::ACCENT, o));
}

void paint_play(render::Canvas& c, const Rect& r, double o, double) {
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.3;
  std::array<Vec2, 3> tri{Vec2{m.x - s * 0.7, m.y - s}, Vec2{m.x + s, m.y},
                          Vec2{m.x - s * 0.7, m.y + s}};
  c.fill_polygon(tri, th::faded(th::TEXT, o));
}

void paint_stop(render::Canvas& c, const Rect& r, double o, double) {
  const double s = std::min(r.w, r.h) * 0.46;
  c.fill_rounded_rect({r.center().x - s / 2, r.center().y - s / 2, s, s}, 4,
                      th::faded(th::TEXT, o));
}

// The recording indicators: a beating red dot, and a ring that widens and fades from it.
void paint_dot(render::Canvas& c, const Rect& r, double o, double beat) {
  // Beat 0 gives the full radius, half the square, and beat 1 three quarters of it with the
  // opacity down to 0.55. When the phase wraps from 1 to 0 the dot jumps back to full size, and
  // that jump is the beat.
  const double rad = std::min(r.w, r.h) * 0.5 * (0.75 + 0.25 * (1 - beat));
  c.fill_circle(r.center(), rad, th::faded(th::RECORDING, o * (1 - 0.45 * beat)));
}

void paint_ring(render::Canvas& c, const Rect& r, double o, double beat) {
  // The radius grows from 0.4 to 0.75 of the square's side, so the ring ends outside the icon's
  // own rectangle. By then its opacity is 0, which hides the jump back to the small ring when the
  // phase wraps.
  const double rad = std::min(r.w, r.h) * 0.5 * (0.8 + 0.7 * beat);
  c.stroke_circle(r.center(), rad, 3, th::faded(th::RECORDING, o * (1 - beat)));
}

// The disc of a round button that floats over the neck, lit while `lit`, in its ring's colour;
// the opacity it was drawn with.
double draw_round_disc(render::Canvas& canvas, const ui::Control& b, bool lit, Color ring) {
  // Returned so that a caller can paint its own face over the disc with the same dimming, as
  // RoundToggle does.
  const double o = b.effective_opacity() * (b.disabled() ? 0.45 : 1.0);
  const Vec2 m{b.size.x / 2, b.size.y / 2};
  const double r = std::min(b.size.x, b.size.y) / 2;
  // The shadow goes first and 3 lower, so the disc drawn next covers all of it but a rim at the
  // bottom.
  canvas.fill_circle(m + Vec2{0, 3}, r, th::faded(th::SHADOW, o));
  canvas.fill_circle(m, r, th::faded(lit ? th::RAISED_PRESSED : Color::hex(0x1E2228, 225), o));
  canvas.stroke_circle(m, r - 1, 2, th::faded(ring, o));
  return o;
}

// A round button that floats over the neck: a dark disc, lit while held.
class RoundButton : public ui::Button {
 public:
  using ui::Button::Button;
  std::string_view type_name() const override { return "RoundButton"; }
  void draw(render::Canvas& canvas) override {
    // The returned opacity is not needed here: the button's face is made of DrawnIcon children,
    // which work out the same dimming from their owner.
    draw_round_disc(canvas, *this, is_held(), Color::hex(0xFFFFFF, 40));
  }
};

// The bar's round toggle of the loop and tempo card: a metronome with the tempo under it, lit
// while the card is open, its pendulum in the accent colour while the click runs.
class RoundToggle : public ui::ToggleButton {
 public:
  RoundToggle(std::string name, const Metronome& metronome)
      : ToggleButton(std::move(name), "", Rect{0, 0, Recorder::BUTTON_SIDE, Recorder::BUTTON_SIDE}),
        metronome_(metronome) {}
  std::string_view type_name() const override { return "RoundToggle"; }
  void draw(render::Canvas& canvas) override {
    // The disc and its ring follow two different states: the fill asks `shows_pressed()`, the
    // ring's colour asks `pressed()`.
    const double o = draw_round_disc(canvas, *this, shows_pressed(),
                                     pressed() ? th::ACCENT : Color::hex(0xFFFFFF, 40));
    const Vec2 m{size.x / 2, size.y / 2};
    const double r = std::min(size.x, size.y) / 2;
    // The metronome's body, a narrow trapezoid, and its pendulum.
    const double top = m.y - r * 0.56, base = m.y + r * 0.12;
    // On the 96 button r is 48, so the body runs from y 21.1 to 53.8 and the tempo's text is
    // placed at 57.6, just below it. A change to `base` or to the text's offset has to keep the
    // two apart.
    std::array<Vec2, 4> body{Vec2{m.x - r * 0.12, top}, Vec2{m.x + r * 0.12, top},
                             Vec2{m.x + r * 0.34, base}, Vec2{m.x - r * 0.34, base}};
    canvas.fill_polygon(body, th::faded(th::RAISED, o));
    canvas.line({m.x, base - 2}, {m.x + r * 0.28, top + 2}, 4,
                th::faded(metronome_.is_on() ? th::ACCENT : th::TEXT, o));
    canvas.text(std::to_string(metronome_.tempo()), {m.x, m.y + r * 0.2}, 24,
                th::faded(th::TEXT, o), render::Align::Center);
  }

 private:
  // A reference, so each draw reads the present tempo and click state with no update call. The
  // metronome must therefore outlive the last draw of this toggle.
  const Metronome& metronome_;
};

// The loop card: it asks the confirmation dialog before the loop is cleared.
class LoopCard : public ui::Panel, public LoopRequester {
 public:
  // The y of 0 is a placeholder; place_loop_card sets the real place once the top of the bar is
  // known.
  LoopCard(std::function<void()> clear)
      : Panel("loop_card", Rect{16, 0, 688, Recorder::LOOP_CARD_HEIGHT}),
        clear_(std::move(clear)) {}
  std::string_view type_name() const override { return "LoopCard"; }
  // Clears without asking. The question belongs before this call, so code that calls it directly
  // skips the confirmation.
  void clear_loop() override { clear_(); }

 private:
  std::function<void()> clear_;
};

ui::Label* card_label(ui::Control* parent, std::string name, std::string text, Rect r, double font,
                      render::Color color) {
  auto* l = parent->add<ui::Label>(std::move(name), std::move(text), r);
  l->font_size = font;
  l->color = color;
  return l;
}

ui::Button* small_button(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), r);
  b->font_size = th::SMALL_FONT_SIZE;
  return b;
}

}  // namespace

// `metronome_` must exist before this runs, since the loop card and the count-in both read it.
// build_animations comes last because it uses the timer's icons and the popup that the earlier
// steps create.
void Recorder::build() {
  ui::Control* screen = host_.screen;
  sound_player_ = screen->add<StreamPlayer>("sound_player", Global::MASTER_BUS);
  sound_player_->on_finished = [this] { _on_sound_player_finished(); };
  loop_player_ = screen->add<StreamPlayer>("loop_player", Global::LOOPER_BUS);

  // A screen may bring a `record_popup` of its own, which is then used as it is; otherwise one of
  // the frame's size is added. build_save_popup and build_animations treat `popup` and `anim` the
  // same way.
  auto* record_popup = screen->find<ui::Control>("record_popup");
  if (!record_popup) record_popup = screen->add<ui::Control>("record_popup", render::FRAME);
  build_rec_timer(record_popup);
  build_save_popup(record_popup);
  build_recover_card();
  build_bar_buttons();
  // Without a looper the card's pointers stay null, so code that touches them has to check first,
  // as place_loop_card does.
  if (host_.has_looper) build_loop_card();
  build_animations();
}

void Recorder::build_loop_card() {
  loop_card_button_ = host_.bar->add<RoundToggle>("btn_loop_card", *metronome_);
  loop_card_button_->on_toggled = [this](bool on) { _on_btn_loop_card_toggled(on); };
  // The take's timer shows in its place.
  if (!host_.timer_replaces) host_.timer_replaces = loop_card_button_;

  auto* card = host_.screen->add<LoopCard>([this] { clear_loop(); });
  card->filter = scene::TouchFilter::Stop;
  // Below the recovery card, which is on layer 2 and has to cover this one.
  card->layer = 1;
  card->hide();
  loop_card_ = card;
  card_label(card, "title", "Loop", Rect{24, 12, 200, 52}, th::TITLE_FONT_SIZE, th::TEXT);
  loop_state_ = card_label(card, "loop_state", "No loop", Rect{224, 12, 440, 52},
                           th::SMALL_FONT_SIZE, th::MUTED);
  loop_state_->align = render::Align::Right;
  loop_undo_ = small_button(card, "btn_loop_undo", "Undo layer", Rect{24, 76, 312, 96});
  loop_undo_->on_pressed = [this] { _on_btn_loop_undo_pressed(); };
  loop_clear_ = small_button(card, "btn_loop_clear", "Clear loop", Rect{352, 76, 312, 96});
  loop_clear_->on_pressed = [this] { _on_btn_loop_clear_pressed(); };
  card_label(card, "level_caption", "Level", Rect{24, 184, 140, 96}, th::SMALL_FONT_SIZE,
             th::MUTED);
  loop_level_ = card->add<ui::Slider>("slider_loop_level", Rect{164, 184, 360, 96}, MIN_VOLUME_DB,
                                      MAX_VOLUME_DB, 1);
  // Set without a signal, and before the handler is attached, so restoring the stored level does
  // not count as a change by the player. The tempo and the click in takes are restored in the same
  // way.
  loop_level_->set_value_no_signal(stored_volume_db(global(), "looper"));
  loop_level_->on_value_changed = [this](double db) { _on_slider_loop_level_value_changed(db); };
  // The text is read back from the slider rather than from the stored setting, so the number and
  // the knob agree from the start.
  loop_level_text_ = card_label(card, "level", number_text(loop_level_->value()) + " dB",
                                Rect{532, 184, 132, 96}, th::SMALL_FONT_SIZE, th::TEXT);
  loop_level_text_->align = render::Align::Right;

  card_label(card, "tempo_title", "Tempo", Rect{24, 296, 200, 52}, th::TITLE_FONT_SIZE, th::TEXT);
  tempo_text_ = card_label(card, "tempo", std::to_string(metronome_->tempo()) + " BPM",
                           Rect{364, 296, 300, 52}, th::SMALL_FONT_SIZE, th::MUTED);
  tempo_text_->align = render::Align::Right;
  tempo_ = card->add<ui::Slider>("slider_tempo", Rect{24, 360, 480, 96}, MIN_TEMPO, MAX_TEMPO, 1);
  tempo_->set_value_no_signal(metronome_->tempo());
  tempo_->on_value_changed = [this](double bpm) { _on_slider_tempo_value_changed(bpm); };
  auto* tap = small_button(card, "btn_tap_tempo", "Tap", Rect{520, 360, 144, 96});
  tap->press_on_down = true;  // a tap counts where the finger lands
  tap->on_pressed = [this] { _on_btn_tap_tempo_pressed(); };
  // The last row ends at 472 + 96 = 568, and a margin of 16 makes the 584 of LOOP_CARD_HEIGHT. A
  // further row needs that constant raised too, because place_loop_card sizes the card with it.
  metronome_button_ = card->add<ui::ToggleButton>("btn_metronome", "Click", Rect{24, 472, 312, 96});
  metronome_button_->font_size = th::SMALL_FONT_SIZE;
  metronome_button_->on_toggled = [this](bool on) { _on_btn_metronome_toggled(on); };
  record_click_ =
      card->add<ui::ToggleButton>("btn_record_click", "Click in takes", Rect{352, 472, 312, 96});
  record_click_->font_size = th::SMALL_FONT_SIZE;
  record_click_->set_pressed_no_signal(stored_record_click(global().appdata));
  record_click_->on_toggled = [this](bool on) { _on_btn_record_click_toggled(on); };
  // Run at the end, when the elements of the card are all in place; it takes over from the
  // placeholder "No loop".
  show_loop_state();
}

void Recorder::place_loop_card(double bar_top) {
  // With the bar's top at 1100 the card goes to y 1100 - 8 - 584 = 508 and ends at 1092, which
  // leaves a gap of 8. A bar higher than 592 would push the card's top above the frame.
  if (loop_card_) loop_card_->set_rect({16, bar_top - 8 - LOOP_CARD_HEIGHT, 688, LOOP_CARD_HEIGHT});
}

// Needs `rec_timer_` with its `count_in` panel, and `anim_`. The panel fades in over 0.12 s and
// out over the last 0.1 s, and the call at the bar's end hands over to count_in_ended.
void Recorder::build_count_in() {
  auto* count = rec_timer_->find<ui::Control>("count_in");
  auto* ring = count->find<DrawnIcon>("ring");
  // The bar and beat lengths are fixed into the animation here. A tempo changed later does not
  // reach an animation that is already built; it has to be built again.
  const double bar = metronome_->bar_seconds();
  const double beat = bar / BEATS_PER_BAR;
  // One bar counted down, each number beating in on its beat; the take starts at its end, on
  // the mixer's clock (process_frame).
  anim_->add_animation("start_recording", bar)
      .track_bool([count](bool v) { count->set_visible(v); }, {{0.0, true}, {bar, false}})
      .track(
          [this, beat](double t) {
            // At 160 BPM a beat is 0.375 s, so t = 0.375 gives 4 - 1 = 3. The 1e-9 keeps a
            // quotient a hair under a whole number from showing the old number too long. The track
            // stops 1e-6 short of the bar's end, where the quotient would reach 4 and the text
            // would become 0.
            count_in_->set_text(std::to_string(BEATS_PER_BAR - int(t / beat + 1e-9)));
          },
          {{0.0, 0.0}, {bar - 1e-6, bar - 1e-6}})
      .track([ring, beat](double t) { ring->phase = std::fmod(t, beat) / beat; },
             {{0.0, 0.0}, {bar, bar}})
      .track([count](double o) { count->opacity = o; },
             {{0.0, 0.0}, {0.12, 1.0}, {bar - 0.1, 1.0}, {bar, 0.0}})
      .call(bar, [this] { count_in_ended(); });
}

void Recorder::build_bar_buttons() {
  const Rect round{0, 0, BUTTON_SIDE, BUTTON_SIDE};
  // The rectangle gives the size; the place in the bar is not set here.
  btn_record_ = host_.bar->add<RoundButton>("btn_record", "", round);
  btn_record_->add<DrawnIcon>("icon", paint_record);
  btn_record_->on_pressed = [this] { _on_btn_record_pressed(); };
  // Both faces are children of the button from the start, and set_stop_look shows one and hides
  // the other, finding them by these names. The settings toggle uses the same two names.
  btn_record_->add<DrawnIcon>("icon_stop_rec", paint_stop_rec)->hide();

  if (host_.has_looper) {
    looper_ = host_.bar->add<RoundButton>("looper", "", round);
    auto* play = looper_->add<DrawnIcon>("play", paint_loop_play);
    auto* stop = looper_->add<DrawnIcon>("stop", paint_loop_stop);
    stop->hide();
    looper_->on_pressed = [this] { _on_looper_pressed(); };
    // The looper has an animation player of its own, which show_loop_playing finds by name under
    // the button. It is separate from the screen's `anim`, so starting or ending the loop leaves
    // the take's animations alone.
    auto* anim = looper_->add<scene::AnimationPlayer>("anim");
    // Looping: the arrows turn, once every two seconds; reset turns them back upright.
    ui::Control* looper = looper_;
    // Both icons get the same phase, so when one replaces the other the arrows stand at the same
    // angle.
    anim->add_animation("looping", 2.0, true)
        .track([play, stop](double p) { play->phase = stop->phase = p; }, {{0.0, 0.0}, {2.0, 1.0}})
        .steps(INDICATOR_STEPS_PER_SECOND)
        .redraws([looper] { return indicator_area(*looper); });
    // Both keys are 0, so the arrows go upright at the start of this animation and do not turn
    // back gradually.
    anim->add_animation("reset", 0.2)
        .track([play, stop](double p) { play->phase = stop->phase = p; }, {{0.0, 0.0}, {0.2, 0.0}});
  }

  // The settings toggle's two faces: its gear, and the stop mark during a take.
  if (ui::ToggleButton* t = host_.stop_toggle) {
    // The toggle's own icon drawing is taken out, because the gear is now a child that can be
    // hidden during a take.
    t->draw_icon = nullptr;
    t->add<DrawnIcon>("icon", paint_gear);
    t->add<DrawnIcon>("icon_stop_rec", paint_stop_rec)->hide();
  }
}

void Recorder::build_rec_timer(ui::Control* root) {
  rec_timer_ = root->add<ui::Control>("rec_timer", render::FRAME);
  // A provisional rectangle: place_timer below sets the badge and the time together.
  auto* badge = rec_timer_->add<ui::Panel>("badge", Rect{0, 0, 150, 72});
  badge->hide();
  auto* ring = badge->add<DrawnIcon>("icon_anim2", paint_ring);
  auto* dot = badge->add<DrawnIcon>("icon_anim", paint_dot);
  for (DrawnIcon* i : {ring, dot}) {
    // The badge is much wider than the dot. Filling it would centre both indicators in the badge,
    // over the time.
    i->fill_owner = false;
    // 8 above, the box of 56 and 8 below fill the badge's height of 72.
    i->set_rect({TIMER_DOT_LEFT, 8, TIMER_DOT_BOX, TIMER_DOT_BOX});
  }
  icon_anim_ = dot;
  icon_anim2_ = ring;
  // The time is a sibling of the badge, not its child. Hiding the badge does not hide it, and
  // set_stop_look leaves it alone, so it needs its own show and hide.
  rec_time_ = rec_timer_->add<ui::Label>("rec_time", "00:00", Rect{0, 0, 90, 72});
  rec_time_->font_size = th::SMALL_FONT_SIZE;
  rec_time_->color = th::TEXT;
  rec_time_->hide();
  place_timer(Rect{250, 28, 220, 72});
  timer_rec_ = rec_timer_->add<scene::Timer>("timer_rec", 1.0, true);
  timer_rec_->on_timeout = [this] { _on_timer_rec_timeout(); };

  // The count-in: the beats of a bar counted down in the middle of the screen, then the take.
  auto* count = rec_timer_->add<ui::Panel>("count_in", Rect{210, 430, 300, 300});
  // Half the panel's side of 300, which makes it a circle.
  count->radius = 150;
  count->hide();
  count->add<DrawnIcon>("ring", [](render::Canvas& c, const Rect& r, double o, double beat) {
    // Within each beat the ring fades from full opacity to 0.4, then jumps back on the next one.
    c.stroke_circle(r.center(), r.w * 0.5, 6, th::faded(th::RECORDING, o * (1 - 0.6 * beat)));
  });
  count_in_ = count->add<ui::Label>("number", std::to_string(BEATS_PER_BAR), Rect{0, 40, 300, 170});
  count_in_->font_size = 150;
  count_in_->align = render::Align::Center;
  count_in_->color = th::TEXT;
  auto* caption = count->add<ui::Label>("caption", "Recording in", Rect{0, 200, 300, 50});
  caption->font_size = th::SMALL_FONT_SIZE;
  caption->align = render::Align::Center;
  caption->color = th::MUTED;
}

void Recorder::place_timer(const Rect& r) {
  rec_timer_->find<ui::Control>("badge")->set_rect(r);
  const double text_x = TIMER_DOT_LEFT + TIMER_DOT_BOX + 2;
  // The time starts after the dot's box: 4 + 56 + 2 = 62. For the rectangle {250, 28, 220, 72} the
  // label gets x 312 and a width of 220 - 62 - 4 = 154. The badge and the label are both placed in
  // `rec_timer_`'s coordinates.
  rec_time_->set_rect({r.x + text_x, r.y, r.w - text_x - 4, r.h});
}

void Recorder::build_save_popup(ui::Control* root) {
  popup_ = root->find<ui::Control>("popup");
  // The elements below reach 568 across and 328 down, which leaves a margin of 32 in this panel of
  // 600 by 360. A popup that the screen brings itself needs at least that room.
  if (!popup_) popup_ = root->add<ui::Panel>("popup", Rect{60, 420, 600, 360});
  popup_->filter = scene::TouchFilter::Stop;
  popup_->hide();
  auto* title = popup_->add<ui::Label>("title", "Save the recording", Rect{32, 20, 400, 56});
  title->font_size = th::TITLE_FONT_SIZE;
  title->color = th::TEXT;
  take_length_ = popup_->add<ui::Label>("length", "00:00", Rect{432, 20, 136, 56});
  take_length_->align = render::Align::Right;
  take_length_->color = th::MUTED;
  rec_name_ = popup_->add<ui::LineEdit>("rec_name", Rect{32, 96, 424, 96});
  rec_name_->placeholder = "Record name";
  rec_play_ = popup_->add<ui::ToggleButton>("rec_play", "", Rect{472, 96, 96, 96});
  rec_play_->add<DrawnIcon>("icon", paint_play);
  rec_play_->add<DrawnIcon>("icon_stop", paint_stop)->hide();
  rec_play_->on_toggled = [this](bool on) { _on_rec_play_toggled(on); };
  auto* discard = small_button(popup_, "rec_discard", "Discard", Rect{32, 232, 168, 96});
  discard->on_pressed = [this] { _on_rec_discard_pressed(); };
  auto* loop = small_button(popup_, "rec_save_loop", "As loop", Rect{216, 232, 168, 96});
  rec_save_loop_ = loop;
  loop->on_pressed = [this] { _on_rec_save_loop_pressed(); };
  auto* save = small_button(popup_, "rec_save", "Save", Rect{400, 232, 168, 96});
  save->color = th::ACCENT_DARK;
  save->on_pressed = [this] { _on_rec_save_pressed(); };
}

void Recorder::build_recover_card() {
  // Covers the whole frame and takes its touches, so the screen beneath cannot be played until the
  // player has chosen to keep or discard.
  recover_ =
      host_.screen->add<ui::ColorRect>("recover_take", render::FRAME, Color::hex(0x000000, 150));
  recover_->layer = 2;
  recover_->filter = scene::TouchFilter::Stop;
  recover_->hide();
  auto* card = recover_->add<ui::Panel>("card", Rect{50, 416, 620, 440});
  auto* title = card->add<ui::Label>("title", "Recover the last take?", Rect{32, 28, 556, 52});
  title->font_size = th::TITLE_FONT_SIZE;
  title->color = th::TEXT;
  recover_text_ = card->add<ui::Label>("teks", "", Rect{32, 96, 556, 200});
  recover_text_->autowrap = true;
  // The text starts at the top of its box and wraps downwards. The box ends at 96 + 200 = 296, 16
  // above the buttons.
  recover_text_->vertical_center = false;
  recover_text_->font_size = th::SMALL_FONT_SIZE;
  recover_text_->color = th::TEXT;
  auto* keep = small_button(card, "btn_keep", "Keep", Rect{32, 312, 260, 96});
  keep->color = th::ACCENT_DARK;
  keep->on_pressed = [this] { _on_recover_keep_pressed(); };
  auto* discard = small_button(card, "btn_discard", "Discard", Rect{328, 312, 260, 96});
  discard->on_pressed = [this] { _on_recover_discard_pressed(); };
}

void Recorder::build_animations() {
  // These animations may join a player that the screen already uses, so their names must not clash
  // with the screen's own.
  anim_ = host_.screen->find<scene::AnimationPlayer>("anim");
  if (!anim_) anim_ = host_.screen->add<scene::AnimationPlayer>("anim");
  build_count_in();
  // Recording: the dot beats once a second and its ring widens from it.
  auto* dot = static_cast<DrawnIcon*>(icon_anim_);
  // The fields are plain controls because DrawnIcon is local to this source file. The casts hold
  // as long as build_rec_timer is what sets both fields, and it must have run before.
  auto* wave = static_cast<DrawnIcon*>(icon_anim2_);
  auto* badge = rec_timer_->find<ui::Control>("badge");
  // One phase drives both: halfway through the second the dot is down to 0.875 of its full radius
  // while the ring is out at 1.15 times that radius.
  anim_->add_animation("rec_button", 1.0, true)
      .track([dot, wave](double b) { dot->phase = wave->phase = b; }, {{0.0, 0.0}, {1.0, 1.0}})
      .steps(INDICATOR_STEPS_PER_SECOND)
      .redraws([badge] { return indicator_area(*badge); });
  constexpr double POP = 0.2;
  ui::Control* popup = popup_;
  // The popup's position is read here, so build_save_popup must have put it in its place first.
  const CardMotion motion{popup, popup, popup->position};
  // Visibility is switched on at time 0, since a popup still hidden would fade in unseen.
  fade_card_in(anim_->add_animation("show_rec_save_pop", POP)
                   .track_bool([popup](bool v) { popup->set_visible(v); }, {{0.0, true}}),
               motion, POP);
  // The popup stays visible through the fade and is hidden at its end, so hiding it earlier would
  // cut the animation off.
  fade_card_out(anim_->add_animation("hide_rec_save_pop", POP), motion, POP)
      .track_bool([popup](bool v) { popup->set_visible(v); }, {{0.0, true}, {POP, false}});
}

void Recorder::set_stop_look(bool recording) {
  if (ui::ToggleButton* t = host_.stop_toggle) {
    if (auto* icon = t->find<ui::Control>("icon")) icon->set_visible(!recording);
    if (auto* stop = t->find<ui::Control>("icon_stop_rec")) stop->set_visible(recording);
    // Grown about its centre, so it stays in its place in the bar, but never past the frame's
    // edge (the bar's containers span the frame).
    if (recording && !grown_) {
      // The home position is saved once, before the toggle moves. Without `grown_` a second call
      // during a take would save the shifted place as home, and the toggle would not return to
      // where it was.
      toggle_home_ = t->position;
      t->scale = {STOP_SCALE, STOP_SCALE};
      const Vec2 grown = Vec2{t->size.x, t->size.y} * STOP_SCALE;
      const Vec2 at = toggle_home_ - Vec2{t->size.x, t->size.y} * ((STOP_SCALE - 1) / 2);
      // A toggle 90 wide at x 100 grows to 104 and moves to 93, half of the added 14 to each side.
      // At x 2 it would land at -5 and is held at 0.
      t->position = {std::clamp(at.x, 0.0, render::FRAME_WIDTH - grown.x),
                     std::clamp(at.y, 0.0, render::FRAME_HEIGHT - grown.y)};
      grown_ = true;
    } else if (!recording && grown_) {
      t->scale = {1.0, 1.0};
      // The saved home is used because the clamped position cannot be worked backwards. A position
      // given to the toggle during the take is overwritten here.
      t->position = toggle_home_;
      grown_ = false;
    }
  }
  // No null checks, unlike the toggle's icons above: build_bar_buttons adds both of these, so it
  // must have run before the first call.
  btn_record_->find<ui::Control>("icon")->set_visible(!recording);
  btn_record_->find<ui::Control>("icon_stop_rec")->set_visible(recording);
  if (auto* badge = rec_timer_->find<ui::Control>("badge")) badge->set_visible(recording);
  // The timer takes that control's place in the bar during the take.
  if (host_.timer_replaces) host_.timer_replaces->set_visible(!recording);
  icon_anim_->set_visible(recording);
  icon_anim2_->set_visible(recording);
}

void Recorder::show_loop_playing(bool playing) {
  // Null when the host has no looper, so callers need not check.
  if (!looper_) return;
  looper_->find<ui::Control>("play")->set_visible(!playing);
  looper_->find<ui::Control>("stop")->set_visible(playing);
  // Stopping plays "reset" rather than just halting the player, which would leave the arrows at
  // whatever angle they had reached.
  looper_->find<scene::AnimationPlayer>("anim")->play(playing ? "looping" : "reset");
}

}  // namespace tavrin::app
