/*
 * Turns a fixed table of topics into a two-column grid of buttons and shows the pressed topic's
 * text in one shared dialog. The constructor walks help_topics() and gives every button a handler
 * that leads to Help::show_dialog, which passes the title and text on to the HelpDialog. The
 * is_gui_unlocked flag, which Help inherits, decides whether such a press gets through. The dialog
 * is made in the constructor because _ready already opens it.
 */
#include "scenes/settings/help.h"

#include "platform/render/frame.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/settings/setting_widgets.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// The grid starts 16 below the intro label, which ends at 124 + 56 = 180.
constexpr double GRID_TOP = 196;
// Two columns with a gap of 16 reach from 24 to 696. The step leaves 10 between rows, so the
// twenty topics fill ten rows and the last one ends at 196 + 9 * 106 + 96 = 1246; a further pair
// would start at 1256.
constexpr double TOPIC_W = 328, TOPIC_H = 96, TOPIC_STEP = 106;

}  // namespace

const std::vector<HelpTopic>& help_topics() {
  // Built on the first call and kept for the rest of the run. The button handlers hold references
  // into this vector, so it has to stay constant and must not become a temporary built per call.
  static const std::vector<HelpTopic> topics{
      {"op_1", "Fast Effect Switch",
       "Tap to switch to the next effect preset, taken from the two presets you used last. "
       "Choosing another preset makes it one of the two.",
       false},
      {"chord_mode", "Stop All Sound", "Tap this button to stop all sounds.", false},
      {"fretless_mode", "Fretless Mode", "Hold while playing to enable Fretless Mode on the fly",
       false},
      {"muted_mode", "Palm Muting Mode",
       "Hold this button while playing to switch palm muting on at once, for a palm-muted "
       "guitar sound.",
       false},
      {"auto_stum", "Auto Strumming",
       "Hold this button while playing to strum the held notes automatically. The speed is the "
       "auto strum speed set in the Guide settings.",
       true},
      {"looper", "Loop Player", "Play your saved loop", false},
      {"btn_change_camera_posy", "Fret Number Visibility",
       "Hold and drag right or left to change fret visibility.", false},
      {"btn_neck_setup", "Settings", "App setting, Fretboard setting, Recording, etc..", false},
      {"btn_preset", "Effect Presets", "Show available effect presets", false},
      {"btn_record", "Recording", "Record your music and you can save it as loop or wav file.",
       false},
      {"btn_volume", "Volume",
       "Hold and drag up to raise the volume, down to lower it: the loop's volume while the loop "
       "plays, else the guitar's.",
       false},
      {"btn_current_preset", "Effect Pedal",
       "Tap to switch the guitar's effects off and on again. Presets are created, edited and "
       "deleted on the preset list screen.",
       false},
      {"btn_prepare_preset", "Presets Prepare", "Create, edit, delete guitar effect presets.",
       false},
      {"btn_guide", "Guide Settings", "Scale Guide, Auto Strumming speed setting.", false},
      {"btn_playlist", "Recorded Playlist", "Play, Share, Delete your recorded sound.", false},
      // How the neck itself is played.
      {"bend", "Bending",
       "Hold a note and push the finger sideways, across the strings: the farther it goes, the "
       "higher the note bends. With the whammy bar on, tilting the phone bends it too.",
       false},
      {"slide", "Sliding",
       "Hold a note and slide the finger along the string: the note jumps to each fret it "
       "reaches. Hold Fretless, or play a harmonic, and it glides smoothly instead.",
       false},
      {"harmonic", "Harmonics",
       "Touch the thin strip just above a fret wire instead of the cell itself for a "
       "harmonic, the clear bell-like tone.",
       false},
      {"desktop_keys", "Computer Keys",
       "Esc or Backspace: back. 1 to 6: open strings. Hold M, F or A: Mute, Fretless, Auto. "
       "Hold Up or Down: tilt, Home: level. F12: screenshot. Wheel: scroll lists, turn knobs.",
       false},
      // The fret positions as one mouse and a keyboard reach them.
      {"fretpos_shortcut", "Fret Positions",
       "Hold the scroll button and drag sideways to scroll the neck; A to D show and glide to "
       "their stored places. With a mouse, a click on the scroll button keeps them up until the "
       "next click or a letter. On a keyboard, hold S to scroll and press A, B, C or D.",
       false},
  };
  return topics;
}

Help::Help() : ui::Control("help", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  add_screen_header(this, "Help", [this] { _on_exit_pressed(); });
  auto* intro =
      add<ui::Label>("intro", "Tap a control to learn what it does.", Rect{40, 124, 640, 56});
  intro->font_size = th::SMALL_FONT_SIZE;
  intro->color = th::MUTED;
  intro->align = render::Align::Center;

  auto* topics = add<ui::Control>("topics", render::FRAME);
  const auto& all = help_topics();
  for (size_t i = 0; i < all.size(); ++i) {
    const HelpTopic& t = all[i];
    // An even index goes to the left column and an odd one to the right: topic 5 lands in column 1
    // of row 2, at x = 24 + 344 = 368 and y = 196 + 212 = 408.
    const Rect r{24 + double(i % 2) * (TOPIC_W + 16), GRID_TOP + double(i / 2) * TOPIC_STEP,
                 TOPIC_W, TOPIC_H};
    auto* b = topics->add<ui::Button>(t.button, t.title, r);
    b->font_size = 26;
    // The reference refers to the entry in the static table, not to a loop local, so it is still
    // valid when the button is pressed long after the constructor has returned.
    auto open = [this, &t] { show_dialog(t.title, t.text); };
    // A topic of a held control opens as the finger lands, the auto strum's as it lifts.
    b->press_on_down = !t.on_release;
    b->on_pressed = open;
  }

  dialog_ = add<HelpDialog>();
  dialog_->set_name("dialog");
}

// The welcome note keeps the topics locked until it is closed.
void Help::_ready() {
  // Goes straight to the dialog instead of through Help::show_dialog, so the lock check does not
  // apply to the welcome note.
  dialog_->show_dialog(WELCOME_TITLE, WELCOME_TEXT);
}

void Help::show_dialog(std::string_view title, std::string_view teks) {
  // A press that comes while the screen is locked is dropped, not kept for later.
  if (!is_gui_unlocked) return;
  dialog_->show_dialog(title, teks);
}

// The header's button and the back request both end here and so share the one leaving_ flag.
void Help::_on_exit_pressed() {
  leave_to_guitar(*this, leaving_);
}

void Help::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) _on_exit_pressed();
}

void Help::draw(render::Canvas& canvas) {
  draw_stage(canvas, *this);
}

void register_help_screen(scene::SceneTree& tree) {
  tree.register_screen(Help::PATH, [] { return std::make_unique<Help>(); });
}

}  // namespace tavrin::app
