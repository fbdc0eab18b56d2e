#pragma once

// Stands in for the system: remembers what was asked of it, opens addresses only when it has a
// handler for them, and keeps the clipboard in memory.

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/system_services.h"

namespace tavrin::test {

class RecordingServices final : public os::SystemServices {
 public:
  explicit RecordingServices(bool has_handler) : has_handler_(has_handler) {}
  void quit() override { ++quits; }
  bool open_url(std::string_view address) override {
    opened.emplace_back(address);
    return has_handler_;
  }
  bool set_clipboard_text(std::string_view text) override {
    clipboard = text;
    return true;
  }
  std::string clipboard_text() override { return clipboard; }
  bool has_touch_screen() const override { return touch_screen; }

  std::vector<std::string> opened;
  std::string clipboard;
  int quits = 0;
  bool touch_screen = false;

 private:
  bool has_handler_;
};

}  // namespace tavrin::test
