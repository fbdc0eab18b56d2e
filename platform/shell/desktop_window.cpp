#include "platform/shell/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/input/sdl_accelerometer.h"
#include "platform/input/sdl_input.h"
#include "platform/input/touch_coalescer.h"
#include "platform/render/image.h"
#include "platform/render/sdl_canvas.h"
#include "platform/shell/replay_player.h"
#include "platform/shell/trace.h"

namespace tavrin::shell {

namespace {

constexpr double FRAME_W = 720, FRAME_H = 1280;
// A still app wakes at least this often (ms), in case a wake-up got lost.
constexpr int MAX_SLEEP_MS = 500;

class Clock {
 public:
  Clock() : start_(SDL_GetPerformanceCounter()), freq_(double(SDL_GetPerformanceFrequency())) {}
  double now() const { return double(SDL_GetPerformanceCounter() - start_) / freq_; }

 private:
  uint64_t start_;
  double freq_;
};

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool started_video = false;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (started_video) stop_video();
  }
};

// Where the frame lands in the renderer's pixels (which differ from window units on high-DPI).
struct Placement {
  input::FrameView view;  // window units, for input
  Vec2 offset;            // renderer pixels
  double scale = 1;
  SDL_Rect pixels{};
};

Placement place(SDL_Window* window, SDL_Renderer* renderer) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  Placement p;
  p.view = input::letterboxed_view(std::max(ww, 1), std::max(wh, 1), FRAME_W, FRAME_H);
  double density = ww > 0 ? double(pw) / ww : 1.0;
  p.scale = p.view.w / FRAME_W * density;
  p.offset = {p.view.x * density, p.view.y * density};
  p.pixels = {int(std::lround(p.offset.x)), int(std::lround(p.offset.y)),
              int(std::lround(FRAME_W * p.scale)), int(std::lround(FRAME_H * p.scale))};
  return p;
}

double display_period(SDL_Window* window) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

// The frame as it is in the window, before it is shown.
bool save_window_frame(SDL_Renderer* renderer, const SDL_Rect& area,
                       const std::filesystem::path& path, std::string* error) {
  if (area.w <= 0 || area.h <= 0) {
    if (error) *error = "the window shows no frame";
    return false;
  }
  std::vector<uint8_t> pixels(size_t(area.w) * area.h * 4);
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4) !=
      0) {
    if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
    return false;
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return render::write_png(path, area.w, area.h, pixels.data(), area.w * 4, error);
}

bool shows_a_window(SDL_Event const& e) {
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

void set_icon(SDL_Window* window, const std::filesystem::path& file) {
  if (file.empty()) return;
  render::ImagePtr icon = render::load_image(file);
  if (!icon) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->rgba.data()), icon->width,
                                         icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

std::string no_display_reason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return "no display (DISPLAY is not set)";
  if (x11 && *x11) return std::string("the display ") + x11 + " does not answer";
  return std::string("the display ") + wayland + " does not answer";
}

}  // namespace

bool start_video(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_SENSOR) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that draw into memory: an invisible window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
    stop_video();
    if (error) *error = no_display_reason();
    return false;
  }
  return true;
}

void stop_video() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_SENSOR);
}

std::filesystem::path screenshot_path(const std::filesystem::path& dir) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path p = dir / ("tavrin-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = dir / ("tavrin-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return p;
}

