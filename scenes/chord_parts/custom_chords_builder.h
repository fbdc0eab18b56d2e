#pragma once

// `custom_chords_builder`: the player composes a chord string by string on a board of four fret
// rows, chooses the base fret, names it and saves it among the user chords. Each press of a cell
// steps that string through fingers 1 to 4, open, not played and back to finger 1; a press on
// another row of the string moves its dot there; a press on the cross or ring above a string
// (`board/btn_mute_open1` .. 6) lets a muted string ring open and mutes an open or fretted one.
// Save and cancel return to the user chord list; the back request does nothing here.

#include <array>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "scenes/chord_parts/chord_box.h"
#include "scenes/chord_parts/chord_screens.h"

namespace tavrin::app {

class BaseFretStepper;

class CustomChordsBuilder : public ui::Control {
 public:
  static constexpr const char* PATH = CUSTOM_CHORD_BUILDER_SCREEN;
  static constexpr int CELLS = 24;
  static constexpr const char* NO_NAME_NOTICE = "Please insert chord name first";
  static constexpr const char* NAME_TAKEN_NOTICE = "Name available, plese use other name.";
  // The board in its own coordinates.
  static const ChordGrid GRID;

  // One string's place in the press cycle.
  struct StringData {
    int fret = -1;      // the row last pressed, 1 to 4; -1 before any press
    int step = -1;      // 0 to 5
    int finger = 0;     // 0 to 4
    int num_fret = -1;  // -1 not played, 0 open, 1 to 4 fretted
  };

  CustomChordsBuilder();
  std::string_view type_name() const override { return "CustomChordsBuilder"; }

  // String 1..6.
  const StringData& current_button_data(int senar) const { return strings_[size_t(senar - 1)]; }
  // Both string 6 first, as a chord record keeps them.
  const std::array<int, 6>& frets() const { return frets_; }
  const std::array<int, 6>& fingers() const { return fingers_; }
  int base_fret() const;

  // Cell button k (1..24): string 6 - (k - 1) % 6, row (k - 1) / 6 + 1.
  static int cell_string(int k) { return 6 - (k - 1) % 6; }
  static int cell_row(int k) { return (k - 1) / 6 + 1; }

  void update_data(int senar, int row);
  void update_fret_view(int senar, int num_fret, int finger, int step);
  // Stores the chord under its name and goes to the user chord list; false, with a notice, when
  // the name is empty or taken.
  bool save_chords();

  void _on_btn_black_hole_pressed(int k);
  void _on_btn_mute_open_pressed(int senar);
  void _on_base_fret_value_changed(int value);
  void _on_save_pressed() { save_chords(); }
  void _on_cancel_pressed();

  void draw(render::Canvas& canvas) override;

 private:
  void build_board();
  // frets and fingers from the six strings.
  void rebuild_shape();
  void leave();

  std::array<StringData, 6> strings_{};
  std::array<int, 6> frets_{-1, -1, -1, -1, -1, -1};
  std::array<int, 6> fingers_{};
  ui::Control* board_;
  ui::LineEdit* chord_name_;
  BaseFretStepper* base_fret_;
  std::array<ui::Label*, 4> fret_labels_{};
  bool leaving_ = false;
};

}  // namespace tavrin::app
