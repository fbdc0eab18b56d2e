/*
 * Sounds one string of a chord block and shows its state through a note label, a disc and a glow.
 * The public fields hold the note, pitch and string set; setup_tone and muting_tone carry them to
 * the label and disc and set `active`, while prepare loads the sample. A strike, from the touch
 * button or a strum, goes through play_sound, which starts sample and glow and makes the block the
 * board's active one. Stopping, damping or ringing out fades the glow.
 */
#include "scenes/chord_parts/tone_player.h"

#include "platform/scene/animation_player.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/touch_button.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/global/global.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/guitar/senar.h"
#include "scenes/widgets/indicator_steps.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;
using render::Rect;

namespace {

constexpr double LABEL_TOP = 10;
constexpr double LABEL_SIDE = 64;
constexpr double GLOW_IN = 0.06;
constexpr double GLOW_SETTLE = 1.6;
constexpr double GLOW_OUT = 0.25;
constexpr double GLOW_IDLE = 0.45;  // what stays lit while the string rings on

// The light over a struck string: the strip glows in the accent colour, brightest along it.
class StringGlow : public ui::Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "StringGlow"; }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    if (o <= 0.0) return;
    canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS * 0.75,
                             th::faded(th::ACCENT.with_alpha(46), o));
    // The strip starts at 10 + 64 = 74, right under the note's disc, and ends 8 above the lower
    // edge. A corner radius of half its width makes its ends fully round.
    const double w = size.x * 0.42;
    canvas.fill_rounded_rect(
        {(size.x - w) / 2, LABEL_TOP + LABEL_SIDE, w, size.y - LABEL_TOP - LABEL_SIDE - 8}, w / 2,
        th::faded(th::ACCENT.with_alpha(70), o));
  }
};

// The disc behind a played string's note name.
class NoteCover : public ui::Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "NoteCover"; }
  bool lit = false;
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    const Vec2 m{size.x / 2, size.y / 2};
    const double r = std::min(size.x, size.y) / 2;
    canvas.fill_circle(m + Vec2{0, 2}, r, th::faded(th::SHADOW, o));
    canvas.fill_circle(m, r, th::faded(lit ? th::ACCENT : th::RAISED, o));
    canvas.stroke_circle(m, r - 1, 2, th::faded(Color::hex(0xFFFFFF, 36), o));
  }
};

}  // namespace

std::string TonePlayer::tone_path(std::string_view string_type, int nomor_senar) {
  return TonePath::sample(string_type, nomor_senar);
}

TonePlayer::TonePlayer(int senar, Rect rect)
    : Control(std::to_string(senar), rect), nomor_senar(senar) {
  senar_ = add<Senar>("senar", Global::GUITAR_BUS);
  senar_->midi_string = senar;
  cover_glow_ = add<StringGlow>("cover_glow", Rect{0, 0, rect.w, rect.h});
  // glow_showing reads zero opacity as unlit, so nothing tries to fade a string that has not been
  // struck yet.
  cover_glow_->opacity = 0.0;
  string_ = add<DrawnString>("string", senar, rect.h - LABEL_TOP - LABEL_SIDE - 14);
  string_->position = {rect.w / 2, LABEL_TOP + LABEL_SIDE + 6};
  cover_root_ = add<NoteCover>("cover_root",
                               Rect{(rect.w - LABEL_SIDE) / 2, LABEL_TOP, LABEL_SIDE, LABEL_SIDE});
  label_ = add<ui::Label>("note_name", note_name, Rect{0, LABEL_TOP, rect.w, LABEL_SIDE});
  label_->align = render::Align::Center;
  label_->font_size = th::TITLE_FONT_SIZE;
  label_->color = th::TEXT;
  button_ = add<ui::TouchButton>("TouchButton", Rect{0, 0, rect.w, rect.h});
  button_->on_pressed = [this](const input::TouchEvent&) { play_sound(); };
  // A string that has rung out is no longer lit.
  senar_->on_finished = [this] {
    // Skipped while a fade is already running, which would otherwise start over from GLOW_IDLE.
    if (glow_showing()) anim_->play("hide_glowing");
  };

  anim_ = add<scene::AnimationPlayer>("anim");
  // The animation tracks keep these raw pointers, so both children must stay in place for as long
  // as anim_ can play.
  auto* glow = cover_glow_;
  auto* cover = static_cast<NoteCover*>(cover_root_);
  auto set_glow = [glow](double o) { glow->opacity = o; };
  // The glow changes nothing but the string's own strip, and settles slowly.
  auto area = [this] { return indicator_area(*this); };
  anim_->add_animation("show_glowing", GLOW_IN)
      .track(set_glow, {{0.0, 0.3}, {GLOW_IN, 1.0}})
      .track_bool([cover](bool v) { cover->lit = v; }, {{0.0, true}})
      .redraws(area);
  // The string rings on: its light settles and stays until it is stopped.
  anim_->add_animation("idle_glowing", GLOW_SETTLE)
      .track(set_glow, {{0.0, 1.0}, {GLOW_SETTLE, GLOW_IDLE}})
      .steps(INDICATOR_STEPS_PER_SECOND)
      .redraws(area);
  // Starts at GLOW_IDLE, the level idle_glowing ends on, so a settled light fades without a step.
  // The disc loses its accent colour at once, before the light is gone.
  anim_->add_animation("hide_glowing", GLOW_OUT)
      .track(set_glow, {{0.0, GLOW_IDLE}, {GLOW_OUT, 0.0}})
      .track_bool([cover](bool v) { cover->lit = v; }, {{0.0, false}})
      .steps(INDICATOR_STEPS_PER_SECOND)
      .redraws(area);
}

