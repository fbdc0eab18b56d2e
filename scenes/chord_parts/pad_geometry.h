#pragma once

// The chord pad's geometry that its board, bar, menus and guide share: the bar's slots and the
// scale that fits eight blocks above the bar.

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"
#include "platform/render/frame.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/guitar/guitar_geometry.h"

namespace tavrin::app::pad_geometry {

inline constexpr double BAR_TOP = render::FRAME_HEIGHT - BUTTON_ROW_HEIGHT;
inline constexpr double MARGIN = 8;
// Eight blocks of 184 units, the first centred at 1242 and each next 184 higher, fill the
// space above the bar: the blocks' container is scaled to fit them.
inline constexpr double STACK_TOP = 1242 - 184.0 * 7 - ChordBlock::HEIGHT / 2;
inline constexpr double STACK_BOTTOM = 1242 + ChordBlock::HEIGHT / 2;
inline constexpr double CHORDS_SCALE = (BAR_TOP - 2 * MARGIN) / (STACK_BOTTOM - STACK_TOP);
inline constexpr double BLOCK_LEFT = 458 - ChordBlock::WIDTH / 2;
inline constexpr double SLOT_WIDTH = 150;
inline constexpr double SLOT_GAP = (render::FRAME_WIDTH - 4 * SLOT_WIDTH) / 5;

// Where block i stands in the blocks' container (its centre): the first at the bottom.
inline Vec2 block_place(int i) {
  return {458, 1242 - 184.0 * i};
}

// The bar's four button places, from the left.
inline render::Rect slot(int i) {
  return {SLOT_GAP + i * (SLOT_WIDTH + SLOT_GAP), BAR_TOP + 9, SLOT_WIDTH, 96};
}

}  // namespace tavrin::app::pad_geometry
