#pragma once

// A small app for the screens a test opens: documents in a temporary user-data directory, the
// real mixer with the app's buses and the scene tree, driven frame by frame on the test's thread.
// Each fixture registers its screens and stand-ins between the steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/os/system_services.h"
#include "platform/scene/scene_tree.h"
#include "scenes/app/bridge.h"
#include "scenes/global/app_context.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

class AppTreeTest : public ::testing::Test {
 public:
  static app::Global& g() { return app::global(); }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      tree->frame(scene::SceneTree::TICK);
      mixer->process_main_thread();
    }
  }
  // Renders `seconds` of the mixer's output; the left channel.
  std::vector<float> listen(double seconds) {
    const int total = int(seconds * audio::SAMPLE_RATE);
    std::vector<float> left;
    left.reserve(size_t(total));
    std::vector<float> block(2 * audio::MAX_BLOCK_FRAMES);
    for (int done = 0; done < total; done += audio::MAX_BLOCK_FRAMES) {
      const int n = std::min(audio::MAX_BLOCK_FRAMES, total - done);
      mixer->render(block.data(), n);
      for (int i = 0; i < n; ++i) left.push_back(block[size_t(2 * i)]);
      mixer->process_main_thread();
    }
    return left;
  }

  TempDir dir;
  std::unique_ptr<audio::Mixer> mixer;
  std::unique_ptr<scene::SceneTree> tree;

 protected:
  // The documents of `dir` and the mixer; `wire` sees the mixer before the app takes it.
  void start_app(const char* device, const std::function<void(audio::Mixer&)>& wire = {}) {
    app::create_global({dir.path(), device});
    mixer = std::make_unique<audio::Mixer>();
    app::setup_audio_buses(*mixer);
    if (wire) wire(*mixer);
    g().mixer = mixer.get();
    g().enter_tree();
  }
  // Headless services and an empty tree.
  void start_tree() {
    os::install_services(os::make_headless_services([] {}));
    tree = std::make_unique<scene::SceneTree>();
  }
  void stop_app() {
    tree.reset();
    g().mixer = nullptr;
    mixer.reset();
    app::reset_context();
  }
};

}  // namespace tavrin::test