void TonePlayer::_ready() {
  prepare();
}

// Reads string_type, nomor_senar and pitch as they are now. After a change of string_type this has
// to run again; a new pitch alone also reaches the sample through setup_tone.
void TonePlayer::prepare() {
  senar_->set_sample(tone_path(string_type, nomor_senar));
  senar_->set_pitch_scale(pitch);
  string_->nylon = string_type == NYLON;
}

// Expects note_name and pitch to be set already. Only the pitch is passed on, so the loaded sample
// stays.
void TonePlayer::setup_tone() {
  label_->set_text(note_name);
  label_->color = th::TEXT;
  label_->show();
  active = true;
  cover_root_->show();
  string_->opacity = 1.0;
  senar_->set_pitch_scale(pitch);
}

// Clearing `active` makes play_sound ignore later strikes; the sample and its pitch are left as
// they are.
void TonePlayer::muting_tone() {
  label_->set_text(note_name);
  label_->color = th::MUTED;
  label_->show();
  active = false;
  cover_root_->hide();
  // A string the chord leaves out is drawn faint.
  string_->opacity = 0.3;
}

void TonePlayer::change_string_sound(bool clean) {
  string_type = clean ? STEEL : NYLON;
  prepare();
}

void TonePlayer::play_sound(int start_offset_frames) {
  if (global().app_mode != Global::SOLO_MODE || !active) return;
  // A ringing string starts again from its beginning.
  senar_->play(start_offset_frames);
  // The light rises for 0.06 s, then the queued animation lets it settle from 1.0 to 0.45 over 1.6
  // s.
  anim_->play("show_glowing");
  anim_->queue("idle_glowing");
  auto* block = dynamic_cast<ui::Control*>(parent());
  // Without a current pad, or with a parent that is not a control, the string still sounds and
  // only the pad's bookkeeping is skipped.
  if (auto* pad = ChordsGuitar::current(); pad && block) {
    pad->stop_all_active_sound(block);
    pad->board().active_chord_block = block;
  }
}

void TonePlayer::stop_sound() {
  senar_->stop();
  hide_glow();
}

void TonePlayer::damp_sound() {
  senar_->release();
  hide_glow();
}

void TonePlayer::hide_glow() {
  if (active && glow_showing()) {
    // A string stopped within the first 0.06 s still has idle_glowing queued; left there, it could
    // light the string again after the fade.
    anim_->clear_queue();
    anim_->play("hide_glowing");
  }
}

bool TonePlayer::is_sounding() const {
  return senar_->is_playing();
}

bool TonePlayer::glow_showing() const {
  // During a fade the opacity is still above zero, for example 0.2, so the running animation has
  // to be checked as well.
  const bool fading = anim_->is_playing() && anim_->current_animation() == "hide_glowing";
  return cover_glow_->opacity > 0.0 && !fading;
}

}  // namespace tavrin::app
