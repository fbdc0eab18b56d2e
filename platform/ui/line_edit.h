#pragma once

// A one-line text field. Touching it gives it the keyboard focus (the desktop's keys and typed
// text go to it first) and opens the on-screen keyboard; touching anywhere else, Enter or Escape
// lets go. A read-only field shows its text and takes no focus.

#include <functional>
#include <string>

#include "platform/scene/node_handle.h"
#include "platform/ui/control.h"

namespace tavrin::ui {

class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = {}, render::Rect rect = {});
  ~LineEdit() override;
  std::string_view type_name() const override { return "LineEdit"; }

  const std::string& text() const { return text_; }
  // From code: no event.
  void set_text(std::string text);
  std::string placeholder;
  bool read_only = false;
  int max_length = 0;  // in characters; 0: no limit
  double font_size;
  // Whether touching the field opens the on-screen keyboard.
  bool use_on_screen_keyboard = true;

  bool has_focus() const;
  void grab_focus();
  void release_focus();
  // Caret position in characters.
  int caret() const { return caret_; }

  // Editing as the user does it: each reports on_text_changed when the text changes.
  void insert_text(std::string_view utf8);
  void erase_before_caret();
  void erase_after_caret();
  // The whole text replaced as if typed into an emptied field (a replay's typed text); the
  // on-screen keyboard closes, as after the user's Done.
  void replace_text_by_user(std::string_view utf8);
  void submit();

  std::function<void(const std::string&)> on_text_changed;
  std::function<void(const std::string&)> on_text_entered;
  std::function<void()> on_focus_entered;
  std::function<void()> on_focus_exited;

  std::string display_text() const override { return text_; }
  bool shows_pressed() const override { return has_focus(); }
  void draw(render::Canvas& canvas) override;

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  bool _focused_key(const input::KeyEvent& e) override;
  bool _focused_text(const input::TextEvent& e) override;
  void _focus_exited() override;
  void _exit_tree() override;

 private:
  void open_keyboard();
  void close_keyboard();
  void changed();
  int length() const;

  std::string text_;
  int caret_ = 0;
  scene::NodeHandle<> keyboard_;
};

// Byte offset of the n-th character of a UTF-8 text (its size past the end).
size_t utf8_offset(std::string_view s, int n);
int utf8_length(std::string_view s);

}  // namespace tavrin::ui
