#pragma once

// The whole app in the test's process, every screen registered, driven by replay lines as the
// headless driver drives it: documents in a temporary user-data directory (first-start notes
// answered), the real mixer rendered frame by frame, the --trace stream kept for its notices.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/mixer.h"
#include "platform/scene/scene_tree.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {

class AppUnderTest {
 public:
  AppUnderTest();
  ~AppUnderTest();
  AppUnderTest(const AppUnderTest&) = delete;
  AppUnderTest& operator=(const AppUnderTest&) = delete;

  // Opens `screen` and plays `replay` on it to its end; false with the replay's error.
  bool open(const std::string& screen, std::string* error);
  bool play(std::string_view replay, std::string* error);

  // The trace lines written since the last call.
  std::string take_trace();
  // What a user sees of a control: "absent", or "pressed" / "released" for a toggle, "shown".
  std::string control_state(const std::string& path) const;
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  TempDir dir;

 private:
  std::unique_ptr<audio::Mixer> mixer_;
  std::unique_ptr<scene::SceneTree> tree_;
  std::FILE* trace_ = nullptr;
  long trace_read_ = 0;
};

}  // namespace tavrin::test
