/*
 * Turns taps on a fret board into a chord record. A tap changes one string's entry in strings_,
 * rebuild_shape copies the six entries into the arrays a record takes, and update_fret_view shows
 * that string's dot, ring or cross, so strings_ is the source and the rest follows from it. Rows
 * stay 1 to 4 at whatever base fret; the base fret relabels them and is stored beside them. Saving
 * puts the chord into the shared document, writes it out, and takes it back if the write fails.
 * Once leaving_ is set, a further save or cancel does nothing.
 */
#include "scenes/chord_parts/custom_chords_builder.h"

#include <string>

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/base_fret_stepper.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/widgets/typed_name.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// Starts at x 0, so a column has the same x on the board as on the screen; only y needs the offset
// of 232.
constexpr Rect BOARD{0, 232, render::FRAME_WIDTH, 680};
// Equal to the distance between two strings in GRID (660, 560 and so on), so neighbouring cells
// meet without overlapping.
constexpr double COLUMN = 100;
constexpr double DOT_RADIUS = 36;
constexpr double RING_RADIUS = 22;
constexpr double CROSS_RADIUS = 20;
constexpr int NAME_MAX_LENGTH = 24;

// The big chord box the cells lie on.
class ChordBoard : public ui::Control {
 public:
  ChordBoard() : ui::Control("board", BOARD) {}
  bool at_nut = true;
  void draw(render::Canvas& canvas) override {
    const ChordGrid& g = CustomChordsBuilder::GRID;
    canvas.fill_rounded_rect({g.x_of(6) - 44, 8, g.x_of(1) - g.x_of(6) + 88, size.y - 8},
                             th::RADIUS, th::faded(chord_ink::CARD, effective_opacity()));
    draw_chord_grid(canvas, g, at_nut, effective_opacity());
  }
};

}  // namespace

// The x values run from string 1 on the right to string 6 on the left, followed by the height of
// the crosses and rings, the four row centres and the five fret wires. Each centre lies midway
// between its wires, as (92 + 232) / 2 = 162. Change them together: cells are cut from the wires,
// dots sit on the centres.
const ChordGrid CustomChordsBuilder::GRID{
    {660, 560, 460, 360, 260, 160}, 44, {162, 302, 442, 582}, {92, 232, 372, 512, 652}};

CustomChordsBuilder::CustomChordsBuilder() : ui::Control("custom_chords_builder", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  auto* title = add<ui::Label>("title", "New chord", Rect{24, 16, 672, 96});
  title->font_size = th::TITLE_FONT_SIZE;
  chord_name_ = add<ui::LineEdit>("chord_name", Rect{24, 120, 672, 96});
  chord_name_->placeholder = "Chord name";
  chord_name_->max_length = NAME_MAX_LENGTH;

  // Comes before the stepper's callback is set, because _on_base_fret_value_changed writes to the
  // row labels and the board made here.
  build_board();

  auto* caption = add<ui::Label>("base_fret_caption", "Base fret", Rect{24, 928, 260, 96});
  caption->font_size = th::FONT_SIZE;
  base_fret_ = add<BaseFretStepper>(Rect{300, 928, 396, 96});
  base_fret_->on_value_changed = [this](int v) { _on_base_fret_value_changed(v); };

  auto* hint = add<ui::Label>(
      "hint",
      "Tap a cell for finger 1, again for 2, 3 and 4, then open, then not played. Tap the X or O "
      "above a string to mute it or let it ring open.",
      Rect{24, 1036, 672, 108});
  hint->autowrap = true;
  hint->font_size = th::SMALL_FONT_SIZE;
  hint->color = th::MUTED;

  auto* cancel = add<ui::Button>("btn_cancel", "Cancel", Rect{24, 1164, 324, 96});
  cancel->on_pressed = [this] { _on_cancel_pressed(); };
  auto* save = add<ui::Button>("btn_save", "Save", Rect{372, 1164, 324, 96});
  save->color = th::ACCENT_DARK;
  save->on_pressed = [this] { _on_save_pressed(); };
}

