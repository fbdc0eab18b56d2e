/*
 * Keeps the blocks on screen in step with the stored chords: a rebuild takes the old blocks out
 * and makes new ones in the document's order, which also gives their numbers. A swap changes the
 * document first and then rebuilds, so the screen never runs ahead of what was saved. The
 * edit-mode flags outlive a rebuild and are applied to the new blocks, while the selection and the
 * last sounding container are dropped, as they point into the old ones.
 */
#include "scenes/chord_parts/chord_board.h"

#include "platform/render/frame.h"
#include "platform/ui/button.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/chord_parts/pad_geometry.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"

namespace tavrin::app {

using namespace pad_geometry;
using render::Rect;

ChordBoard::ChordBoard(ChordBoardHost host) : host_(std::move(host)) {
  chords_ = host_.screen->add<ui::Control>("chords", Rect{0, 0, 0, 0});
  chords_->scale = {CHORDS_SCALE, CHORDS_SCALE};
  // Solved so that the container's point (BLOCK_LEFT, STACK_TOP) lands at MARGIN, MARGIN on the
  // screen once scaled.
  chords_->position = {MARGIN - BLOCK_LEFT * CHORDS_SCALE, MARGIN - STACK_TOP * CHORDS_SCALE};
  // What is left of the frame above the bar, in the container's own units.
  chords_->size = (Vec2{render::FRAME_WIDTH, BAR_TOP} - chords_->position) * (1 / CHORDS_SCALE);
}

ChordBoard::~ChordBoard() = default;

std::vector<ChordBlock*> ChordBoard::blocks() const {
  std::vector<ChordBlock*> out;
  for (const auto& c : chords_->children())
    if (auto* b = dynamic_cast<ChordBlock*>(c.get())) out.push_back(b);
  return out;
}

// Null when no block has the number, as on an empty pad.
ChordBlock* ChordBoard::block(int number) const {
  for (ChordBlock* b : blocks())
    if (b->block_num == number) return b;
  return nullptr;
}

Vec2 ChordBoard::place_of(int number, int count) {
  // Places are counted from the other end than numbers: of 3 blocks, number 0 takes place 2 and
  // number 2 takes place 0.
  return block_place(count - 1 - number);
}

bool ChordBoard::strings_clean() {
  return !stored_pad_nylon(global().appdata);
}

void ChordBoard::prepare_current_chord_block() {
  // The old blocks leave the tree now.
  active_chord_block = nullptr;
  selected_block.clear();
  // blocks() returns a list of its own, so taking children out does not disturb the loop.
  for (ChordBlock* b : blocks()) removed_blocks_.push_back(chords_->remove_child(b));
  // The strings take their sound before they load it.
  const Value& pad = stored_pad_chords(global().chordsdata);
  const bool clean = strings_clean();
  // Without a dictionary of chords the pad is simply left empty.
  if (pad.is_dict()) {
    const int count = int(pad.size());
    int i = 0;
    for (const auto& [dict_key, record] : pad.as_dict()) {
      auto b = std::make_unique<ChordBlock>(record, dict_key, i);
      if (!clean)
        for (int s = 1; s <= 6; ++s) b->tone_player(s)->string_type = TonePlayer::NYLON;
      b->set_center(place_of(i, count));
      chords_->add_child(std::move(b));
      ++i;
    }
  }
  // In delete mode the new blocks show their delete buttons too.
  if (delete_mode)
    for (ChordBlock* b : blocks()) b->delete_button()->show();
  if (arrange_mode)
    for (ChordBlock* b : blocks()) b->show_arranging();
}

void ChordBoard::stop_all_active_sound(ui::Control* block) {
  // `block` is a tone players' container, not a ChordBlock; a new strum on the same container must
  // not damp itself. active_chord_block is left as it was.
  if (!active_chord_block || active_chord_block == block) return;
  for (const auto& c : active_chord_block->children())
    if (auto* tp = dynamic_cast<TonePlayer*>(c.get())) tp->damp_sound();
}

void ChordBoard::stop_all_sound() {
  for (ChordBlock* b : blocks())
    for (int s = 1; s <= 6; ++s) b->tone_player(s)->stop_sound();
}

// The blocks on screen change first and the choice is stored after, so the result speaks only of
// the storing.
bool ChordBoard::change_string_sound(bool clean) {
  for (ChordBlock* b : blocks())
    for (int s = 1; s <= 6; ++s) b->tone_player(s)->change_string_sound(clean);
  return global().edit_appdata(
      [clean](Value& doc) { doc["settings"]["pad_sound"] = clean ? "clean" : "nylon"; });
}

namespace {

// The pad's chords in their order with the entries at `a` and `b` traded.
Value with_places_traded(const Value& pad, int a, int b) {
  // Only pointers are swapped, and each record travels with its key: A, B, C with places 0 and 2
  // traded gives C, B, A. Both places must be below the pad's size.
  std::vector<const std::pair<std::string, Value>*> order;
  for (const auto& entry : pad.as_dict()) order.push_back(&entry);
  std::swap(order[size_t(a)], order[size_t(b)]);
  Dict traded;
  for (const auto* entry : order) traded.set(entry->first, entry->second);
  return Value(std::move(traded));
}

}  // namespace

void ChordBoard::tukar_posisi_block(ChordBlock* b) {
  if (!b) return;
  // The block picked first is marked by widening it about its centre.
  if (selected_block.size() < 2) {
    selected_block.push_back(b);
    // The centre is read before the scale changes and put back after, so a 900 wide block grows to
    // 972 by 36 on each side.
    const Vec2 centre = b->center();
    b->scale = {ChordBlock::SWAP_MARK, 1.0};
    b->set_center(centre);
  }
  if (selected_block.size() < 2) return;
  // Two picked: they trade places in the document, and the pad shows the document again.
  ChordBlock* first = selected_block[0];
  ChordBlock* second = selected_block[1];
  // Clears selected_block, which is why both picks were copied out first. Picking the same block
  // twice therefore just takes the mark off.
  drop_selection();
  if (first == second) return;
  const Value& pad = stored_pad_chords(global().chordsdata);
  const int count = pad.is_dict() ? int(pad.size()) : 0;
  // The numbers index the stored order next, so a pad that has become shorter than the screen
  // shows ends the swap here.
  if (first->block_num >= count || second->block_num >= count) return;
  Value traded = with_places_traded(pad, first->block_num, second->block_num);
  const bool saved = save_pad_choice("the chords' new places", [&](Value& doc) {
    doc["current_active_chords"] = std::move(traded);
  });
  if (!saved) return;  // the pad stays as the file has it
  prepare_current_chord_block();
}

void ChordBoard::drop_selection() {
  for (ChordBlock* b : selected_block) {
    const Vec2 centre = b->center();
    b->scale = {1.0, 1.0};
    b->set_center(centre);
  }
  selected_block.clear();
}

// Plays the fades only; arrange_mode is not touched here, although a rebuild goes by that flag.
void ChordBoard::every_block_arrange_on() {
  for (ChordBlock* b : blocks()) b->arrange_on();
}

void ChordBoard::every_block_arrange_off() {
  for (ChordBlock* b : blocks()) b->arrange_off();
}

void ChordBoard::set_delete_mode(bool on) {
  for (ChordBlock* b : blocks()) b->delete_button()->set_visible(on);
  // Kept so that blocks built later show their delete buttons as well.
  delete_mode = on;
}

}  // namespace tavrin::app
