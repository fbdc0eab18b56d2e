#pragma once

// The preset list's paste card: the preset text (from the clipboard, or pasted or typed into its
// field) and a free name for it; Add checks the whole text and stores the preset only when every
// effect, key and value is sound, else names what it refused. Cancel and the back request close it.

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/line_edit.h"

namespace tavrin::app {

class PasteCard : public ui::ColorRect {
 public:
  // Called with the stored preset's name once it is saved.
  explicit PasteCard(std::function<void(const std::string&)> added);
  std::string_view type_name() const override { return "PasteCard"; }

  // Opens with the clipboard's text and the first free name.
  void open();
  void close();
  bool is_open() const { return visible(); }

  void _on_btn_paste_add_pressed();

 private:
  std::function<void(const std::string&)> added_;
  ui::LineEdit* text_;
  ui::LineEdit* name_;
};

}  // namespace tavrin::app
