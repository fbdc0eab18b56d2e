#include <cstdio>
#include <filesystem>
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
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/app/commands.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/grip.h"
#include "scenes/settings/guide_setting.h"
#include "scenes/guitar/guitar.h"
#include "scenes/settings/help.h"
#include "scenes/settings/percussion_setting.h"
#include "scenes/dialogs/popup.h"
#include "scenes/presets/prepare_preset.h"
#include "scenes/recorder/record_playlist.h"
#include "scenes/guitar/senar.h"
#include "scenes/settings/setting.h"
#include "scenes/app/start_screen.h"
#include "scenes/app/user_data_claim.h"
#include "scenes/guitar/volume_control.h"

namespace tavrin::app {

namespace {

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "tavrin: %s\n", message.c_str());
  return status;
}

// The screen the app opens: the guitar screen once it exists.
const char* first_screen(const scene::SceneTree& tree) {
  return tree.has_screen("scenes/guitar") ? "scenes/guitar" : START_SCREEN_PATH;
}

}  // namespace

int run_app(const shell::CommandLine& cl) {
  const bool headless = cl.has("--headless");
  const auto replay_file = cl.value("--replay");
  if (cl.has("--record-output") && !headless)
    return fail(2, "--record-output needs --headless (the window plays to the sound card)");
  std::optional<shell::Replay> replay;
  if (replay_file) {
    std::string error;
    replay = shell::load_replay(*replay_file, &error);
    if (!replay) return fail(2, error);
  }

  // The window first: without a display nothing else is worth starting.
  const bool verbose = cl.has("--verbose");
  bool video = false;
  if (!headless) {
    std::string error;
    {
      os::QuietStderr quiet(!verbose);
      video = shell::start_video(&error);
    }
    if (!video) return fail(1, "cannot open a window: " + error + "; use --headless for replays");
  }
  struct VideoStop {
    bool on;
    ~VideoStop() {
      if (on) shell::stop_video();
    }
  } video_stop{video};

  storage::UserDataDir user_data(
      cl.value("--user-data-dir").value_or(storage::default_user_data_dir().string()));
  storage::FolderLock folder_lock;
  if (std::string error; !claim_user_data_folder(user_data, folder_lock, &error))
    return fail(1, error);
  if (cl.has("--trace")) shell::set_trace_output(stdout);
  // Workers are started before the key's derivation, which holds the address space while it
  // takes its memory: the player's interpolation tables, and the stock fretboard picture (the
  // stored skin is known only once the key is there; another one is decoded then).
  std::thread tables([] { audio::prepare_tables(); });
  render::preload_image(neck_background_image(0));
  // The key takes longer than anything else before the first frame: it is derived meanwhile.
  GlobalOptions global_options{user_data.path(), {}};
  std::unique_ptr<storage::KeyPrewarm> document_keys = prewarm_document_keys(global_options);
  // Their octave-down copies wait for the first frame: until then the start needs every core.
  audio::hold_background_levels(true);
  // Every string sample either guitar type plays, decoded while those two are made; those the
  // first screen does not take are dropped once it is built.
  std::vector<std::string> string_samples;
  for (const char* set : TONE_SETS)
    for (int n = 1; n <= 6; ++n) string_samples.push_back(TonePath::sample(set, n));
  preload_packaged_samples(string_samples);
  tables.join();

  shell::RunResult result;
  std::string finish_error;
  {
    audio::Mixer mixer;
    setup_audio_buses(mixer);
    mixer.set_trace([](const std::string& line) { shell::trace(line); });

    // Headless: rendered on this thread, frame by frame. Desktop: the sound card, or a silent
    // clock where there is none.
    std::optional<audio::OfflineRenderer> offline;
    std::optional<audio::SdlAudioDevice> device;
    std::optional<audio::NullAudioDevice> no_device;
    std::string sound_off;  // why the window plays no sound
    if (headless) {
      offline.emplace(mixer);
      if (auto out = cl.value("--record-output")) {
        if (std::string error; !offline->record_output_to(*out, &error)) return fail(1, error);
      }
    } else {
      device.emplace();
      std::string error;
      bool opened;
      {
        os::QuietStderr quiet(!verbose);
        opened = device->open(mixer, &error);
      }
      if (!opened) {
        device.reset();
        no_device.emplace();
        no_device->open(mixer);
        sound_off = error;
        shell::trace("audio device none (" + error + "), silent clock");
      } else {
        // What the card gave decides the delay a player hears; worth seeing in a trace.
        shell::trace("audio device " + std::to_string(device->obtained_rate()) + " Hz, " +
                     std::to_string(device->obtained_buffer_frames()) + " frames");
      }
    }

    auto tree_owner = std::make_unique<scene::SceneTree>();
    scene::SceneTree& tree = *tree_owner;
    shell::set_trace_clock([&tree] { return tree.time(); });
    tree.on_screen_changed = [](const std::string& path) { shell::trace("screen " + path); };
    auto on_quit = [&tree] { tree.quit(); };
    os::install_services(headless ? os::make_headless_services(on_quit)
                                  : os::make_desktop_services(on_quit));

    document_keys->wait();

    // The first start: both documents loaded (or made), missing fields added, the tap taken.
    Global& g = create_global(global_options);
    render::preload_image(neck_background_image());
    g.mixer = &mixer;
    g.scene_tree = &tree;
    g.enter_tree();
    apply_stored_volume(g);

    register_shell_screens(tree);
    register_guitar_screens(tree);
    register_chord_pad_screen(tree);
    register_record_playlist_screen(tree);
    register_setting_screen(tree);
    register_guide_setting_screen(tree);
    register_percussion_setting_screen(tree);
    register_help_screen(tree);
    register_preset_screens(tree);
    register_chord_screens(tree);
    install_shell_objects(tree);
    tree.register_screen(START_SCREEN_PATH, make_start_screen);
    // A replay of a screen deep in the app can open on it.
    const std::string start = cl.value("--start-screen").value_or(first_screen(tree));
    const bool started = tree.change_scene(start);
    tree.flush();
    forget_unused_packaged_samples();
    if (!sound_off.empty()) popup().show_popup("Sound is off (" + sound_off + ")");

    auto after_frame = [&mixer, levels_held = true]() mutable {
      if (levels_held) audio::hold_background_levels(levels_held = false);
      mixer.process_main_thread();
      show_queued_document_notice();  // a file set aside at start, said once the screen is up
    };
    if (!started) {
      result.status = 2;
      result.error = "--start-screen: no screen " + start;
    } else if (headless) {
      shell::HeadlessHooks hooks;
      hooks.after_frame = after_frame;
      hooks.render_audio = [&offline](int frames) { offline->render(frames); };
      // Without a replay the app starts, runs its first start, and ends a second later.
      result = shell::run_headless(tree, replay ? std::move(*replay) : shell::Replay{},
                                   os::font_file(), hooks);
      if (!offline->finish(&finish_error) && result.status == 0) result.status = 1;
    } else {
      shell::WindowOptions options;
      options.font_file = os::font_file();
      options.icon_file = os::icon_file();
      options.screenshot_dir = user_data.path();
      options.replay = std::move(replay);
      options.after_frame = after_frame;
      options.awaits_reports = [&mixer] { return mixer.awaits_reports(); };
      options.on_screenshot = [](const std::filesystem::path& path, const std::string& error) {
        popup().show_popup(error.empty() ? "Screenshot saved to " + path.string()
                                         : "The screenshot was not saved: " + error);
      };
      result = shell::run_window(tree, options);
    }

    // Screens and their players go first, then the shared state, then the engine they play on.
    // What they trace on the way out happens when the run ended.
    const double ended = tree.time();
    shell::set_trace_clock([ended] { return ended; });
    tree_owner.reset();
    destroy_global();
    shell::set_trace_clock(nullptr);
    os::install_services(nullptr);
    {
      os::QuietStderr quiet(!verbose);
      if (device) device->close();
    }
    if (no_device) no_device->close();
  }
  if (verbose)
    std::fprintf(stderr, "tavrin: %llu frames run, %llu frames drawn\n",
                 static_cast<unsigned long long>(result.frames),
                 static_cast<unsigned long long>(result.frames_drawn));
  shell::set_trace_output(nullptr);
  if (result.status != 0 && !result.error.empty())
    return fail(result.status, replay_file ? *replay_file + ": " + result.error : result.error);
  if (!finish_error.empty()) return fail(1, finish_error);
  return result.status;
}

}  // namespace tavrin::app
