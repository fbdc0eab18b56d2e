/*
 * Puts an SDL window around the shared frame step. State owns the window, its frame, the input,
 * the sensor and the replay, and serves the step as its Shell. run_window opens the window, then
 * alternates wait, which feeds events to the step until a frame is due, with frame, which calls
 * back into State to draw, save and present. Events are also taken between the stages of a draw,
 * so handle can run in the middle of a frame. Failures go into the step's result, and a false
 * return ends the loop.
 */
#include "platform/shell/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/sdl_accelerometer.h"
#include "platform/input/sdl_input.h"
#include "platform/render/frame.h"
#include "platform/render/image.h"
#include "platform/render/sdl_canvas.h"
#include "platform/shell/replay_player.h"
#include "platform/shell/trace.h"
#include "platform/shell/window_frame.h"

namespace tavrin::shell {

namespace {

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
  bool started_video = false;
  ~Window() {
    // The window goes before the video subsystem it depends on, and that is stopped only if open()
    // started it.
    if (window) SDL_DestroyWindow(window);
    if (started_video) stop_video();
  }
};

// Where the frame lands in the window's pixels (which differ from window units on high-DPI).
struct Placement {
  input::FrameView view;  // window units, for input
  FramePlace frame;       // pixels
};

// Computes one letter-box in two units, so input and drawing agree. For a 450-unit window with 900
// pixels across and a view 450 wide, density is 2 and scale is 450 / 720 * 2 = 1.25, which makes
// the frame 900 x 1600 pixels.
Placement place(SDL_Window* window, const WindowFrame& frame) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  frame.output_size(&pw, &ph);
  Placement p;
  p.view = input::letterboxed_view(std::max(ww, 1), std::max(wh, 1), render::FRAME_WIDTH,
                                   render::FRAME_HEIGHT);
  double density = ww > 0 && pw > 0 ? double(pw) / ww : 1.0;
  p.frame.scale = p.view.w / render::FRAME_WIDTH * density;
  p.frame.offset = {p.view.x * density, p.view.y * density};
  p.frame.pixels = {int(std::lround(p.frame.offset.x)), int(std::lround(p.frame.offset.y)),
                    int(std::lround(render::FRAME_WIDTH * p.frame.scale)),
                    int(std::lround(render::FRAME_HEIGHT * p.frame.scale))};
  return p;
}

double display_period(SDL_Window* window) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  // SDL gives a rate of 0 when it does not know it. That, a failed query and anything below 24 Hz
  // fall back to 60 frames a second.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

bool shows_a_window(SDL_Event const& e) {
  // The renderer's resets are event types of their own, not window events, so they are tested
  // before the window check.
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
  // The surface borrows the icon's pixels instead of copying them, so icon must outlive it. The
  // pitch is four bytes a pixel: an image 64 wide has rows of 256 bytes.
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
  // A variable set to an empty string counts as unset. When both are set, the X11 display is the
  // one named.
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
    // Initialisation succeeded above, so it has to be undone before reporting failure.
    stop_video();
    if (error) *error = no_display_reason();
    return false;
  }
  return true;
}

void stop_video() {
  // SDL counts initialisations per subsystem, so each call balances one successful start_video.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_SENSOR);
}

std::filesystem::path screenshot_path(const std::filesystem::path& dir) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path p = dir / ("tavrin-" + std::string(stamp) + ".png");
  // The stamp is only exact to the second, so a second shot within it gets "-2", the next "-3".
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = dir / ("tavrin-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return p;
}

// What the window adds to the frame step: the replay's events and the sensor before the tree's
// frame, its frame kept between frames, F12's screenshot and the replay's shots. Declared in the
// order open() makes them, so they go in the reverse: the frame (with its canvas and renderer)
// before the window.
struct DesktopWindow::State final : FrameStep::Shell {
  // FrameStep's constructor only stores its references, so *this can be handed over while State is
  // still being built.
  State(DesktopWindow& window, scene::SceneTree& tree, const WindowOptions& options)
      : window(window), tree(tree), options(options), step(tree, options, *this) {}

