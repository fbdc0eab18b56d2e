#include "scenes/guitar/guitar_latency_note.h"

#include <cstdio>
#include <string>

#include "platform/audio/output_delay.h"
#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/shell/trace.h"
#include "platform/ui/theme.h"
#include "scenes/global/app_context.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_buttons.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/widgets/card_animation.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr const char* PHONE_TEXT =
    "For the shortest delay between touch and sound, play through wired headphones or the "
    "phone's speaker. Bluetooth headphones and speakers add a noticeable delay.";
constexpr const char* COMPUTER_TEXT =
    "For the shortest delay between a click and its sound, play through the computer's own "
    "output: its speakers or wired headphones. Bluetooth adds a noticeable delay.";

constexpr double MEASURED_HEIGHT = 80;

std::string ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  return text;
}

// What this device's output adds, in the player's words.
std::string measured_words(const audio::OutputDelay& d) {
  if (d.system_known)
    return "Measured here: the output adds " + ms(d.total_seconds()) + " (" +
           ms(d.buffered_seconds) + " ready in the app, " + ms(d.system_seconds) +
           " in the browser).";
  return "Measured here: the sound card's buffer adds " + ms(d.buffered_seconds) +
         "; the system's own delay comes on top.";
}

// The note's backdrop takes every touch but those on the controls that sound in every mode.
class NoteBackdrop : public ui::ColorRect {
 public:
  using ColorRect::ColorRect;
  std::vector<const ui::Control*> let_through;
  bool touch_hits(Vec2 local) const override {
    const Vec2 p = to_frame(local);
    for (const ui::Control* c : let_through)
      if (c->is_visible_in_tree() && c->frame_rect().contains(p)) return false;
    return ColorRect::touch_hits(local);
  }
};

}  // namespace

LatencyNote::LatencyNote(LatencyNoteHost host) : host_(std::move(host)) {
  build();
}

void LatencyNote::build() {
  auto* note = host_.screen->add<NoteBackdrop>("latency_note", render::FRAME,
                                               render::Color::hex(0x000000, 150));
  note->layer = NOTE_LAYER;
  note->filter = scene::TouchFilter::Stop;
  note->let_through = host_.let_through;
  note->hide();
  auto* card = note->add<ui::Panel>("card", Rect{50, 416, 620, 440});
  auto* title =
      bar_caption(card, "title", "Sound delay", Rect{32, 28, 556, 52}, th::TITLE_FONT_SIZE);
  title->color = th::TEXT;
  auto* text = bar_caption(card, "teks", os::has_touch_screen() ? PHONE_TEXT : COMPUTER_TEXT,
                           Rect{32, 96, 556, 200});
  text->autowrap = true;
  text->vertical_center = false;
  text->color = th::TEXT;
  auto* ok = bar_button(card, "btn_ok", "OK", Rect{32, 312, 260, 96});
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_latency_note_ok_pressed(); };
  auto* dont = bar_button(card, "btn_dont_show", "Don't show again", Rect{308, 312, 280, 96});
  dont->font_size = 24;
  dont->on_pressed = [this] { _on_latency_note_dont_show_pressed(); };
  // The note fades in and its card rises into place.
  constexpr double FADE = 0.25;
  fade_card_in(note->add<scene::AnimationPlayer>("anim")->add_animation("show", FADE),
               {note, card, card->position}, FADE);
}

void LatencyNote::show() {
  auto* note = host_.screen->find<ui::Control>("latency_note");
  if (!note || note->visible()) return;
  context().latency_note_shown = true;
  // Read as it shows: a browser knows its output's latency only once its sound runs. Made
  // only where a device plays, so a run without one has the note as it always was.
  if (const auto delay = audio::output_delay()) {
    auto* measured = note->find<ui::Label>("card/measured");
    if (!measured) {
      // Under the buttons, the card growing down for it: the buttons stay where a player's
      // thumb (and a replay) finds them.
      auto* card = note->find<ui::Control>("card");
      card->size.y += MEASURED_HEIGHT;
      measured = bar_caption(card, "measured", "", Rect{32, 424, 556, MEASURED_HEIGHT - 16}, 22);
      measured->autowrap = true;
      measured->vertical_center = false;
      measured->color = th::MUTED;
    }
    measured->set_text(measured_words(*delay));
    shell::trace("latency note " + measured->text());
  }
  note->show();
  if (auto* anim = note->find<scene::AnimationPlayer>("anim")) anim->play("show");
}

void LatencyNote::_on_latency_note_ok_pressed() {
  host_.screen->find<ui::Control>("latency_note")->hide();
  global().app_mode = Global::SOLO_MODE;
  host_.answered();
}

void LatencyNote::_on_latency_note_dont_show_pressed() {
  save_choice("that the note is not to be shown again",
              [](Value& doc) { doc["flags"]["show_latency_note"] = false; });
  _on_latency_note_ok_pressed();
}

}  // namespace tavrin::app
