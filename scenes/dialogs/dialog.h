#pragma once

// The confirmation dialog: asks the user to confirm a deletion, then calls back whoever asked.
// Which call-back is made is told by global().dialog_delete_request, set by the requester first.

#include <string>
#include <string_view>

#include "platform/scene/animation_player.h"
#include "platform/scene/node_handle.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"

namespace tavrin::app {

// A requester that deletes a recording ("rec_file"): the file it has selected, and the deletion.
class RecordingFileRequester {
 public:
  virtual ~RecordingFileRequester() = default;
  virtual void delete_recording_file(const std::string& path) = 0;
  std::string current_file_path;  // the selected take's path, "" when none
};

// A requester that deletes a preset ("effect").
class EffectRequester {
 public:
  virtual ~EffectRequester() = default;
  virtual void erase_effect() = 0;
};

// A requester that deletes a chord ("chord"): a block of the chord pad or one of the user's own
// chords in their list.
class ChordRequester {
 public:
  virtual ~ChordRequester() = default;
  virtual void erase_chord() = 0;
};

// A requester that clears the looper's loop and its layers ("loop").
class LoopRequester {
 public:
  virtual ~LoopRequester() = default;
  virtual void clear_loop() = 0;
};

class ConfirmDialog : public ui::ColorRect {
 public:
  static constexpr double SHOW_LENGTH = 0.25;
  static constexpr double CLOSE_LENGTH = 0.25;
  static constexpr int LAYER = 10;

  enum class State { Asking, Closing, Gone };

  ConfirmDialog();
  std::string_view type_name() const override { return "ConfirmDialog"; }

  // Set by the requester before the dialog enters the screen.
  scene::NodeHandle<scene::Node> node;  // the requester; a node that is also one of the above
  std::string teks;                     // the question

  // Removes the dialog (once "close" has played, or at once after a confirmation).
  void exit_dialog();
  void _on_btn_cancel_pressed();
  void _on_Button_pressed();
  void _on_btn_delete_pressed();

  State state() const { return state_; }
  std::optional<int> canvas_layer() const override { return LAYER; }

 protected:
  void _ready() override;

 private:
  void cancel();

  ui::Panel* dlg_;
  ui::Label* text_;
  ui::Button* btn_cancel_;
  ui::Button* btn_delete_;
  ui::Button* btn_close_;
  scene::AnimationPlayer* anim_;
  State state_ = State::Asking;
};

// The confirmation dialog among the screen's children that is not on its way out, or null.
ConfirmDialog* open_confirm_dialog(const scene::Node& screen);
// The phone's back button closes an open question first: true when it cancelled one.
bool cancel_open_question(const scene::Node& screen);
// Asks over the whole screen whether to delete `name`, for `requester` (a node that is also the
// requester `request` names). Nothing happens while another question is open.
void ask_to_delete(scene::Node& screen, std::string request, scene::Node& requester,
                   std::string_view name);

}  // namespace tavrin::app
