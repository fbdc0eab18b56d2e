#pragma once

// The chord pad's board: the container `chords` with up to eight chord blocks stacked from the
// bottom, the document's first at the top so that their numbers read down; the tone players'
// container that sounded last; the two blocks picked for a swap, which trade places in the
// document too; the edit modes the blocks show (delete buttons, arrange); and the strings' sound,
// steel or nylon, as stored.

#include <memory>
#include <vector>

#include "platform/ui/control.h"

namespace tavrin::app {

class ChordBlock;

// What the board needs of the screen it sits on.
struct ChordBoardHost {
  ui::Control* screen = nullptr;  // gets `chords`
};

class ChordBoard {
 public:
  explicit ChordBoard(ChordBoardHost host);
  ~ChordBoard();
  ChordBoard(const ChordBoard&) = delete;
  ChordBoard& operator=(const ChordBoard&) = delete;

  // ---- state ----
  ui::Control* active_chord_block = nullptr;  // the tone players' container that sounded last
  bool arrange_mode = false;
  bool delete_mode = false;
  std::vector<ChordBlock*> selected_block;

  // Builds the blocks again from the document; the old ones are freed after this frame, since a
  // delete button among them may be the caller.
  void prepare_current_chord_block();
  // Every frame: frees the blocks the last rebuild took out.
  void process_frame() { removed_blocks_.clear(); }

  // The block that rang before `block` dies away under the hand moving to the new chord.
  void stop_all_active_sound(ui::Control* block);
  void stop_all_sound();
  // Every string to steel (clean) or nylon; the choice is stored and holds for every block built
  // later. False when it could not be stored (the strings change all the same).
  bool change_string_sound(bool clean);
  // The stored choice.
  static bool strings_clean();

  // Arrange mode: two blocks picked one after the other trade places, on the screen and in the
  // pad's document (saved at once); the blocks are numbered again from the top.
  void tukar_posisi_block(ChordBlock* block);
  // The place of the block numbered `number` (from 0) of `count`, its centre in the container.
  static Vec2 place_of(int number, int count);
  void drop_selection();
  void every_block_arrange_on();
  void every_block_arrange_off();
  // Delete mode: every block shows its delete button.
  void set_delete_mode(bool on);

  std::vector<ChordBlock*> blocks() const;
  ChordBlock* block(int number) const;  // by its number from 0, in the document's order
  const ui::Control* container() const { return chords_; }

 private:
  ChordBoardHost host_;
  ui::Control* chords_ = nullptr;
  std::vector<std::unique_ptr<scene::Node>> removed_blocks_;
};

}  // namespace tavrin::app
