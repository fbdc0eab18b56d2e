#pragma once

// One string of a chord block: a touch area that sounds its string's sample at the chord's pitch
// and shows the note it plays. A touch landing on it strikes it; a finger sliding into it (the
// pad's strum, see strum_tracker.h) strikes it at the moment the finger crossed its edge.

#include <string>

#include "platform/ui/control.h"

namespace tavrin::scene {
class AnimationPlayer;
}
namespace tavrin::ui {
class Label;
class TouchButton;
}  // namespace tavrin::ui

namespace tavrin::app {

class DrawnString;
class Senar;

class TonePlayer : public ui::Control {
 public:
  // The pad's two sounds: a steel-string acoustic and a classical guitar.
  static constexpr const char* STEEL = "steel";
  static constexpr const char* NYLON = "nylon";

  TonePlayer(int nomor_senar, render::Rect rect);
  std::string_view type_name() const override { return "TonePlayer"; }

  int nomor_senar;
  bool active = true;
  double pitch = 1.0;
  std::string note_name = "C";
  std::string string_type = STEEL;

  // "sound/steel/1.wav" ... "sound/nylon/6.wav".
  static std::string tone_path(std::string_view string_type, int nomor_senar);

  void setup_tone();
  void muting_tone();
  // Steel when `clean`, else nylon.
  void change_string_sound(bool clean);
  // The sample of its set and string at its pitch: loaded when it starts and at every change of
  // sound, so a touch only starts playback.
  void prepare();
  // Sounds the string (only while the pad plays, and only a string of the chord), its first frame
  // `start_offset_frames` into the mixer's next block.
  void play_sound(int start_offset_frames = 0);
  void stop_sound();
  // As stop_sound, but the string dies away under the hand that leaves the chord.
  void damp_sound();
  bool is_sounding() const;
  bool glow_showing() const;

  Senar* senar() const { return senar_; }
  ui::TouchButton* touch_button() const { return button_; }

 protected:
  void _ready() override;

 private:
  void hide_glow();
  Senar* senar_ = nullptr;
  DrawnString* string_ = nullptr;
  ui::Label* label_ = nullptr;
  ui::Control* cover_root_ = nullptr;
  ui::Control* cover_glow_ = nullptr;
  ui::TouchButton* button_ = nullptr;
  scene::AnimationPlayer* anim_ = nullptr;
};

}  // namespace tavrin::app
