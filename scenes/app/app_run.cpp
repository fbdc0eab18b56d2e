#include "scenes/app/app_run.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/backends/null_audio_device.h"
#include "platform/audio/backends/offline_renderer.h"
#include "platform/audio/backends/sdl_audio_device.h"
#include "platform/audio/interpolation_tables.h"
#include "platform/audio/level_builder.h"
#include "platform/audio/mixer.h"
#include "platform/audio/output_delay.h"
#include "platform/midi/midi_out.h"
#include "platform/os/asset_dir.h"
#include "platform/os/quiet_stderr.h"
#include "platform/os/system_services.h"
#include "platform/render/image.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/desktop_window.h"
#include "platform/shell/headless_run.h"
#include "platform/shell/replay.h"
#include "platform/shell/trace.h"
#include "platform/storage/key_prewarm.h"
#include "platform/storage/user_data_dir.h"
#include "scenes/app/bridge.h"
#include "scenes/app/screen_paths.h"
#include "scenes/app/start_screen.h"
#include "scenes/app/user_data_claim.h"
#include "scenes/global/app_context.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/packaged_sample_load.h"
#include "scenes/guitar/senar.h"
#include "scenes/guitar/volume_control.h"
#include "scenes/presets/prepare_preset.h"
#include "scenes/recorder/record_playlist.h"
#include "scenes/settings/guide_setting.h"
#include "scenes/settings/help.h"
#include "scenes/settings/percussion_setting.h"
#include "scenes/settings/setting.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/backends/web_audio_device.h"
#include "platform/shell/web_shell.h"
#endif

namespace tavrin::app {

namespace {

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "tavrin: %s\n", message.c_str());
  return status;
}

// The screen the app opens: the guitar screen once it exists.
const char* first_screen(const scene::SceneTree& tree) {
  return tree.has_screen(GUITAR_SCREEN) ? GUITAR_SCREEN : START_SCREEN;
}

// The screen groups, in the order the tree learns them.
using RegisterScreens = void (*)(scene::SceneTree&);
constexpr RegisterScreens SCREENS[] = {
    register_shell_screens,
    register_guitar_screens,
    register_chord_pad_screen,
    register_record_playlist_screen,
    register_setting_screen,
    register_guide_setting_screen,
    register_percussion_setting_screen,
    register_help_screen,
    register_preset_screens,
    register_chord_screens,
    register_start_screen,
};

// One run of the app, in the steps run_app takes in order. What the steps make is kept here in
// the order they make it and freed in the reverse when a step stops the run: the sound first,
// the window last. On the heap, with its own copy of the command line: on the page the run
// outlives run_app, whose stack the browser's frames take over.
class AppRun {
 public:
  explicit AppRun(const shell::CommandLine& cl) : cl_(cl) {}

  // A step that returns a status has stopped the run: run_app ends with that status.
  std::optional<int> read_options();
  std::optional<int> open_video();
  std::optional<int> start_loading();
  std::optional<int> open_sound();
  void build_tree();
  void register_screens();
  // The first screen, then frames until the app, the window or the replay ends, then the run's
  // end (end()); the exit status. On the page the run is handed to the page's frames and this
  // returns only when the page cannot open; the page's end ends the run and the program.
  static int run(std::unique_ptr<AppRun> app);
  // Screens, the shared state and the engine freed; the exit status.
  int end();

 private:
  struct Worker {
    std::thread thread;
    ~Worker() { join(); }
    void join() {
      if (thread.joinable()) thread.join();
    }
  };
  struct VideoStop {
    bool on;
    ~VideoStop() {
      if (on) shell::stop_video();
    }
  };

  std::function<void()> after_frame();
  void run_headless(std::function<void()> after_frame);
  shell::WindowOptions window_options(std::function<void()> after_frame);
#ifdef __EMSCRIPTEN__
  static int hand_to_page(std::unique_ptr<AppRun> app);
#endif
  void shut_down();
  int finish();

  const shell::CommandLine cl_;
  bool headless_ = false;
  std::optional<std::string> replay_file_;
  std::optional<shell::Replay> replay_;
  bool verbose_ = false;
  Worker tables_;  // joined before the sound opens, or when a step stops the run before that
  VideoStop video_stop_{false};
  std::optional<storage::UserDataDir> user_data_;
  storage::FolderLock folder_lock_;  // held until the run's last file is closed
  GlobalOptions global_options_;
  std::unique_ptr<storage::KeyPrewarm> document_keys_;
  shell::RunResult result_;
  std::string finish_error_;
  std::optional<audio::Mixer> mixer_;
  // Headless: rendered on this thread, frame by frame. Desktop: the sound card, or a silent
  // clock where there is none.
  std::optional<audio::OfflineRenderer> offline_;
#ifdef __EMSCRIPTEN__
  std::optional<audio::WebAudioDevice> device_;
#else
  std::optional<audio::SdlAudioDevice> device_;
#endif
  std::optional<audio::NullAudioDevice> no_device_;
  std::string sound_off_;  // why the window plays no sound
  std::unique_ptr<PackagedSampleLoad> string_samples_;  // outlives the strings waiting for it
  std::unique_ptr<scene::SceneTree> tree_;
};

