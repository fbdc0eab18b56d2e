/*
 * Plays a replay against the tree in fixed steps with no waiting. Each round feeds the replay's
 * events, runs the tree, then the audio hooks, and draws only if a shot is due, before the player
 * ends the frame and saves. A player failure ends the run with its status and error.
 */
#include "platform/shell/headless_run.h"

#include <memory>

#include "platform/render/offscreen.h"
#include "platform/shell/replay_player.h"

namespace tavrin::shell {

RunResult run_headless(scene::SceneTree& tree, Replay replay,
                       const std::filesystem::path& font_file, const HeadlessHooks& hooks) {
  // Tilt comes from the replay's accel events only.
  tree.set_tilt_keys_enabled(false);
  ReplayPlayer player(std::move(replay), tree);
  std::unique_ptr<render::OffscreenFrame> screen;  // made at the first shot
  // Captures screen by reference because it is still null at this point.
  auto save_shot = [&](const std::filesystem::path& path, std::string* error) {
    return screen->save_png(path, error);
  };
  RunResult result;
  auto failed = [&] {
    result.status = player.error_status();
    result.error = player.error();
    return result;
  };
  for (long frame = 0;; ++frame) {
    // The frame's time from its number, so no rounding piles up over a long run.
    double now = double(frame) * REPLAY_FRAME;
    // Tested before the frame runs, so a quit requested during one frame still lets that frame
    // finish and be counted.
    if (player.finished(now) || tree.quit_requested()) break;
    if (!player.begin_frame(now)) return failed();
    tree.frame(REPLAY_FRAME);
    if (hooks.after_frame) hooks.after_frame();
    if (hooks.render_audio) hooks.render_audio(AUDIO_FRAMES_PER_FRAME);
    ++result.frames;
    // The request is consumed every frame, drawn or not, so each one is counted once.
    if (tree.take_redraw()) ++result.frames_drawn;
    if (player.needs_shot()) {
      if (!screen) screen = std::make_unique<render::OffscreenFrame>(font_file);
      if (!screen->ok()) {
        result.status = 1;
        result.error = "cannot make the offscreen frame";
        return result;
      }
      tree.draw(screen->begin_frame());
      screen->end_frame();
    }
    if (!player.end_frame(save_shot)) return failed();
  }
  return result;
}

}  // namespace tavrin::shell
