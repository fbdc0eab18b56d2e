#pragma once

// The app around the screens a benchmark drives: a fresh user-data directory, the real mixer with
// the app's buses and the scene tree with the shell's objects, all on the calling thread. Each
// benchmark fills the directory and registers its screens between the steps.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/os/system_services.h"
#include "platform/scene/scene_tree.h"
#include "scenes/app/bridge.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"

namespace tavrin::bench {

struct BenchApp {
  std::filesystem::path dir;
  std::unique_ptr<audio::Mixer> mixer;
  std::unique_ptr<scene::SceneTree> tree;

  // The assets are those of the build; the directory is named after the benchmark and the run.
  explicit BenchApp(const std::string& name, const std::filesystem::path& assets) {
    setenv("TAVRIN_ASSET_DIR", assets.c_str(), 1);
    dir = std::filesystem::temp_directory_path() /
          ("tavrin_bench_" + name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;
  ~BenchApp() {
    tree.reset();
    if (mixer) app::global().mixer = nullptr;
    mixer.reset();
    app::destroy_global();
    std::filesystem::remove_all(dir);
  }

  // The documents read from the directory as it is now, and the mixer joined to them.
  void start_global() {
    app::create_global({dir, "bench-device"});
    mixer = std::make_unique<audio::Mixer>();
    app::setup_audio_buses(*mixer);
    app::global().mixer = mixer.get();
    app::global().enter_tree();
  }
  // Headless services and the tree with the shell's objects, no screens yet.
  void start_tree() {
    os::install_services(os::make_headless_services([] {}));
    tree = std::make_unique<scene::SceneTree>();
  }
  void install_shell() { app::install_shell_objects(*tree); }

  void frame() {
    tree->frame(scene::SceneTree::TICK);
    mixer->process_main_thread();
  }
};

}  // namespace tavrin::bench