  bool before_frame(double now) override {
    if (player && !player->begin_frame(now)) return window.replay_failed();
    sensor->read_into(tree.accelerometer());
    return true;
  }
  // A replay counts as work for as long as the player exists, so still_until gives nothing and the
  // window keeps running frames instead of sleeping past an event.
  bool busy() const override { return player || screenshot_wanted; }
  bool wants_picture() const override {
    return screenshot_wanted || (player && player->needs_shot());
  }
  void draw(scene::SceneTree&, std::optional<render::Rect> area) override { window.draw(area); }
  // Runs before the present. An F12 taken by handle_pending during the draw is served here in the
  // same frame, from the picture just drawn.
  bool after_draw() override {
    if (screenshot_wanted) window.screenshot();
    auto save = [this](const std::filesystem::path& path, std::string* error) {
      return window.save_drawn(path, error);
    };
    if (player && !player->end_frame(save)) return window.replay_failed();
    return true;
  }
  void present() override { frame->present(); }
  bool finished() const override { return player && player->finished(clock.now()); }

  DesktopWindow& window;
  scene::SceneTree& tree;
  const WindowOptions& options;
  Window w;
  std::unique_ptr<WindowFrame> frame;
  input::SdlInput sdl_input;
  std::optional<input::SdlAccelerometer> sensor;
  std::optional<ReplayPlayer> player;
  Placement placement;
  bool text_input = false;
  bool closed = false;
  bool screenshot_wanted = false;
  Clock clock;
  double period = 1.0 / 60.0;
  double next_frame = 0;
  FrameStep step;
};

DesktopWindow::DesktopWindow(scene::SceneTree& tree, const WindowOptions& options)
    : state_(std::make_unique<State>(*this, tree, options)) {}

DesktopWindow::~DesktopWindow() {
  // This body runs before state_ is destroyed, so SDL's video is still up when text input stops.
  if (state_->text_input) SDL_StopTextInput();
}

const RunResult& DesktopWindow::result() const {
  return state_->step.result();
}

// Builds the parts in the order they depend on each other: video, window, frame, then the
// placement, which needs both of the last two. Each failure before that leaves status 1 and a
// reason in the result, and whatever was already made is released with State.
bool DesktopWindow::open() {
  State& s = *state_;
  auto fail = [&s](std::string error) {
    s.step.result() = {1, std::move(error)};
    return false;
  };
  // One touch is one finger: SDL must not make mouse clicks of touches nor touches of clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads this hint when a texture is created, so it has to be set before the frame's renderer
  // makes one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  // If the caller already started video, started_video stays false and the destructor leaves the
  // subsystem running.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (std::string error; !start_video(&error)) return fail("cannot open a window: " + error);
    s.w.started_video = true;
  }
  s.w.window =
      SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.options.width,
                       s.options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.w.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(s.w.window, 180, 320);
  set_icon(s.w.window, s.options.icon_file);
  std::string error;
  s.frame = WindowFrame::open(s.w.window, s.options.font_file, &error);
  if (!s.frame) return fail(error);
  s.sensor.emplace();
  // With a real sensor feeding the tree's accelerometer each frame, the tilt keys are turned off
  // so they do not compete with it.
  if (s.sensor->present()) s.tree.set_tilt_keys_enabled(false);
  if (s.options.replay) s.player.emplace(*s.options.replay, s.tree);

  s.placement = place(s.w.window, *s.frame);
  s.sdl_input.set_view(s.placement.view);
  SDL_StartTextInput();
  s.text_input = true;

  // Time zero moves past the setup above, and the step starts from the same clock, so the time
  // spent opening the window is not part of the first frame's delta.
  s.clock = Clock();
  s.period = display_period(s.w.window);
  s.next_frame = s.clock.now();
  s.step.start(s.next_frame);
  return true;
}

void DesktopWindow::handle(const SDL_Event& e) {
  State& s = *state_;
  if (e.type == SDL_QUIT) {
    s.closed = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                    e.window.event == SDL_WINDOWEVENT_RESIZED)) {
    // Drawing and input take the new placement together, or touches would land beside what is
    // shown.
    s.placement = place(s.w.window, *s.frame);
    s.sdl_input.set_view(s.placement.view);
  }
  // The window's pixels are gone (a lost device takes its textures along): drawn anew, whole.
  if (shows_a_window(e)) {
    s.frame->lost();
    s.tree.request_redraw();
  }
  for (auto& ev : s.sdl_input.translate(e)) {
    if (auto* k = std::get_if<input::KeyEvent>(&ev); k && k->key == input::Key::F12) {
      // The press is only noted here, since saving needs a drawn frame. Repeats are ignored, so
      // holding the key gives one file, and no F12 event reaches the tree.
      if (k->pressed && !k->repeat) s.screenshot_wanted = true;
      continue;
    }
    s.step.deliver(ev);
  }
}

