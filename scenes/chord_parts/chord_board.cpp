#include "scenes/chord_parts/chord_board.h"

#include "platform/render/frame.h"
#include "platform/ui/button.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/pad_geometry.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"

namespace tavrin::app {

using namespace pad_geometry;
using render::Rect;

ChordBoard::ChordBoard(ChordBoardHost host) : host_(std::move(host)) {
  chords_ = host_.screen->add<ui::Control>("chords", Rect{0, 0, 0, 0});
  chords_->scale = {CHORDS_SCALE, CHORDS_SCALE};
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

ChordBlock* ChordBoard::block(int number) const {
  for (ChordBlock* b : blocks())
    if (b->block_num == number) return b;
  return nullptr;
}

void ChordBoard::prepare_current_chord_block() {
  // 1. The old blocks leave the tree now.
  active_chord_block = nullptr;
  selected_block.clear();
  for (ChordBlock* b : blocks()) removed_blocks_.push_back(chords_->remove_child(b));
  // 2.
  const Value& pad = stored_pad_chords(global().chordsdata);
  if (pad.is_dict()) {
    int i = 0;
    for (const auto& [dict_key, record] : pad.as_dict()) {
      auto* b = chords_->add<ChordBlock>(record, dict_key, i);
      b->set_center(block_place(i));
      ++i;
    }
  }
  // 3.
  if (delete_mode)
    for (ChordBlock* b : blocks()) b->delete_button()->show();
}

void ChordBoard::stop_all_active_sound(ui::Control* block) {
  if (!active_chord_block || active_chord_block == block) return;
  for (const auto& c : active_chord_block->children())
    if (auto* tp = dynamic_cast<TonePlayer*>(c.get())) tp->damp_sound();
}

void ChordBoard::stop_all_sound() {
  for (ChordBlock* b : blocks())
    for (int s = 1; s <= 6; ++s) b->tone_player(s)->stop_sound();
}

void ChordBoard::change_string_sound(bool clean) {
  for (ChordBlock* b : blocks())
    for (int s = 1; s <= 6; ++s) b->tone_player(s)->change_string_sound(clean);
}

void ChordBoard::tukar_posisi_block(ChordBlock* b) {
  if (!b) return;
  // 1. The block picked first is marked by widening it about its centre.
  if (selected_block.size() < 2) {
    selected_block.push_back(b);
    const Vec2 centre = b->center();
    b->scale = {ChordBlock::SWAP_MARK, 1.0};
    b->set_center(centre);
  }
  // 2.
  if (selected_block.size() == 2) {
    ChordBlock* first = selected_block[0];
    ChordBlock* second = selected_block[1];
    const Vec2 a = first->center(), c = second->center();
    for (ChordBlock* s : {first, second}) s->scale = {1.0, 1.0};
    first->set_center(c);
    second->set_center(a);
    selected_block.clear();
  }
}

void ChordBoard::drop_selection() {
  for (ChordBlock* b : selected_block) {
    const Vec2 centre = b->center();
    b->scale = {1.0, 1.0};
    b->set_center(centre);
  }
  selected_block.clear();
}

void ChordBoard::every_block_arrange_on() {
  for (ChordBlock* b : blocks()) b->arrange_on();
}

void ChordBoard::every_block_arrange_off() {
  for (ChordBlock* b : blocks()) b->arrange_off();
}

void ChordBoard::set_delete_mode(bool on) {
  for (ChordBlock* b : blocks()) b->delete_button()->set_visible(on);
  delete_mode = on;
}

}  // namespace tavrin::app
