#pragma once

// The frame step both shells drive: the desktop window between its waits for input, the page on
// the browser's animation frames. Drags wait for the frame (one finger's drags between two frames
// coalesced), while a finger landing or lifting is delivered at once; a still app (no touch
// waiting, no report expected, no timer due) runs no frame, and when it wakes its clock moves
// over the stretch it slept; a frame runs the tree and the audio engine's main-thread work, and
// is drawn only when something visible changed or the shell wants the picture. Main thread only;
// the tree, the options and the shell outlive the step.

#include <optional>

#include "platform/input/input_event.h"
#include "platform/input/touch_coalescer.h"
#include "platform/render/canvas.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/run_result.h"

namespace tavrin::shell {

struct WindowOptions;

class FrameStep {
 public:
  // What a shell adds to the frame: its own input for it, its drawing, its own reasons to run
  // frames or to stop.
  class Shell {
   public:
    // Before the tree's frame at `now` (the shell's clock): the shell's own input for it (a
    // replay's events, the tilt). False stops the run.
    virtual bool before_frame(double now) = 0;
    // Work of the shell's own that keeps frames running (a replay, a screenshot asked for).
    virtual bool busy() const { return false; }
    // The frame is drawn although nothing visible changed (a screenshot is due).
    virtual bool wants_picture() const { return false; }
    // The tree drawn: whole, or only `area` (frame units) of the frame kept from the last one.
    virtual void draw(scene::SceneTree& tree, std::optional<render::Rect> area) = 0;
    // After the frame's draw, or where there was none, before the present. False stops the run.
    virtual bool after_draw() { return true; }
    // What was drawn goes to the screen.
    virtual void present() = 0;
    // The run is over although the app goes on (a replay played to its end).
    virtual bool finished() const { return false; }

   protected:
    ~Shell() = default;
  };

  FrameStep(scene::SceneTree& tree, const WindowOptions& options, Shell& shell);

  // The tree's clock stands at `now` (seconds on the shell's clock).
  void start(double now);
  // Input as the shell translated it, in the order the user gave it: touches coalesced until
  // the frame (a landing or lifting at once), anything else delivered after the touches before it.
  void deliver(const input::InputEvent& ev);
  // Frames must run, whatever the tree's timers: touches wait, a report is expected, the shell
  // has work.
  bool busy() const;
  // While the app is still: when it next needs a frame, on the shell's clock (infinity: only
  // input wakes it). None while frames must run.
  std::optional<double> still_until();
  // A still app woken at `now` (input came, or its timer came due): its clock moves over the
  // stretch it slept.
  void wake(double now);
  // One frame at `now`. False once the run is over: the app quit or the shell stopped it.
  bool frame(double now);

  const RunResult& result() const { return result_; }
  RunResult& result() { return result_; }

 private:
  void deliver_touches();

  scene::SceneTree& tree_;
  const WindowOptions& options_;
  Shell& shell_;
  input::TouchCoalescer coalescer_;
  double last_ = 0;  // where the tree's clock stands
  RunResult result_;
};

}  // namespace tavrin::shell
