#pragma once

// The chord pad's board: the container `chords` with up to eight chord blocks stacked from the
// bottom in the document's order, the tone players' container that sounded last, the two blocks
// picked for a swap, and the edit modes the blocks show (delete buttons, arrange).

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
  void change_string_sound(bool clean);

  // Arrange mode: two blocks picked one after the other trade places.
  void tukar_posisi_block(ChordBlock* block);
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
