#include "platform/os/system_services.h"

#include <SDL.h>

namespace tavrin::os {

namespace {

constexpr const char* OPENER = "xdg-open";
// Past this, an opener that still runs is running the handler it found.
constexpr double OPENER_GRACE_SECONDS = 1.5;

class DesktopServices final : public SystemServices {
 public:
  DesktopServices(std::function<void()> on_quit, bool touch_screen)
      : on_quit_(std::move(on_quit)), touch_screen_(touch_screen) {}

  void quit() override {
    if (on_quit_) {
      on_quit_();
    } else {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  }
  bool open_url(std::string_view address) override {
    // Without a window (tests, tools) nobody would see what opens.
    if (address.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_OpenURL(std::string(address).c_str()) == 0;
  }
  std::shared_ptr<UrlOpening> start_open_url(std::string_view address) override {
    // SDL's own opener reports success as soon as it has started one, whatever came of it.
    if (address.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return decided_opening(false);
    return run_opener(OPENER, address, OPENER_GRACE_SECONDS);
  }
  bool set_clipboard_text(std::string_view text) override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      memory_ = std::string(text);  // no window system to hold it
      return true;
    }
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
  }
  std::string clipboard_text() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return memory_;
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
  }
  bool has_touch_screen() const override {
    // SDL lists the touch devices once its video is up; a page is taken for a phone's.
    bool sdl_found = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
#ifdef __EMSCRIPTEN__
    sdl_found = true;
#endif
    return touch_screen_ || sdl_found;
  }

 private:
  std::function<void()> on_quit_;
  bool touch_screen_;
  std::string memory_;
};

class HeadlessServices final : public SystemServices {
 public:
  HeadlessServices(std::function<void()> on_quit, bool touch_screen)
      : on_quit_(std::move(on_quit)), touch_screen_(touch_screen) {}
  void quit() override {
    if (on_quit_) on_quit_();
  }
  bool open_url(std::string_view) override { return false; }
  bool set_clipboard_text(std::string_view text) override {
    clipboard_ = std::string(text);
    return true;
  }
  std::string clipboard_text() override { return clipboard_; }
  bool has_touch_screen() const override { return touch_screen_; }

 private:
  std::function<void()> on_quit_;
  bool touch_screen_;
  std::string clipboard_;
};

std::unique_ptr<SystemServices>& installed() {
  static std::unique_ptr<SystemServices> s;
  return s;
}

}  // namespace

std::unique_ptr<SystemServices> make_desktop_services(std::function<void()> on_quit,
                                                      bool touch_screen) {
  return std::make_unique<DesktopServices>(std::move(on_quit), touch_screen);
}

std::unique_ptr<SystemServices> make_headless_services(std::function<void()> on_quit,
                                                       bool touch_screen) {
  return std::make_unique<HeadlessServices>(std::move(on_quit), touch_screen);
}

void install_services(std::unique_ptr<SystemServices> s) {
  installed() = std::move(s);
}

SystemServices& services() {
  auto& s = installed();
  if (!s) s = make_desktop_services(nullptr);
  return *s;
}

}  // namespace tavrin::os
