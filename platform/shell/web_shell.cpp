#include "platform/shell/web_shell.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "platform/input/sdl_accelerometer.h"
#include "platform/input/sdl_input.h"
#include "platform/input/touch_coalescer.h"
#include "platform/os/web_services.h"
#include "platform/render/sdl_canvas.h"

namespace tavrin::shell {

namespace {

constexpr double FRAME_W = 720, FRAME_H = 1280;
// A still app wakes at least this often (ms), in case a wake-up got lost.
constexpr double MAX_SLEEP_MS = 500;

// The running page's counts, for the page and its tests (tavrin_frames_run, _drawn).
const RunResult* running = nullptr;
// Back requests the page made (its back gesture or button) that the app has not had yet.
int backs_pending = 0;

// Waits for the browser's next animation frame (1), or until a finger lands or lifts or a key
// goes down (0: heard at once, as on the desktop, the frame still to come). With a wait above
// 0 ms, other input and the end of the wait also end the waiting for input before the frame's.
// The caller's stack stays as it is meanwhile (Asyncify), while the browser runs its events, the
// sound and the other threads' work. Listeners sit on the window's bubbling side, so SDL has
// queued the event by the time the app polls.
// clang-format off
EM_ASYNC_JS(int, wait_for_frame_or_input, (double wait_ms), {
  const landing = ["touchstart", "touchend", "touchcancel", "mousedown", "mouseup", "keydown",
                   "popstate"];
  const other = ["touchmove", "mousemove", "wheel", "keyup", "resize", "focus", "blur",
                 "visibilitychange"];
  function first_of(types, timeout_ms, frame) {
    return new Promise((resolve) => {
      let timer = 0, request = 0;
      const done = (how) => {
        clearTimeout(timer);
        if (request) cancelAnimationFrame(request);
        for (const type of types) window.removeEventListener(type, listener);
        resolve(how);
      };
      const listener = (e) => done(landing.includes(e.type) ? 0 : 2);
      for (const type of types) window.addEventListener(type, listener);
      if (timeout_ms > 0) timer = setTimeout(() => done(2), timeout_ms);
      // A hidden page gets no animation frames; its frames (a take being written) go on, slower.
      if (frame && document.hidden) timer = setTimeout(() => done(1), 100);
      else if (frame) request = requestAnimationFrame(() => done(1));
    });
  }
  if (wait_ms > 0 && (await first_of(landing.concat(other), wait_ms, false)) === 0) return 0;
  return await first_of(landing, 0, true);
});
// clang-format on

// The phone's latest tilt reading (NaN before the first). Emscripten's own devicemotion callback
// cannot tell a reading from a missing one (it leaves supportedFields unset, and a field the
// browser leaves null reads as 0), so the page's listener keeps only real readings.
// clang-format off
EM_JS(void, listen_for_tilt, (), {
  Module.tavrinTilt = (e) => {
    const g = e.accelerationIncludingGravity;
    if (g && typeof g.y === "number") Module.tavrinTiltY = g.y;
  };
  addEventListener("devicemotion", Module.tavrinTilt);
});

EM_JS(void, stop_listening_for_tilt, (), {
  if (Module.tavrinTilt) removeEventListener("devicemotion", Module.tavrinTilt);
  Module.tavrinTilt = null;
  Module.tavrinTiltY = undefined;
});

EM_JS(double, latest_tilt_y, (), {
  return typeof Module.tavrinTiltY === "number" ? Module.tavrinTiltY : NaN;
});
// clang-format on

// Where the frame lands in the canvas' pixels (CSS pixels times the screen's density).
struct Placement {
  input::FrameView view;  // CSS pixels, as SDL reports touches
  Vec2 offset;            // canvas pixels
  double scale = 1;
};

Placement place(SDL_Window* window, SDL_Renderer* renderer) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  Placement p;
  p.view = input::letterboxed_view(std::max(ww, 1), std::max(wh, 1), FRAME_W, FRAME_H);
  const double density = ww > 0 ? double(pw) / ww : 1.0;
  p.scale = p.view.w / FRAME_W * density;
  p.offset = {p.view.x * density, p.view.y * density};
  return p;
}

// What the page's frames need, in one object on the heap: its input, its frame step and its
// drawing, each called between two turns of the browser's event loop.
class Page {
 public:
  Page(scene::SceneTree& tree, const WindowOptions& options) : tree_(tree), options_(options) {}
  ~Page() {
    stop_listening_for_tilt();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool open(std::string* error) {
    // One touch is one finger: no mouse clicks made of touches, nor touches of clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The page gives the canvas its CSS size; the window takes it, at the screen's density.
    window_ = SDL_CreateWindow("Tavrin", 0, 0, options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail(error, "cannot use the page's canvas");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(error, "cannot draw in the page's canvas");
    canvas_ = std::make_unique<render::SdlCanvas>(renderer_, options_.font_file);
    if (sensor_.present()) tree_.set_tilt_keys_enabled(false);
    listen_for_tilt();
    placement_ = place(window_, renderer_);
    input_.set_view(placement_.view);
    SDL_StartTextInput();
    last_ = now();
    tree_.request_redraw();
    return true;
  }

  // The input SDL queued since the last look, and the page's back requests.
  void take_input() {
    SDL_Event e;
    while (!done_ && SDL_PollEvent(&e)) handle(e);
    for (; backs_pending > 0 && !done_; --backs_pending) {
      deliver_touches();
      tree_.handle_input(input::BackRequest{});
    }
  }

  // One animation frame of the browser: a frame of the app when it has work.
  void frame() {
    deliver_touches();
    if (done_) return;
    double t = now();
    if (!busy()) {
      const double idle_for = tree_.idle_for();
      if (idle_for > 0) {
        // Nothing to do unless a timer came due: the clock moves over the still stretch.
        if (t < last_ + idle_for) return;
        tree_.pass_idle(t - last_);
        last_ = t;
        if (tree_.idle_for() > 0) return;
      }
    }
    const double delta = t - last_;
    last_ = t;
    sensor_.read_into(tree_.accelerometer());
    read_tilt();
    if (tilt_y_) tree_.accelerometer().set_y(*tilt_y_);
    tree_.frame(delta);
    if (options_.after_frame) options_.after_frame();
    ++result_.frames;
    if (tree_.take_redraw()) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_RenderClear(renderer_);
      canvas_->begin_frame(placement_.offset, placement_.scale, {FRAME_W, FRAME_H});
      tree_.draw(*canvas_);
      canvas_->end_frame();
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_RenderPresent(renderer_);
      // The page shows its canvas (and takes its loading notice away) from the first frame on.
      if (result_.frames_drawn++ == 0)
        EM_ASM({
          if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (tree_.quit_requested()) done_ = true;
  }

  bool done() const { return done_; }
  // How long the page may wait for input before the next step (ms); 0: the next frame.
  double wait_ms() {
    if (busy()) return 0;
    const double idle_for = tree_.idle_for();
    if (idle_for <= 0) return 0;
    if (idle_for == std::numeric_limits<double>::infinity()) return MAX_SLEEP_MS;
    return std::clamp((last_ + idle_for - now()) * 1000, 0.0, MAX_SLEEP_MS);
  }
  const RunResult& result() const { return result_; }

 private:
  static bool fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  }
  static double now() { return emscripten_get_now() / 1000.0; }

  // The phone's tilt, gravity included, as a sensor gives it on the desktop; the first reading
  // takes over from the tilt keys.
  void read_tilt() {
    const double y = latest_tilt_y();
    if (std::isnan(y)) return;
    if (!tilt_y_) tree_.set_tilt_keys_enabled(false);
    tilt_y_ = y;
  }

  bool busy() const {
    return !coalescer_.empty() || (options_.awaits_reports && options_.awaits_reports());
  }

  void deliver_touches() {
    for (const auto& t : coalescer_.take()) tree_.handle_input(t);
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      done_ = true;
      return;
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        placement_ = place(window_, renderer_);
        input_.set_view(placement_.view);
        tree_.request_redraw();
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A page put in the background: no finger stays held.
        for (auto& ev : input_.lift_all()) {
          deliver_touches();
          tree_.handle_input(ev);
        }
      }
      if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        tree_.request_redraw();
    }
    for (auto& ev : input_.translate(e)) {
      if (auto* t = std::get_if<input::TouchEvent>(&ev)) {
        coalescer_.push(*t);
        // Drags wait for the frame; a finger landing or lifting is heard at once.
        if (t->kind != input::TouchEvent::Kind::Move) deliver_touches();
        continue;
      }
      deliver_touches();  // keep the order of what the user did
      tree_.handle_input(ev);
    }
  }

  scene::SceneTree& tree_;
  const WindowOptions& options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<render::SdlCanvas> canvas_;
  input::SdlInput input_;
  input::TouchCoalescer coalescer_;
  input::SdlAccelerometer sensor_;
  Placement placement_;
  std::optional<double> tilt_y_;
  double last_ = 0;
  bool done_ = false;
  RunResult result_;
};

}  // namespace

// The page's back gesture or button: the app's back, as the desktop's Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrin_back() {
  if (running) ++backs_pending;
}

extern "C" EMSCRIPTEN_KEEPALIVE double tavrin_frames_run() {
  return running ? double(running->frames) : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double tavrin_frames_drawn() {
  return running ? double(running->frames_drawn) : 0;
}

RunResult run_page(scene::SceneTree& tree, const WindowOptions& options) {
  auto page = std::make_unique<Page>(tree, options);
  if (std::string error; !page->open(&error)) return {1, error};
  // The page's clipboard, new tabs, share sheet and downloads instead of the desktop's.
  os::install_services(os::make_web_services([&tree] { tree.quit(); }));
  os::install_share_plugin(os::make_web_share_plugin());
  running = &page->result();
  // The caller's stack (the app's engine and documents) stays as it is until the app quits;
  // between steps the browser has the thread.
  while (!page->done()) {
    const bool frame_due = wait_for_frame_or_input(page->wait_ms()) != 0;
    page->take_input();
    if (frame_due) page->frame();
  }
  running = nullptr;
  SDL_StopTextInput();
  return page->result();
}

}  // namespace tavrin::shell
