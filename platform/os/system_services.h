#pragma once

// What the app asks of the system: quitting, opening an address with the system's handler, the
// clipboard, and whether the device has a touch screen. The desktop uses SDL; headless runs
// install a quiet stand-in so a replay never opens a browser or touches the user's clipboard.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/url_opening.h"

namespace tavrin::os {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Ends the app at the end of the current frame.
  virtual void quit() = 0;
  // Hands the address to the system's handler for its scheme, as data (never through a shell).
  // False when no handler takes it.
  virtual bool open_url(std::string_view address) = 0;
  // The same, followed until the handler has said whether it took the address, for a notice that
  // tells what happened. By default the answer of open_url.
  virtual std::shared_ptr<UrlOpening> start_open_url(std::string_view address) {
    return decided_opening(open_url(address));
  }
  virtual bool set_clipboard_text(std::string_view text) = 0;
  virtual std::string clipboard_text() = 0;
  // Fingers play the app (a phone, a browser on one, a touchscreen); otherwise a mouse and keys.
  virtual bool has_touch_screen() const = 0;
};

// The desktop's: SDL_OpenURL and SDL's clipboard, once the window is up (before that, addresses
// are not opened and the clipboard lives in memory); a followed opening runs xdg-open and waits
// for its answer. `on_quit` ends the main loop. A touch
// screen is one SDL finds (once its video is up), or always with `touch_screen` and in the
// browser build.
std::unique_ptr<SystemServices> make_desktop_services(std::function<void()> on_quit,
                                                      bool touch_screen = false);
// Headless: addresses are not opened (false), the clipboard lives in memory; a machine without a
// touch screen unless `touch_screen`.
std::unique_ptr<SystemServices> make_headless_services(std::function<void()> on_quit,
                                                       bool touch_screen = false);

// Main thread. The services the app uses; before any are installed, the desktop's with a quit that
// posts SDL's quit event.
void install_services(std::unique_ptr<SystemServices> services);
SystemServices& services();

inline void quit() {
  services().quit();
}
inline bool open_url(std::string_view address) {
  return services().open_url(address);
}
inline std::shared_ptr<UrlOpening> start_open_url(std::string_view address) {
  return services().start_open_url(address);
}
inline bool set_clipboard_text(std::string_view text) {
  return services().set_clipboard_text(text);
}
inline std::string clipboard_text() {
  return services().clipboard_text();
}
inline bool has_touch_screen() {
  return services().has_touch_screen();
}

}  // namespace tavrin::os
