#pragma once

// The chord pad, the acoustic guitar's screen: up to eight chord blocks stacked from the bottom
// (the board), each strummed or touched string by string (the strummer), with the button bar and
// its edit and sound menus, its own recorder with the record button, and the first-visit guide.
// It is the playing screen (global's guitar_node) while it is up.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/global/playing_screen.h"

namespace tavrin::scene {
class SceneTree;
}

namespace tavrin::app {

class ChordBlock;
class ChordBoard;
class PadGuide;
class PadMenus;
class PadStrummer;
class Recorder;

class ChordsGuitar : public ui::Control, public PlayingScreen {
 public:
  static constexpr const char* PATH = CHORD_PAD_SCREEN;

  ChordsGuitar();
  ~ChordsGuitar() override;
  std::string_view type_name() const override { return "ChordsGuitar"; }

  // The pad that is up, or nullptr.
  static ChordsGuitar* current();

  // ---- the board's operations, for the blocks and the tone players ----
  void prepare_current_chord_block();
  void stop_all_active_sound(ui::Control* block);
  void stop_all_sound();
  void tukar_posisi_block(ChordBlock* block);

  // The back request: the exit dialog, one at a time.
  void open_exit_dialog();

  // ---- parts ----
  std::vector<ChordBlock*> blocks() const;
  ChordBlock* block(int number) const;  // by its number from 0, in the document's order
  ChordBoard& board() const { return *board_; }
  Recorder& recorder() const { return *recorder_; }

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;
  void _process(double delta) override;

 private:
  void build_layout();
  void build_recorder();
  void open_screen(const char* path);

  // The recorder goes last, after the board and the blocks a rebuild took out.
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<ChordBoard> board_;
  std::unique_ptr<PadGuide> guide_;
  std::unique_ptr<PadMenus> menus_;
  std::unique_ptr<PadStrummer> strummer_;
};

std::unique_ptr<scene::Node> make_chord_pad_screen();
void register_chord_pad_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
