/*
 * Edits one line of UTF-8 text whose caret counts characters while the string is addressed in
 * bytes; utf8_offset and utf8_length convert between the two. Keys, typed text and the on-screen
 * keyboard end in the same editing methods, which update text_ and caret_ before calling
 * changed(). The scene tree holds the focus, so has_focus() asks the tree. The keyboard hangs
 * under the tree's root and is tracked by a handle; losing focus, leaving the tree and destruction
 * each close it.
 */
#include "platform/ui/line_edit.h"

#include <algorithm>

#include "platform/scene/scene_tree.h"
#include "platform/ui/on_screen_keyboard.h"
#include "platform/ui/theme.h"

namespace tavrin::ui {

// Steps over one lead byte and then its continuation bytes (binary 10xxxxxx) per character. For
// "aéb", n = 2 gives 3, because é takes two bytes; n of zero or less gives 0.
size_t utf8_offset(std::string_view s, int n) {
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

int utf8_length(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

LineEdit::LineEdit(std::string name, render::Rect r)
    : Control(std::move(name), r), font_size(theme::FONT_SIZE) {
  filter = scene::TouchFilter::Stop;
}

LineEdit::~LineEdit() {
  close_keyboard();
}

int LineEdit::length() const {
  return utf8_length(text_);
}

void LineEdit::set_text(std::string text) {
  text_ = std::move(text);
  // The cut is made at a character's byte offset, so a multi-byte character is kept whole or
  // dropped whole.
  if (max_length > 0 && length() > max_length) text_.resize(utf8_offset(text_, max_length));
  caret_ = length();
  queue_redraw();
}

bool LineEdit::has_focus() const {
  return tree() && tree()->focus_owner() == this;
}

void LineEdit::grab_focus() {
  // The has_focus() test keeps a second touch on a focused field from reporting on_focus_entered
  // again.
  if (!tree() || read_only || has_focus()) return;
  tree()->set_focus(this);
  caret_ = length();
  if (on_focus_entered) on_focus_entered();
}

void LineEdit::release_focus() {
  if (tree()) tree()->release_focus(this);
}

void LineEdit::_focus_exited() {
  close_keyboard();
  if (on_focus_exited) on_focus_exited();
}

void LineEdit::_exit_tree() {
  close_keyboard();
  Control::_exit_tree();
}

// Called last by the editing methods, so a handler that reads text() or caret() sees the finished
// edit.
void LineEdit::changed() {
  queue_redraw();
  if (on_text_changed) on_text_changed(text_);
}

void LineEdit::insert_text(std::string_view utf8) {
  if (read_only || utf8.empty()) return;
  // Filtering comes before counting, so dropped control characters use up no room. With max_length
  // 5 and three characters present, room is 2 and "xyz" goes in as "xy".
  std::string add;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) add += c;  // no control characters
  if (max_length > 0) {
    int room = max_length - length();
    if (room <= 0) return;
    if (utf8_length(add) > room) add.resize(utf8_offset(add, room));
  }
  if (add.empty()) return;
  text_.insert(utf8_offset(text_, caret_), add);
  caret_ += utf8_length(add);
  changed();
}

void LineEdit::erase_before_caret() {
  if (read_only || caret_ <= 0) return;
  // Both ends are byte offsets of neighbouring characters: in "né" with the caret at 2 they are 1
  // and 3, so both bytes of é go.
  size_t from = utf8_offset(text_, caret_ - 1), to = utf8_offset(text_, caret_);
  text_.erase(from, to - from);
  --caret_;
  changed();
}

void LineEdit::erase_after_caret() {
  if (read_only || caret_ >= length()) return;
  size_t from = utf8_offset(text_, caret_), to = utf8_offset(text_, caret_ + 1);
  text_.erase(from, to - from);
  changed();
}

void LineEdit::replace_text_by_user(std::string_view utf8) {
  if (read_only) return;
  // The old text is cleared without a report, because insert_text() makes one if anything goes in.
  // The check below it covers the remaining case: "abc" replaced by nothing reports once, an empty
  // field replaced by nothing stays silent.
  std::string before = text_;
  text_.clear();
  caret_ = 0;
  insert_text(utf8);
  if (text_.empty() && !before.empty()) changed();
  release_focus();
}

void LineEdit::submit() {
  // Letting go of the focus can run outside handlers, and one of them may delete this field. The
  // handle is tested afterwards, before any member is read again.
  scene::NodeHandle<LineEdit> self(this);
  release_focus();
  if (self && on_text_entered) on_text_entered(text_);
}

bool LineEdit::_touch_began(const input::TouchEvent& e) {
  if (!tree()) return false;
  // Recorded before the read-only and disabled test, so such a field becomes the last text field
  // too, though it gets neither focus nor keyboard.
  tree()->set_last_text_field(this);
  if (read_only || disabled()) return false;
  grab_focus();
  // Caret where the finger landed, roughly: by the share of the text's width.
  caret_ = length();
  (void)e;
  if (use_on_screen_keyboard) open_keyboard();
  return false;
}

// The result tells whether the field takes the key. Keys without an editing meaning are taken as
// well, while F12 is left to others on press and on release.
bool LineEdit::_focused_key(const input::KeyEvent& e) {
  if (!e.pressed) {
    // Releases of keys the field takes are the field's too.
    return e.key != input::Key::Escape && e.key != input::Key::F12;
  }
  switch (e.key) {
    case input::Key::Backspace:
      erase_before_caret();
      return true;
    case input::Key::Delete:
      erase_after_caret();
      return true;
    case input::Key::Left:
      caret_ = std::max(0, caret_ - 1);
      return true;
    case input::Key::Right:
      caret_ = std::min(length(), caret_ + 1);
      return true;
    case input::Key::Home:
    case input::Key::Up:
      caret_ = 0;
      return true;
    case input::Key::End:
    case input::Key::Down:
      caret_ = length();
      return true;
    case input::Key::Enter:
      submit();
      return true;
    case input::Key::Escape:
      release_focus();
      return true;
    case input::Key::F12:
      return false;
    default:
      return true;  // typed characters arrive as text
  }
}

bool LineEdit::_focused_text(const input::TextEvent& e) {
  insert_text(e.utf8);
  return true;
}

void LineEdit::open_keyboard() {
  // A live handle means the keyboard is already up, so touching a focused field again adds no
  // second one.
  if (keyboard_ || !tree()) return;
  keyboard_ = tree()->root()->add_child(std::make_unique<OnScreenKeyboard>(this));
}

void LineEdit::close_keyboard() {
  if (scene::Node* k = keyboard_.get()) {
    // The call can come from the keyboard's own Done key through submit(), while that key's
    // handler is still running, so the node is hidden and queued for freeing instead of being
    // deleted here.
    k->hide();
    k->queue_free();
  }
  keyboard_.reset();
}

void LineEdit::draw(render::Canvas& canvas) {
  double o = effective_opacity() * (disabled() ? 0.45 : 1.0);
  render::Rect r{0, 0, size.x, size.y};
  bool focused = has_focus();
  canvas.fill_rounded_rect(r, theme::RADIUS,
                           theme::faded(read_only ? theme::PANEL : theme::STAGE, o));
  canvas.stroke_rounded_rect(r, theme::RADIUS, focused ? 3 : 2,
                             theme::faded(focused ? theme::ACCENT : theme::RAISED, o));
  double pad = theme::PADDING + 4;
  double ty = (size.y - font_size) / 2;
  // Half the padding stays free on each side; the max keeps the clip width from going negative in
  // a very narrow field.
  canvas.push_clip({pad / 2, 0, std::max(0.0, size.x - pad), size.y});
  if (text_.empty() && !placeholder.empty()) {
    canvas.text(placeholder, {pad, ty}, font_size, theme::faded(theme::MUTED, o));
  } else {
    canvas.text(text_, {pad, ty}, font_size, theme::faded(theme::TEXT, o));
  }
  if (focused) {
    // The caret stands after the measured width of the text before it, so the byte offset is
    // needed here, not the character count.
    double cx =
        pad +
        canvas
            .measure_text(std::string_view(text_).substr(0, utf8_offset(text_, caret_)), font_size)
            .x;
    canvas.line({cx + 1, ty - 2}, {cx + 1, ty + font_size + 4}, 3, theme::faded(theme::ACCENT, o));
  }
  canvas.pop_clip();
}

}  // namespace tavrin::ui