void CustomChordsBuilder::build_board() {
  board_ = add<ChordBoard>();
  // Cell 1 is string 6 in row 1, at x 110 and y 92, 100 wide and 140 high; cell 24 is string 1 in
  // row 4. The handler captures k by value, since it runs long after the loop.
  for (int k = 1; k <= CELLS; ++k) {
    const int s = cell_string(k);
    const int row = cell_row(k);
    auto* cell = board_->add<ui::Button>(
        "btn_black_hole" + std::to_string(k), "",
        Rect{GRID.x_of(s) - COLUMN / 2, GRID.wire_y[size_t(row - 1)], COLUMN,
             GRID.wire_y[size_t(row)] - GRID.wire_y[size_t(row - 1)]});
    cell->flat = true;
    cell->on_pressed = [this, k] { _on_btn_black_hole_pressed(k); };
  }
  const Rect whole{0, 0, BOARD.w, BOARD.h};
  // Row containers and string numbers form the path update_fret_view looks up: "black_hole3/5" is
  // row 3, string 5. Changing the names here breaks that lookup.
  for (int row = 1; row <= 4; ++row) {
    auto* dots = board_->add<ui::Control>("black_hole" + std::to_string(row), whole);
    for (int s = 1; s <= 6; ++s)
      dots->add<BlackHole>(std::to_string(s), Vec2{GRID.x_of(s), GRID.y_of(row)}, DOT_RADIUS)
          ->hide();
  }
  // Above the nut, a tap on a string's cross or ring lets it ring open or mutes it.
  for (int s = 1; s <= 6; ++s) {
    // Reaches from y -4 to 92, which centres the tap area on the cross and ring at 44 and ends it
    // where the first row of cells begins.
    auto* mark =
        board_->add<ui::Button>("btn_mute_open" + std::to_string(s), "",
                                Rect{GRID.x_of(s) - COLUMN / 2, GRID.wire_y[0] - 96, COLUMN, 96});
    mark->flat = true;
    mark->on_pressed = [this, s] { _on_btn_mute_open_pressed(s); };
  }
  auto* holes = board_->add<ui::Control>("hole", whole);
  auto* crosses = board_->add<ui::Control>("x", whole);
  // Rings start hidden and crosses shown, to match a fresh StringData, whose num_fret is -1.
  for (int s = 1; s <= 6; ++s) {
    holes->add<Hole>(std::to_string(s), Vec2{GRID.x_of(s), GRID.mark_y}, RING_RADIUS)->hide();
    crosses->add<XMark>(std::to_string(s), Vec2{GRID.x_of(s), GRID.mark_y}, CROSS_RADIUS);
  }

  // A child of the screen and not of the board, but placed at the board's y, so GRID.y_of(row)
  // lines the numbers up with the rows.
  auto* numbers = add<ui::Control>("b_fret", Rect{0, BOARD.y, 120, BOARD.h});
  for (int row = 1; row <= 4; ++row) {
    auto* label = numbers->add<ui::Label>("f" + std::to_string(row), std::to_string(row),
                                          Rect{12, GRID.y_of(row) - 30, 84, 60});
    label->font_size = 32;
    label->align = render::Align::Right;
    label->color = th::MUTED;
    fret_labels_[size_t(row - 1)] = label;
  }
}

int CustomChordsBuilder::base_fret() const {
  return base_fret_->value();
}

void CustomChordsBuilder::_on_btn_black_hole_pressed(int k) {
  if (k < 1 || k > CELLS) return;
  update_data(cell_string(k), cell_row(k));
}

// Keeps d.fret, so the string stays bound to its row. Example: a dot in row 3 with finger 2 is
// muted and gets step 5, so the next tap in row 3 starts again at finger 1. After a second tap on
// the mark it is open at step 4, and a tap in row 3 then mutes it.
void CustomChordsBuilder::_on_btn_mute_open_pressed(int senar) {
  if (senar < 1 || senar > 6) return;
  StringData& d = strings_[size_t(senar - 1)];
  // Muted rings open; open, or held at a fret, goes quiet.
  const bool open = d.num_fret == -1;
  d.num_fret = open ? 0 : -1;
  d.finger = 0;
  // A string bound to a row goes on with the cell's cycle from here: open, then not played.
  if (d.fret != -1) d.step = open ? 4 : 5;
  rebuild_shape();
  update_fret_view(senar, d.num_fret, d.finger, d.step);
}