RunResult run_window(scene::SceneTree& tree, const WindowOptions& options) {
  // One touch is one finger: SDL must not make mouse clicks of touches nor touches of clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  Window w;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (std::string error; !start_video(&error)) return {1, "cannot open a window: " + error};
    w.started_video = true;
  }
  w.window =
      SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return {1, std::string("cannot open a window: ") + SDL_GetError()};
  SDL_SetWindowMinimumSize(w.window, 180, 320);
  set_icon(w.window, options.icon_file);
  // No vsync: the loop paces frames itself and keeps listening for input between them.
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) return {1, std::string("cannot draw in the window: ") + SDL_GetError()};

  render::SdlCanvas canvas(w.renderer, options.font_file);
  input::SdlInput sdl_input;
  input::TouchCoalescer coalescer;
  input::SdlAccelerometer sensor;
  if (sensor.present()) tree.set_tilt_keys_enabled(false);
  std::optional<ReplayPlayer> player;
  if (options.replay) player.emplace(*options.replay, tree);

  Placement placement = place(w.window, w.renderer);
  sdl_input.set_view(placement.view);
  SDL_StartTextInput();

  auto deliver_touches = [&] {
    for (const auto& t : coalescer.take()) tree.handle_input(t);
  };
  bool closed = false;
  bool screenshot_wanted = false;
  auto handle = [&](const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      closed = true;
      return;
    }
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      placement = place(w.window, w.renderer);
      sdl_input.set_view(placement.view);
    }
    if (shows_a_window(e)) tree.request_redraw();
    for (auto& ev : sdl_input.translate(e)) {
      if (auto* t = std::get_if<input::TouchEvent>(&ev)) {
        coalescer.push(*t);
        // Drags wait for the frame; a finger landing or lifting is heard at once.
        if (t->kind != input::TouchEvent::Kind::Move) deliver_touches();
        continue;
      }
      if (auto* k = std::get_if<input::KeyEvent>(&ev); k && k->key == input::Key::F12) {
        if (k->pressed && !k->repeat) screenshot_wanted = true;
        continue;
      }
      deliver_touches();  // keep the order of what the user did
      tree.handle_input(ev);
    }
  };

  // Input that arrives while a frame is drawn is taken between the frame's stages, so a finger
  // landing waits for one stage (drawing, the renderer's flush, the present), not the frame.
  auto handle_pending = [&] {
    SDL_Event e;
    while (!closed && SDL_PollEvent(&e)) handle(e);
  };
  // Frames run while anything has work; otherwise the loop sleeps.
  auto busy = [&] {
    return player || screenshot_wanted || !coalescer.empty() ||
           (options.awaits_reports && options.awaits_reports());
  };

  Clock clock;
  const double period = display_period(w.window);
  double last = clock.now();  // where the tree's clock stands
  double next_frame = last;
  RunResult result;
  while (!closed) {
    // Between frames, wait for input until the next frame is due. A still app waits until the
    // next input or timer; its clock then catches up over the stretch it slept.
    SDL_Event e;
    for (;;) {
      const double idle_for = busy() ? 0.0 : tree.idle_for();
      if (idle_for <= 0) {
        double remaining = next_frame - clock.now();
        if (remaining <= 0) break;
        int ms = std::max(1, int(std::ceil(remaining * 1000)));
        if (SDL_WaitEventTimeout(&e, ms)) handle(e);
      } else {
        double remaining = last + idle_for - clock.now();
        bool got = false;
        if (remaining > 0) {
          const double capped = std::min(remaining, MAX_SLEEP_MS / 1000.0);
          int ms = std::max(1, int(std::ceil(capped * 1000)));
          got = SDL_WaitEventTimeout(&e, ms) != 0;
        }
        const double now = clock.now();
        if (got || now >= last + idle_for) {
          tree.pass_idle(now - last);
          last = now;
          next_frame = now;
        }
        if (got) handle(e);
      }
      if (closed) break;
    }
    while (!closed && SDL_PollEvent(&e)) handle(e);
    if (closed) break;
    deliver_touches();

    double now = clock.now();
    double delta = now - last;
    last = now;
    if (player && !player->begin_frame(now)) {
      result.status = player->error_status();
      result.error = player->error();
      break;
    }
    sensor.read_into(tree.accelerometer());
    tree.frame(delta);
    if (options.after_frame) options.after_frame();
    ++result.frames;

    const bool draw = tree.take_redraw() || screenshot_wanted || (player && player->needs_shot());
    // Where this frame was drawn, whatever a resize handled meanwhile says.
    const SDL_Rect drawn = placement.pixels;
    if (draw) {
      SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
      SDL_RenderSetClipRect(w.renderer, nullptr);
      SDL_RenderClear(w.renderer);
      canvas.begin_frame(placement.offset, placement.scale, {FRAME_W, FRAME_H});
      tree.draw(canvas);
      canvas.end_frame();
      handle_pending();
      SDL_RenderSetClipRect(w.renderer, nullptr);
      SDL_RenderFlush(w.renderer);
      handle_pending();
    }

    auto save = [&](const std::filesystem::path& path, std::string* error) {
      return save_window_frame(w.renderer, drawn, path, error);
    };
    if (screenshot_wanted) {
      screenshot_wanted = false;
      std::error_code ec;
      std::filesystem::create_directories(options.screenshot_dir, ec);
      auto path = screenshot_path(options.screenshot_dir);
      std::string error;
      if (save(path, &error)) {
        trace("file " + path.string());
        error.clear();
      } else {
        path.clear();
      }
      if (options.on_screenshot) options.on_screenshot(path, error);
    }
    if (player && !player->end_frame(save)) {
      result.status = player->error_status();
      result.error = player->error();
      break;
    }
    if (draw) {
      SDL_RenderPresent(w.renderer);
      ++result.frames_drawn;
    }

    if (tree.quit_requested() || (player && player->finished(clock.now()))) break;
    next_frame += period;
    if (next_frame < clock.now()) next_frame = clock.now();  // fell behind: no burst of frames
  }
  SDL_StopTextInput();
  return result;
}

}  // namespace tavrin::shell