std::optional<int> AppRun::read_options() {
  headless_ = cl_.has("--headless");
  replay_file_ = cl_.value("--replay");
  if (cl_.has("--record-output") && !headless_)
    return fail(2, "--record-output needs --headless (the window plays to the sound card)");
  if (replay_file_) {
    std::string error;
    replay_ = shell::load_replay(*replay_file_, &error);
    if (!replay_) return fail(2, error);
  }
  return std::nullopt;
}

// The window first: without a display nothing else is worth starting.
std::optional<int> AppRun::open_video() {
  verbose_ = cl_.has("--verbose");
  // What the first frame needs and the display does not is made ready while SDL reaches it: the
  // player's interpolation tables read in, the stock fretboard picture decoded (the stored skin
  // is known only once the key is there; another one is decoded then). Both are started before
  // the key's derivation, which holds the address space while it takes its memory.
  tables_.thread = std::thread([] { audio::prepare_tables(); });
  render::preload_image(neck_background_image(0));
  bool video = false;
  if (!headless_) {
    std::string error;
    {
      os::QuietStderr quiet(!verbose_);
      video = shell::start_video(&error);
    }
    if (!video) return fail(1, "cannot open a window: " + error + "; use --headless for replays");
  }
  video_stop_.on = video;
  return std::nullopt;
}

std::optional<int> AppRun::start_loading() {
  user_data_.emplace(
      cl_.value("--user-data-dir").value_or(storage::default_user_data_dir().string()));
  if (std::string error; !claim_user_data_folder(*user_data_, folder_lock_, &error))
    return fail(1, error);
  if (cl_.has("--trace")) shell::set_trace_output(stdout);
  // The key takes longer than anything else before the first frame: it is derived meanwhile.
  global_options_ = GlobalOptions{user_data_->path(), {}};
  document_keys_ = prewarm_document_keys(global_options_);
  // Their octave-down copies wait for the first frame: until then the start needs every core.
  audio::hold_background_levels(true);
  // Every string sample either guitar type plays; those the first screen does not take are
  // dropped once they are all there. A window's first frame needs none of them: they are decoded
  // from then on, and meanwhile leave the cores to that frame. A replay has them before its first
  // frame, as its output always had: they are decoded while the key is derived.
  std::vector<std::string> string_samples;
  for (const char* set : TONE_SETS)
    for (int n = 1; n <= 6; ++n) string_samples.push_back(TonePath::sample(set, n));
  string_samples_ = std::make_unique<PackagedSampleLoad>(std::move(string_samples));
  if (headless_) string_samples_->start();
  tables_.join();
  return std::nullopt;
}

std::optional<int> AppRun::open_sound() {
  mixer_.emplace();
  setup_audio_buses(*mixer_);
  mixer_->set_trace([](const std::string& line) { shell::trace(line); });
  if (headless_) {
    offline_.emplace(*mixer_);
    if (auto out = cl_.value("--record-output")) {
      if (std::string error; !offline_->record_output_to(*out, &error)) return fail(1, error);
    }
    return std::nullopt;
  }
  device_.emplace();
  std::string error;
  bool opened;
  {
    os::QuietStderr quiet(!verbose_);
    opened = device_->open(*mixer_, &error);
  }
  if (opened && !device_->keeps_real_time()) {
    // It plays nowhere anyway; the silent clock keeps the time that takes and loops rely on.
    error = "SDL's " + device_->driver_name() + " audio driver plays nowhere";
    {
      os::QuietStderr quiet(!verbose_);
      device_->close();
    }
    opened = false;
  }
  if (!opened) {
    device_.reset();
    no_device_.emplace();
    no_device_->open(*mixer_);
    sound_off_ = error;
    shell::trace("audio device none (" + error + "), silent clock");
  } else {
    // What the card gave decides the delay a player hears; worth seeing in a trace.
    shell::trace("audio device " + std::to_string(device_->obtained_rate()) + " Hz, " +
                 std::to_string(device_->obtained_buffer_frames()) + " frames");
    audio::set_output_delay_source([this] { return device_->output_delay(); });
  }
  return std::nullopt;
}

void AppRun::build_tree() {
  tree_ = std::make_unique<scene::SceneTree>();
  scene::SceneTree& tree = *tree_;
  shell::set_trace_clock([&tree] { return tree.time(); });
  tree.on_screen_changed = [](const std::string& path) { shell::trace("screen " + path); };
  auto on_quit = [&tree] { tree.quit(); };
  const bool touch_screen = cl_.has("--touch-screen");
  os::install_services(headless_ ? os::make_headless_services(on_quit, touch_screen)
                                 : os::make_desktop_services(on_quit, touch_screen));
  if (headless_)
    context().live_midi.open = [] { return midi::no_midi_out("no MIDI port in a headless run"); };

  document_keys_->wait();

  // The first start: both documents loaded (or made), missing fields added, the tap taken.
  Global& g = create_global(global_options_);
  render::preload_image(neck_background_image());
  g.mixer = &*mixer_;
  g.scene_tree = &tree;
  g.enter_tree();
  apply_stored_volume(g);
}

