#pragma once

// The chord pad's first-visit guide: over the first block a finger sweeps across its strings and
// back, under a card saying how to strum, until its timer hides it.

namespace tavrin::scene {
class Timer;
}
namespace tavrin::ui {
class Control;
}

namespace tavrin::app {

// What the guide needs of the screen it sits on.
struct PadGuideHost {
  ui::Control* screen = nullptr;  // gets `setup_guide`
  // The blocks' container: the guide stands over its first block's place.
  const ui::Control* chords = nullptr;
};

class PadGuide {
 public:
  static constexpr double GUIDE_SECONDS = 4.0;  // the hide timer

  explicit PadGuide(PadGuideHost host);
  PadGuide(const PadGuide&) = delete;
  PadGuide& operator=(const PadGuide&) = delete;

  void show();
  void _on_timer_hide_anim_timeout();

 private:
  void build();

  PadGuideHost host_;
  ui::Control* setup_guide_ = nullptr;
  scene::Timer* timer_hide_anim_ = nullptr;
};

}  // namespace tavrin::app