// Input that arrives while a frame is drawn is taken between the frame's stages, so a finger
// landing waits for one stage (drawing, the renderer's flush, the present), not the frame.
void DesktopWindow::handle_pending() {
  SDL_Event e;
  while (!state_->closed && SDL_PollEvent(&e)) handle(e);
}

bool DesktopWindow::wait() {
  State& s = *state_;
  // Wait for input until the next frame is due. A still app waits until the next input or
  // timer; its clock then catches up over the stretch it slept.
  SDL_Event e;
  for (;;) {
    // Asked again on every round, because an event handled below may give a still app work, which
    // switches the loop from sleeping to pacing frames.
    const std::optional<double> still_until = s.step.still_until();
    if (!still_until) {
      double remaining = s.next_frame - s.clock.now();
      if (remaining <= 0) break;
      // Rounded up and never below 1 ms, so the loop does not spin on zero-length waits: 4.2 ms
      // left becomes a wait of 5.
      int ms = std::max(1, int(std::ceil(remaining * 1000)));
      if (SDL_WaitEventTimeout(&e, ms)) handle(e);
    } else {
      double remaining = *still_until - s.clock.now();
      bool got = false;
      if (remaining > 0) {
        // still_until is infinite when only input can wake the app. The cap makes that 0.5 s
        // before the conversion to int, which infinity would not survive.
        const double capped = std::min(remaining, MAX_SLEEP_MS / 1000.0);
        int ms = std::max(1, int(std::ceil(capped * 1000)));
        got = SDL_WaitEventTimeout(&e, ms) != 0;
      }
      const double now = s.clock.now();
      // A capped sleep that ends with neither input nor a due timer changes nothing: the tree's
      // clock stays put and the loop sleeps again.
      if (got || now >= *still_until) {
        // The clock catches up before the event is handled below, so the input meets a tree that
        // is already at the present time.
        s.step.wake(now);
        // The frame after a sleep is due at once instead of at a slot from the old pacing.
        s.next_frame = now;
      }
      if (got) handle(e);
    }
    if (s.closed) break;
  }
  // Takes whatever queued up behind the last event, so it counts in the coming frame. Once closed,
  // this does nothing.
  handle_pending();
  return !s.closed;
}

bool DesktopWindow::frame() {
  State& s = *state_;
  if (!s.step.frame(s.clock.now())) return false;
  // Stepping from the due time rather than from now keeps small delays from adding up: at 60 Hz a
  // frame due at 1.000 that runs at 1.005 is still followed by one due near 1.017.
  s.next_frame += s.period;
  if (s.next_frame < s.clock.now()) s.next_frame = s.clock.now();  // fell behind: no burst
  return true;
}

void DesktopWindow::draw(std::optional<render::Rect> area) {
  State& s = *state_;
  render::SdlCanvas& canvas = s.frame->begin(s.placement.frame, area);
  s.tree.draw(canvas);
  handle_pending();
  s.frame->finish();
  handle_pending();
}

bool DesktopWindow::save_drawn(const std::filesystem::path& path, std::string* error) {
  return state_->frame->save(path, error);
}

void DesktopWindow::screenshot() {
  State& s = *state_;
  // Cleared before saving, so a failed save is reported once and not retried on every frame.
  s.screenshot_wanted = false;
  std::error_code ec;
  // The error code keeps this call from throwing. What gets reported is the outcome of the save
  // itself.
  std::filesystem::create_directories(s.options.screenshot_dir, ec);
  auto path = screenshot_path(s.options.screenshot_dir);
  std::string error;
  if (save_drawn(path, &error)) {
    trace("file " + path.string());
    // One of the two arguments is emptied on each path, which is how the callback tells success
    // from failure.
    error.clear();
  } else {
    path.clear();
  }
  if (s.options.on_screenshot) s.options.on_screenshot(path, error);
}

// Returns false so that the shell hooks can pass it straight on and stop the run.
bool DesktopWindow::replay_failed() {
  State& s = *state_;
  s.step.result().status = s.player->error_status();
  s.step.result().error = s.player->error();
  return false;
}

// wait is tested first, so closing the window ends the loop without another frame. If open fails,
// the loop is skipped and the result carries the reason.
RunResult run_window(scene::SceneTree& tree, const WindowOptions& options) {
  DesktopWindow window(tree, options);
  if (window.open())
    while (window.wait() && window.frame()) {
    }
  return window.result();
}

}  // namespace tavrin::shell
