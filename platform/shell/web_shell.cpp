#include "platform/shell/web_shell.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/input/sdl_accelerometer.h"
#include "platform/input/sdl_input.h"
#include "platform/os/web_services.h"
#include "platform/render/sdl_canvas.h"
#include "platform/shell/frame_step.h"

namespace tavrin::shell {

namespace {

constexpr double FRAME_W = 720, FRAME_H = 1280;
// A still app wakes at least this often (ms), in case a wake-up got lost.
constexpr double MAX_SLEEP_MS = 500;
// A hidden page gets no animation frames; its frames (a take being written) go on this often.
constexpr int HIDDEN_FRAME_MS = 100;

// Back requests the page made (its back gesture or button) that the app has not had yet.
int backs_pending = 0;

// The page's input listeners, on the window's bubbling side, so that SDL has queued the event by
// the time the app polls: each one hands the app at once what SDL queued.
// clang-format off
EM_JS(void, listen_for_input, (int on), {
  const types = ["touchstart", "touchend", "touchcancel", "touchmove", "mousedown", "mouseup",
                 "mousemove", "wheel", "keydown", "keyup", "resize", "focus", "blur",
                 "visibilitychange"];
  const page = Module.tavrinPage ||
               (Module.tavrinPage = {listener: () => Module._tavrin_page_input(), timer: 0});
  for (const type of types) {
    if (on) window.addEventListener(type, page.listener);
    else window.removeEventListener(type, page.listener);
  }
});

// The page's frames start again after `ms`; below 0, no start waits.
EM_JS(void, wake_after, (double ms), {
  const page = Module.tavrinPage;
  clearTimeout(page.timer);
  page.timer = ms < 0 ? 0 : setTimeout(() => {
    page.timer = 0;
    Module._tavrin_page_wake();
  }, ms);
});
// clang-format on

// What the browser calls in the page: an error that escapes it stops the program as one that
// escapes main does (the terminate handler says why), not as a stray error on the console.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {
    std::terminate();
  }
}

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

// The running page: what its frames need, in one object on the heap, and what the page adds to
// the frame step (the tilt, the canvas drawn whole). The browser calls it between two turns of
// its event loop: an animation frame (pass), input as it arrives, a still app's wake-up.
class Page final : public FrameStep::Shell {
 public:
  Page(scene::SceneTree& tree, WindowOptions options, std::function<int(RunResult)> ended)
      : tree_(tree),
        options_(std::move(options)),
        ended_(std::move(ended)),
        step_(tree, options_, *this) {}
  ~Page() {
    listen_for_input(0);
    wake_after(-1);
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
    step_.start(now());
    tree_.request_redraw();
    return true;
  }

  // The frames begin, the first on the browser's next animation frame; input is taken from now.
  void start() {
    emscripten_set_main_loop_arg(&Page::on_frame, this, 0, EM_FALSE);
    follow_visibility();
    listen_for_input(1);
  }

  // Input the browser has just given, taken at once: a finger landing is heard before the next
  // frame. A still app wakes for it, as the desktop's does.
  void input_arrived() {
    follow_visibility();
    // The page's own calls into the browser can fire events: the frame's end takes those.
    if (inside_) {
      missed_ = true;
      return;
    }
    inside_ = true;
    if (step_.still_until()) step_.wake(now());
    take_input();
    inside_ = false;
    if (closed_)
      end();
    else if (!step_.still_until())
      run_frames();
  }

  // The frames go on (again), from the next animation frame.
  void run_frames() {
    wake_after(-1);
    if (!paused_) return;
    paused_ = false;
    emscripten_resume_main_loop();
  }

  const RunResult& result() const { return step_.result(); }

  // FrameStep::Shell
  bool before_frame(double) override {
    sensor_.read_into(tree_.accelerometer());
    read_tilt();
    if (tilt_y_) tree_.accelerometer().set_y(*tilt_y_);
    return true;
  }
  // The canvas keeps nothing between frames worth drawing over: the frame is drawn whole.
  void draw(scene::SceneTree& tree, std::optional<render::Rect>) override {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    canvas_->begin_frame(placement_.offset, placement_.scale, {FRAME_W, FRAME_H});
    tree.draw(*canvas_);
    canvas_->end_frame();
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  void present() override {
    SDL_RenderPresent(renderer_);
    // The page shows its canvas (and takes its loading notice away) from the first frame on.
    if (step_.result().frames_drawn == 0)
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
  }

 private:
  static bool fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  }
  static double now() { return emscripten_get_now() / 1000.0; }

  static void on_frame(void* self) {
    guarded([self] { static_cast<Page*>(self)->pass(); });
  }

