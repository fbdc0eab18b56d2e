#pragma once

// `visual_chord`: one chord record drawn as a chord box, a button. The chord browser shows one per
// library position (with barres), the user chord list one per user chord. Pressing it adds the
// chord to the chord pad under its pad key and goes there; in the user list's delete mode it
// asks whether the user chord is to be deleted instead.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "scenes/chord_parts/chord_box.h"
#include "scenes/dialogs/dialog.h"

namespace tavrin::app {

class VisualChord : public ui::Button, public ChordRequester {
 public:
  static constexpr double WIDTH = 356;
  static constexpr double HEIGHT = 360;
  static constexpr const char* TAKEN_NOTICE =
      "This chords is available, please select other chord.";
  // The box in the diagram's own coordinates.
  static const ChordGrid GRID;

  VisualChord();
  std::string_view type_name() const override { return "VisualChord"; }

  // The chord: a record's seven fields, and the user chord's name ("" for a library chord).
  std::string user_chord_name;
  std::string key;
  std::string suffix;
  std::array<int, 6> frets{-1, -1, -1, -1, -1, -1};  // string 6 first
  std::array<int, 6> fingers{};                      // string 6 first
  int base_fret = 1;
  std::vector<int> barres;
  bool capo = false;
  bool use_barres = false;

  // Takes the seven fields of a chord record.
  void set_record(const Value& record);
  Value record() const;
  // The user chord's name, or key, suffix, "_" and base fret.
  std::string pad_key() const;
  // The name, or the key, a space and the suffix.
  std::string title() const;

  bool delete_mode() const { return delete_mode_; }
  void set_delete_mode(bool on);
  // After a user chord is deleted, before the diagram goes.
  std::function<void(VisualChord&)> on_deleted;

  static Vec2 black_hole_pos(int senar, int row);
  static Vec2 open_string_hole_x_pos(int senar);
  static Vec2 barres_pos(int row);

  // The bar for finger 1 across row 1, when finger 1 holds two strings or more.
  void generate_barres();
  void _on_visual_chord_pressed();
  // The answer yes in delete mode: the user chord leaves the document, which is saved, and the
  // diagram goes.
  void erase_chord() override;

  std::string display_text() const override { return title(); }
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;

 private:
  void add_marks();

  bool delete_mode_ = false;
  ui::Label* name_;
  ui::Control* capo_;
  ui::Label* base_fret_;
  ui::Control* del_icon_;
};

}  // namespace tavrin::app