void AppRun::register_screens() {
  for (RegisterScreens register_group : SCREENS) register_group(*tree_);
  install_shell_objects(*tree_);
}

int AppRun::run(std::unique_ptr<AppRun> app) {
  scene::SceneTree& tree = *app->tree_;
  // A replay of a screen deep in the app can open on it.
  const std::string start = app->cl_.value("--start-screen").value_or(first_screen(tree));
  const bool started = tree.change_scene(start);
  tree.flush();
  if (app->headless_) app->string_samples_->finish(true);
  forget_unused_packaged_samples();
  if (!app->sound_off_.empty()) popup().show_popup("Sound is off (" + app->sound_off_ + ")");

  if (!started) {
    app->result_.status = 2;
    app->result_.error = "--start-screen: no screen " + start;
  } else if (app->headless_) {
    app->run_headless(app->after_frame());
  } else {
#ifdef __EMSCRIPTEN__
    return hand_to_page(std::move(app));
#else
    app->result_ = shell::run_window(tree, app->window_options(app->after_frame()));
#endif
  }
  return app->end();
}

std::function<void()> AppRun::after_frame() {
  return [&mixer = *mixer_, &samples = *string_samples_, levels_held = true]() mutable {
    if (levels_held) audio::hold_background_levels(levels_held = false);
    samples.start();
    samples.finish(false);
    mixer.process_main_thread();
    show_queued_document_notice();  // a file set aside at start, said once the screen is up
  };
}

void AppRun::run_headless(std::function<void()> after_frame) {
  shell::HeadlessHooks hooks;
  hooks.after_frame = std::move(after_frame);
  hooks.render_audio = [this](int frames) { offline_->render(frames); };
  // Without a replay the app starts, runs its first start, and ends a second later.
  result_ = shell::run_headless(*tree_, replay_ ? std::move(*replay_) : shell::Replay{},
                                os::font_file(), hooks);
  if (!offline_->finish(&finish_error_) && result_.status == 0) result_.status = 1;
}

shell::WindowOptions AppRun::window_options(std::function<void()> after_frame) {
  shell::WindowOptions options;
  options.font_file = os::font_file();
  options.icon_file = os::icon_file();
  options.screenshot_dir = user_data_->path();
  options.replay = std::move(replay_);
  options.after_frame = std::move(after_frame);
  options.awaits_reports = [&mixer = *mixer_] { return mixer.awaits_reports(); };
  options.on_screenshot = [](const std::filesystem::path& path, const std::string& error) {
    popup().show_popup(error.empty() ? "Screenshot saved to " + path.string()
                                     : "The screenshot was not saved: " + error);
  };
  return options;
}

#ifdef __EMSCRIPTEN__
// The page's frames come from the browser once run_app's stack is given up: the run is the
// page's until the page ends it, and with it the program.
int AppRun::hand_to_page(std::unique_ptr<AppRun> app) {
  AppRun* run = app.release();
  auto ended = [run](shell::RunResult result) {
    std::unique_ptr<AppRun> over(run);
    over->result_ = std::move(result);
    return over->end();
  };
  shell::RunResult failed =
      shell::run_page(*run->tree_, run->window_options(run->after_frame()), ended);
  app.reset(run);
  app->result_ = std::move(failed);
  return app->end();
}
#endif

// Screens and their players go first, then the shared state, then the engine they play on.
// What they trace on the way out happens when the run ended.
void AppRun::shut_down() {
  const double ended = tree_->time();
  shell::set_trace_clock([ended] { return ended; });
  tree_.reset();
  destroy_global();
  shell::set_trace_clock(nullptr);
  os::install_services(nullptr);
  audio::set_output_delay_source(nullptr);
  {
    os::QuietStderr quiet(!verbose_);
    if (device_) device_->close();
  }
  if (no_device_) no_device_->close();
  no_device_.reset();
  device_.reset();
  offline_.reset();
  mixer_.reset();
}

int AppRun::end() {
  shut_down();
  return finish();
}

int AppRun::finish() {
  if (verbose_)
    std::fprintf(stderr, "tavrin: %llu frames run, %llu frames drawn\n",
                 static_cast<unsigned long long>(result_.frames),
                 static_cast<unsigned long long>(result_.frames_drawn));
  shell::set_trace_output(nullptr);
  if (result_.status != 0 && !result_.error.empty())
    return fail(result_.status,
                replay_file_ ? *replay_file_ + ": " + result_.error : result_.error);
  if (!finish_error_.empty()) return fail(1, finish_error_);
  return result_.status;
}

}  // namespace

int run_app(const shell::CommandLine& cl) {
  auto app = std::make_unique<AppRun>(cl);
  if (auto stopped = app->read_options()) return *stopped;
  if (auto stopped = app->open_video()) return *stopped;
  if (auto stopped = app->start_loading()) return *stopped;
  if (auto stopped = app->open_sound()) return *stopped;
  app->build_tree();
  app->register_screens();
  return AppRun::run(std::move(app));
}

}  // namespace tavrin::app
