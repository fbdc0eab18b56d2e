/*
 * Lets the user browse the chord library: a key and a chord type are picked from option buttons,
 * and diagrams of the positions for that pair are shown below. Each toggle leads to
 * _on_option_toggled, which reads the choice back from the buttons, rebuilds the chord types for
 * the key and then the diagrams. Controls taken out on the way wait in retired_ until the next
 * _process, because the button that sent the signal may be among them. OK and the back request
 * leave by the same path.
 */
#include "scenes/chord_parts/chord_builder.h"

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/option_button.h"
#include "scenes/chord_parts/visual_chord.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr Rect KEYS{16, 120, 688, 200};
constexpr Rect SUFFIXES{16, 336, 688, 296};
constexpr Rect CHORDS{0, 644, render::FRAME_WIDTH, 636};
constexpr double GAP = 8;
constexpr double OPTION_HEIGHT = th::TOUCH_TARGET;
constexpr int KEYS_PER_ROW = 6;
constexpr int SUFFIXES_PER_ROW = 5;

constexpr double DIAGRAM_W = VisualChord::WIDTH * ChordBuilder::DIAGRAM_SCALE;
constexpr double DIAGRAM_H = VisualChord::HEIGHT * ChordBuilder::DIAGRAM_SCALE;
constexpr double DIAGRAM_GAP = 20;
constexpr double DIAGRAM_ROW_GAP = 12;
// Splits the width left over by two diagrams and their gap evenly between both sides.
constexpr double DIAGRAM_LEFT = (CHORDS.w - 2 * DIAGRAM_W - DIAGRAM_GAP) / 2;

// The place of the i-th of a grid of equal buttons `per_row` wide across `width`.
Rect grid_cell(int i, int per_row, double width) {
  // Six keys across 688 are (688 - 40) / 6 = 108 wide; button 7 then falls in column 1 of row 1,
  // at x = 116.
  const double w = (width - GAP * (per_row - 1)) / per_row;
  return {(i % per_row) * (w + GAP), (i / per_row) * (OPTION_HEIGHT + GAP), w, OPTION_HEIGHT};
}

double grid_height(size_t count, int per_row) {
  // Rounds up to whole rows: 11 buttons at 5 per row need 3. The gap after the last row is taken
  // off again, and an empty grid has height 0.
  const size_t rows = (count + size_t(per_row) - 1) / size_t(per_row);
  return rows == 0 ? 0 : double(rows) * (OPTION_HEIGHT + GAP) - GAP;
}

template <class T>
std::vector<T*> children_of(const ui::Control* container) {
  std::vector<T*> out;
  for (const auto& c : container->children())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

}  // namespace

ChordBuilder::ChordBuilder() : ui::Control("chord_builder", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  auto* title = add<ui::Label>("title", "Chord library", Rect{24, 16, 520, 96});
  title->font_size = th::TITLE_FONT_SIZE;
  auto* ok = add<ui::Button>("btn_ok", "OK", Rect{568, 16, 128, 96});
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_ok_pressed(); };

  auto* keys = add<ui::Control>("keys", KEYS);
  keys_container_ = keys->add<ui::Control>("container", Rect{0, 0, KEYS.w, KEYS.h});
  suffixes_ = add<ui::ScrollContainer>("suffixes", SUFFIXES);
  // The height starts at 0 and is set by each fill, as the number of buttons depends on the key;
  // the diagrams' container below works the same way.
  suffixes_container_ = suffixes_->add<ui::Control>("container", Rect{0, 0, SUFFIXES.w, 0});
  chords_ = add<ui::ScrollContainer>("chords", CHORDS);
  chords_container_ = chords_->add<ui::Control>("container", Rect{0, 0, CHORDS.w, 0});
}

void ChordBuilder::_ready() {
  empty(keys_container_);
  empty(suffixes_container_);
  empty(chords_container_);
  fill_keys_option();
  fill_suffixes_option("C");
  generate_visual_chords();
}

void ChordBuilder::_process(double) {
  // By now the signal that led to the removal has returned, so the old controls can be freed.
  retired_.clear();
}

void ChordBuilder::empty(ui::Control* container) {
  // Takes children from the end until none are left and hands their ownership to retired_; nothing
  // is destroyed here.
  while (container->child_count() > 0)
    retired_.push_back(container->remove_child(container->child(container->child_count() - 1)));
}