// Turns the order round: string 6 goes to index 0 and string 1 to index 5. Call it after every
// change to strings_, because save_chords reads the arrays and not strings_.
void CustomChordsBuilder::rebuild_shape() {
  for (int s = 1; s <= 6; ++s) {
    frets_[size_t(6 - s)] = strings_[size_t(s - 1)].num_fret;
    fingers_[size_t(6 - s)] = strings_[size_t(s - 1)].finger;
  }
}

void CustomChordsBuilder::update_data(int senar, int row) {
  if (senar < 1 || senar > 6 || row < 1 || row > 4) return;
  StringData& d = strings_[size_t(senar - 1)];
  // Steps 0 to 3 are fingers 1 to 4, step 4 is open and step 5 not played. Six taps on row 2 give
  // fingers 1, 2, 3, 4, then num_fret 0, then -1. A seventh fails the step test and starts over at
  // finger 1, as does a tap on another row.
  if (row == d.fret && d.step < 5) {
    ++d.step;
    if (d.step <= 3) {
      d.finger = d.step + 1;
      d.num_fret = row;
    } else {
      d.finger = 0;
      d.num_fret = d.step == 4 ? 0 : -1;
    }
  } else {
    d.fret = row;
    d.step = 0;
    d.finger = 1;
    d.num_fret = row;
  }
  rebuild_shape();
  update_fret_view(senar, d.num_fret, d.finger, d.step);
}

// Values 0 and -1 match no row, so the four dots go away and the ring or the cross appears
// instead; a string shows one mark at a time.
void CustomChordsBuilder::update_fret_view(int senar, int num_fret, int finger, int) {
  const std::string at = std::to_string(senar);
  for (int row = 1; row <= 4; ++row) {
    auto* dot = board_->find<BlackHole>("black_hole" + std::to_string(row) + "/" + at);
    dot->set_visible(row == num_fret);
    if (row == num_fret) dot->set_finger_num(finger);
  }
  board_->find<Hole>("hole/" + at)->set_visible(num_fret == 0);
  board_->find<XMark>("x/" + at)->set_visible(num_fret == -1);
}

// With value 5 the rows read 5, 6, 7 and 8. The strings hold row numbers, so they need no update.
void CustomChordsBuilder::_on_base_fret_value_changed(int value) {
  for (int row = 1; row <= 4; ++row)
    fret_labels_[size_t(row - 1)]->set_text(std::to_string(value + row - 1));
  static_cast<ChordBoard*>(board_)->at_nut = value == 1;
}

bool CustomChordsBuilder::save_chords() {
  // After a successful save the chord's own name is in the document, and a second press would
  // report it as taken.
  if (leaving_) return false;
  // Spaces alone are no name: the pad would show an empty block.
  const std::string name = trimmed_name(chord_name_->text());
  if (name.empty()) {
    popup().show_popup(NO_NAME_NOTICE);
    return false;
  }
  Global& g = global();
  // The name must be free for the failure path as well: its erase would otherwise remove an older
  // chord stored under that name.
  if (stored_user_chords(g.chordsdata).as_dict().contains(name)) {
    popup().show_popup(NAME_TAKEN_NOTICE);
    return false;
  }
  Dict& user = g.chordsdata["user_custom_chord"].dict();
  // frets_ holds row numbers, so the base fret has to go along: row 2 with base fret 5 is the row
  // labelled 6.
  user.set(name, chord_record("", "", ChordPosition{frets_, fingers_, base_fret(), {}, false}));
  if (!g.save_chordsdata()) {
    // Not kept: the list would show a chord the next start does not have. The builder stays
    // as it is for another try.
    user.erase(name);
    show_write_outcome(false, "", "the chord", g.last_save_error());
    return false;
  }
  leave();
  return true;
}

void CustomChordsBuilder::_on_cancel_pressed() {
  leave();
}

void CustomChordsBuilder::leave() {
  // Outside a scene tree nothing is marked, so a later call can still leave.
  if (leaving_ || !tree()) return;
  leaving_ = true;
  tree()->change_scene(USER_CHORD_LIST_SCREEN);
}

void CustomChordsBuilder::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, th::STAGE);
}

}  // namespace tavrin::app