  // One animation frame of the browser: what input SDL still holds, then a frame of the app
  // when it has work. A still app asks for no more animation frames until input or its timer.
  void pass() {
    inside_ = true;
    missed_ = false;
    take_input();
    bool going = !closed_;
    if (going) {
      const double t = now();
      std::optional<double> until = step_.still_until();
      if (until && t >= *until) {
        step_.wake(t);
        until = step_.still_until();
      }
      if (until) {
        inside_ = false;
        sleep(*until - t);
        return;
      }
      going = step_.frame(t);
    }
    inside_ = false;
    if (!going) end();
  }

  void sleep(double seconds) {
    // Input came in the middle of the pass: the next animation frame takes it.
    if (missed_) return;
    wake_after(std::clamp(seconds * 1000, 1.0, MAX_SLEEP_MS));
    if (paused_) return;
    paused_ = true;
    emscripten_pause_main_loop();
  }

  // A hidden page's frames come from a timer; a page shown again has its animation frames back.
  void follow_visibility() {
    EmscriptenVisibilityChangeEvent status{};
    const bool hidden =
        emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden)
      emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, HIDDEN_FRAME_MS);
    else
      emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    if (paused_) return;
    // The frame already asked for comes the new way.
    emscripten_pause_main_loop();
    emscripten_resume_main_loop();
  }

  // The run is over: the frames stop, and the run ends outside them.
  void end();
  static void finish(void* self);

  // The phone's tilt, gravity included, as a sensor gives it on the desktop; the first reading
  // takes over from the tilt keys.
  void read_tilt() {
    const double y = latest_tilt_y();
    if (std::isnan(y)) return;
    if (!tilt_y_) tree_.set_tilt_keys_enabled(false);
    tilt_y_ = y;
  }

  // The input SDL queued since the last look, and the page's back requests.
  void take_input() {
    SDL_Event e;
    while (!closed_ && SDL_PollEvent(&e)) handle(e);
    for (; backs_pending > 0 && !closed_; --backs_pending) step_.deliver(input::BackRequest{});
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      closed_ = true;
      return;
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        placement_ = place(window_, renderer_);
        input_.set_view(placement_.view);
        tree_.request_redraw();
      }
      // A page put in the background: no finger stays held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        for (auto& ev : input_.lift_all()) step_.deliver(ev);
      if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        tree_.request_redraw();
    }
    for (auto& ev : input_.translate(e)) step_.deliver(ev);
  }

  scene::SceneTree& tree_;
  WindowOptions options_;
  std::function<int(RunResult)> ended_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<render::SdlCanvas> canvas_;
  input::SdlInput input_;
  input::SdlAccelerometer sensor_;
  Placement placement_;
  std::optional<double> tilt_y_;
  bool closed_ = false;
  bool paused_ = false;  // the main loop asks for no animation frames
  bool hidden_ = false;
  bool inside_ = false;  // in a pass or taking input
  bool missed_ = false;  // input came while inside
  FrameStep step_;
};

// The page running, for the page's calls and its tests.
Page* running = nullptr;

void Page::end() {
  emscripten_cancel_main_loop();
  wake_after(-1);
  running = nullptr;
  emscripten_async_call(&Page::finish, this, 0);
}

void Page::finish(void* self) {
  guarded([self] {
    std::unique_ptr<Page> page(static_cast<Page*>(self));
    SDL_StopTextInput();
    const RunResult result = page->result();
    std::function<int(RunResult)> ended = std::move(page->ended_);
    page.reset();
    // The program's end, with the app's status (the page's onExit).
    emscripten_force_exit(ended(result));
  });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tavrin_page_input() {
  if (running) guarded([] { running->input_arrived(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void tavrin_page_wake() {
  if (running) running->run_frames();
}

// The page's back gesture or button: the app's back, as the desktop's Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrin_back() {
  if (!running) return;
  ++backs_pending;
  tavrin_page_input();
}

extern "C" EMSCRIPTEN_KEEPALIVE double tavrin_frames_run() {
  return running ? double(running->result().frames) : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double tavrin_frames_drawn() {
  return running ? double(running->result().frames_drawn) : 0;
}

RunResult run_page(scene::SceneTree& tree, WindowOptions options,
                   std::function<int(RunResult)> ended) {
  auto page = std::make_unique<Page>(tree, std::move(options), std::move(ended));
  if (std::string error; !page->open(&error)) return {1, error};
  // The page's clipboard, new tabs, share sheet and downloads instead of the desktop's.
  os::install_services(os::make_web_services([&tree] { tree.quit(); }));
  os::install_share_plugin(os::make_web_share_plugin());
  running = page.release();
  running->start();
  // The caller's stack is given up here: the runtime stays, and the browser hands the page its
  // frames and input from now on until the app quits.
  emscripten_exit_with_live_runtime();
  return {};
}

}  // namespace tavrin::shell