// Used both to name a button and to find it again, so the two agree: "a/b" becomes "a_b". The
// button's text keeps the slash.
std::string ChordBuilder::suffix_button_name(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

void ChordBuilder::fill_keys_option() {
  empty(keys_container_);
  const std::vector<std::string> keys = chord_lib_keys();
  for (size_t i = 0; i < keys.size(); ++i) {
    auto* b = keys_container_->add<ChordOptionButton>(keys[i], keys[i],
                                                      grid_cell(int(i), KEYS_PER_ROW, KEYS.w));
    b->on_option_toggled = [this](ChordOptionButton& button, bool on) {
      _on_option_toggled(button, on);
    };
  }
}

// The buttons come out unpressed, so a caller that wants the chosen type lit has to press it again
// afterwards.
void ChordBuilder::fill_suffixes_option(std::string_view for_key) {
  empty(suffixes_container_);
  const std::vector<std::string> suffixes = chord_lib_suffixes(for_key);
  for (size_t i = 0; i < suffixes.size(); ++i) {
    auto* b = suffixes_container_->add<ChordOptionButton>(
        suffix_button_name(suffixes[i]), suffixes[i],
        grid_cell(int(i), SUFFIXES_PER_ROW, SUFFIXES.w));
    b->on_option_toggled = [this](ChordOptionButton& button, bool on) {
      _on_option_toggled(button, on);
    };
  }
  suffixes_container_->size.y = grid_height(suffixes.size(), SUFFIXES_PER_ROW);
  suffixes_->set_scroll(suffixes_->scroll());  // kept within the new length
}

void ChordBuilder::generate_visual_chords() {
  empty(chords_container_);
  const std::vector<ChordPosition> positions = chord_lib_positions(key, suffix);
  // Two columns, filled row by row: the third position goes to column 0 of row 1, and 3 positions
  // make (3 + 1) / 2 = 2 rows.
  for (size_t i = 0; i < positions.size(); ++i) {
    auto diagram = std::make_unique<VisualChord>();
    diagram->set_name("visual_chord" + std::to_string(i + 1));
    diagram->set_record(chord_record(key, suffix, positions[i]));
    diagram->use_barres = true;
    diagram->scale = {DIAGRAM_SCALE, DIAGRAM_SCALE};
    diagram->position = {DIAGRAM_LEFT + double(i % 2) * (DIAGRAM_W + DIAGRAM_GAP),
                         GAP + double(i / 2) * (DIAGRAM_H + DIAGRAM_ROW_GAP)};
    chords_container_->add_child(std::move(diagram));
  }
  const size_t rows = (positions.size() + 1) / 2;
  chords_container_->size.y = rows ? GAP + double(rows) * (DIAGRAM_H + DIAGRAM_ROW_GAP) : 0;
  // A new set of diagrams is read from the top, wherever the last one was scrolled to.
  chords_->set_scroll({0, 0});
}

// Ignores which button was toggled and works from the pressed states. No pressed key means C and
// no pressed type means major, so releasing a button also gives a valid chord.
void ChordBuilder::_on_option_toggled(ChordOptionButton&, bool) {
  const std::string old_key = key;
  key = "C";
  for (ChordOptionButton* b : key_buttons())
    if (b->pressed()) {
      key = b->teks;
      break;
    }
  // A new key shows its major chord; another type of the same key is the one pressed.
  suffix = "major";
  bool suffix_pressed = false;
  // The type buttons still belong to the old key here, so they count only when the key has not
  // changed. Going from one key to another thus drops the pressed type.
  if (key == old_key)
    for (ChordOptionButton* b : suffix_buttons())
      if (b->pressed()) {
        suffix = b->teks;
        suffix_pressed = true;
        break;
      }
  // A new key starts its chord types from the top; another type of the same key keeps the place,
  // and the type chosen stays lit over the positions it shows.
  if (key != old_key) suffixes_->set_scroll({0, 0});
  // Replaces the type buttons, which is why the pressed one was read before this.
  fill_suffixes_option(key);
  if (suffix_pressed)
    if (auto* b = suffixes_container_->find<ChordOptionButton>(suffix_button_name(suffix)))
      b->set_pressed_no_signal(true);
  generate_visual_chords();
}

void ChordBuilder::_on_ok_pressed() {
  // A second press, or a back request after OK, must not ask for the scene change twice; outside a
  // tree there is no scene to change.
  if (leaving_ || !tree()) return;
  leaving_ = true;
  tree()->change_scene(CHORD_PAD_SCREEN);
}

void ChordBuilder::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) _on_ok_pressed();
}

// Gathered afresh from the container at each call, in the order the buttons were added, so the
// pointers hold only until the next fill.
std::vector<ChordOptionButton*> ChordBuilder::key_buttons() const {
  return children_of<ChordOptionButton>(keys_container_);
}

std::vector<ChordOptionButton*> ChordBuilder::suffix_buttons() const {
  return children_of<ChordOptionButton>(suffixes_container_);
}

std::vector<VisualChord*> ChordBuilder::diagrams() const {
  return children_of<VisualChord>(chords_container_);
}

void ChordBuilder::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, th::STAGE);
  // The chord types sit on a panel of their own, so the list's scrolled edge reads as an edge.
  canvas.fill_rounded_rect({SUFFIXES.x - 8, SUFFIXES.y - 8, SUFFIXES.w + 16, SUFFIXES.h + 16},
                           th::RADIUS, th::PANEL);
}

}  // namespace tavrin::app
