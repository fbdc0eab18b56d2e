#pragma once

// The headless driver: no window and no sound card, a simulated clock. Every frame is exactly
// 1/60 s and exactly 735 audio frames (44 100 Hz) are rendered per frame, so a replay gives the
// same output bytes every run.

#include <filesystem>
#include <functional>

#include "platform/scene/scene_tree.h"
#include "platform/shell/replay.h"
#include "platform/shell/run_result.h"

namespace tavrin::shell {

constexpr int AUDIO_FRAMES_PER_FRAME = 735;

struct HeadlessHooks {
  // After each frame's logic: the audio engine's main-thread work.
  std::function<void()> after_frame;
  // Renders exactly `frames` audio frames (the offline renderer).
  std::function<void(int frames)> render_audio;
};

// Runs until a quit (the replay's or the app's) or one second after the last event. Frames are
// drawn offscreen only for shots; frames_drawn counts those a window would have drawn.
RunResult run_headless(scene::SceneTree& tree, Replay replay,
                       const std::filesystem::path& font_file, const HeadlessHooks& hooks);

}  // namespace tavrin::shell
