/*
 * Shows short notices on a card that fades in, holds and fades out through two animations, "show"
 * and then "hide". No separate state is stored: state() works it out from visibility and the
 * running animation. popup() hands out the installed notice, or a detached one kept in the app
 * context when there is none.
 */
#include "scenes/dialogs/popup.h"

#include <algorithm>
#include <memory>

#include "platform/shell/trace.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/theme.h"
#include "scenes/global/app_context.h"
#include "scenes/widgets/card_animation.h"

namespace tavrin::app {

namespace {

constexpr double TEXT_SIZE = ui::theme::FONT_SIZE;
constexpr double PAD_X = 32;
constexpr double PAD_Y = 22;

}  // namespace

Popup::Popup() : ui::Control("popup", AREA) {
  filter = scene::TouchFilter::Ignore;  // a notice never takes a touch from what lies below
  opacity = 0.0;
  hide();

  text_ = add<ui::Label>("text", "", render::Rect{PAD_X, 0, AREA.w - 2 * PAD_X, AREA.h});
  text_->font_size = TEXT_SIZE;
  text_->align = render::Align::Center;
  text_->autowrap = true;

  anim_ = add<scene::AnimationPlayer>("anim");
  fade_card_in(anim_->add_animation("show", SHOW_LENGTH)
                   .track_bool([this](bool v) { set_visible(v); }, {{0.0, true}}),
               {this, this, {AREA.x, AREA.y}, SLIDE}, FADE_LENGTH);
  anim_->add_animation("hide", HIDE_LENGTH)
      .track([this](double o) { opacity = o; }, {{0.0, 1.0}, {HIDE_LENGTH, 0.0}})
      .call(HIDE_LENGTH, [this] { hide(); });
}

void Popup::show_popup(std::string_view text) {
  text_->set_text(std::string(text));
  show_popup();
}

void Popup::show_popup() {
  // With an empty text no animation starts, and draw paints no card.
  if (text_->text().empty()) return;
  shell::trace("notice " + text_->text());
  // Read before play, because "show" itself turns the popup visible. It is also true during
  // "hide", so a notice arriving then is back in full at once. The seek skips 0.25 of the 1.75 s,
  // which leaves the new text 1.5 s before "hide".
  bool was_up = visible();
  anim_->stop();
  anim_->play("show");
  // A notice that replaces another stays in place instead of fading in again.
  if (was_up) anim_->seek(FADE_LENGTH);
  anim_->queue("hide");
}

void Popup::hide_popup() {
  // A notice already on its way out is left alone, since playing "hide" again would start its fade
  // over from full opacity.
  if (!visible() || anim_->current_animation() == "hide") return;
  anim_->stop();
  anim_->play("hide");
}

Popup::State Popup::state() const {
  if (!visible()) return State::Idle;
  return anim_->current_animation() == "hide" ? State::Hiding : State::Showing;
}

void Popup::draw(render::Canvas& canvas) {
  // The card hugs the text: as wide as its longest line, as tall as its lines.
  const std::string& t = text_->text();
  if (t.empty()) return;
  double o = effective_opacity();
  // Wraps at the label's own width and font size, so that the card fits the lines the label shows.
  auto lines = ui::wrap_text(canvas, t, TEXT_SIZE, text_->size.x);
  double widest = 0;
  for (const auto& line : lines) widest = std::max(widest, canvas.measure_text(line, TEXT_SIZE).x);
  // A longest line of 300 gives a card 364 wide, placed at x = (640 - 364) / 2 = 138; the width
  // never exceeds the popup's 640.
  double w = std::min(size.x, widest + 2 * PAD_X);
  double h = std::min(size.y, double(lines.size()) * TEXT_SIZE * 1.25 + 2 * PAD_Y);
  render::Rect card{(size.x - w) / 2, (size.y - h) / 2, w, h};
  canvas.shadow({card.x, card.y + 6, card.w, card.h}, ui::theme::RADIUS, 18,
                ui::theme::faded(ui::theme::SHADOW, o));
  canvas.fill_rounded_rect(card, ui::theme::RADIUS, ui::theme::faded(ui::theme::RAISED, o));
  canvas.stroke_rounded_rect(card, ui::theme::RADIUS, 2,
                             ui::theme::faded(ui::theme::ACCENT.with_alpha(150), o));
}

Popup* install_popup(scene::SceneTree& tree) {
  Popup* p = tree.root()->add<Popup>();
  context().popup = p;
  return p;
}

Popup& popup() {
  AppContext& c = context();
  if (Popup* p = c.popup.get()) return *p;
  if (!c.detached_popup) c.detached_popup = std::make_unique<Popup>();
  return *c.detached_popup;
}

}  // namespace tavrin::app
