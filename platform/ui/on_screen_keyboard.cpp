/*
 * Builds a panel of key buttons in the constructor and turns their presses into edits of one
 * LineEdit. Character keys go through type(), which applies shift and then calls the field's
 * insert_text(); erase and Done call the field directly. The keyboard does not own the field, so
 * it holds a handle to it, and key handlers test their handles before use.
 */
#include "platform/ui/on_screen_keyboard.h"

#include <cctype>

#include "platform/render/frame.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/theme.h"

namespace tavrin::ui {

namespace {
const char* const ROWS[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr double GAP = 8;
// Ten keys with nine gaps between them and one gap at each edge fill the frame's width, hence 11
// gaps.
constexpr double KEY_W = (render::FRAME_WIDTH - 11 * GAP) / 10;
}  // namespace

OnScreenKeyboard::OnScreenKeyboard(LineEdit* target)
    : CanvasLayer("keyboard", LAYER), target_(target) {
  auto* panel =
      add<Panel>("panel", render::Rect{0, TOP, render::FRAME_WIDTH, render::FRAME_HEIGHT - TOP});
  panel->radius = 0;
  scene::NodeHandle<OnScreenKeyboard> self(this);
  auto key = [&](std::string name, std::string caption, render::Rect r) {
    auto* b = panel->add<Button>("key_" + name, std::move(caption), r);
    b->font_size = theme::FONT_SIZE;
    return b;
  };
  double y = theme::PADDING;
  for (int row = 0; row < 4; ++row) {
    std::string chars = ROWS[row];
    double width = double(chars.size()) * KEY_W + double(chars.size() - 1) * GAP;
    double x = (render::FRAME_WIDTH - width) / 2;
    // The letter row is not centred: it starts after the shift key, which is one and a half keys
    // wide with a gap on either side.
    if (row == 3) x = GAP + KEY_W * 1.5 + GAP;
    for (char c : chars) {
      std::string s(1, c);
      auto* b = key(s, s, {x, y, KEY_W, KEY_HEIGHT});
      b->on_pressed = [self, s] {
        if (self) self->type(s);
      };
      // Only letters are remembered, since shift changes no other caption.
      if (std::isalpha(static_cast<unsigned char>(c))) letters_.emplace_back(b);
      x += KEY_W + GAP;
    }
    if (row == 3) {
      auto* shift = key("shift", "\xE2\x87\xA7", {GAP, y, KEY_W * 1.5, KEY_HEIGHT});
      shift->on_pressed = [self] {
        if (self) self->set_shift(!self->shifted_);
      };
      // x now stands just past the last letter, so erase takes what is left up to the right
      // margin: one and a half keys plus a gap.
      auto* erase = key("erase", "\xE2\x8C\xAB", {x, y, render::FRAME_WIDTH - GAP - x, KEY_HEIGHT});
      erase->on_pressed = [self] {
        if (self && self->target_) self->target_->erase_before_caret();
      };
    }
    y += KEY_HEIGHT + GAP;
  }
  // Bottom row: a few signs, space, Done.
  double x = GAP;
  for (std::string sign : {"-", "_", "."}) {
    auto* b = key(sign, sign, {x, y, KEY_W, KEY_HEIGHT});
    b->on_pressed = [self, sign] {
      if (self) self->type(sign);
    };
    x += KEY_W + GAP;
  }
  double done_w = KEY_W * 2 + GAP;
  // Space fills what lies between the signs and Done, which comes to five key widths and the four
  // gaps between them.
  auto* space = key("space", "", {x, y, render::FRAME_WIDTH - GAP - done_w - GAP - x, KEY_HEIGHT});
  space->on_pressed = [self] {
    if (self) self->type(" ");
  };
  auto* done = key("done", "Done", {render::FRAME_WIDTH - GAP - done_w, y, done_w, KEY_HEIGHT});
  done->color = theme::ACCENT;
  done->text_color = theme::STAGE;
  done->on_pressed = [self] {
    if (self && self->target_) self->target_->submit();
  };
}

void OnScreenKeyboard::type(const std::string& key) {
  if (!target_) return;
  std::string s = key;
  // Handlers pass the lower-case character whatever the caption shows, so the capital is made
  // here. After shift, "a" inserts "A" and shift goes off; a digit or sign leaves shift on.
  if (shifted_ && s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0]))) {
    s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    set_shift(false);  // one capital, as phones do
  }
  target_->insert_text(s);
}

void OnScreenKeyboard::set_shift(bool on) {
  shifted_ = on;
  for (auto& h : letters_) {
    Button* b = h.get();
    // A handle is empty once its button is gone, so such keys are skipped.
    if (!b) continue;
    std::string t = b->text();
    if (t.size() == 1)
      t[0] = char(on ? std::toupper(static_cast<unsigned char>(t[0]))
                     : std::tolower(static_cast<unsigned char>(t[0])));
    b->set_text(t);
  }
}

}  // namespace tavrin::ui
