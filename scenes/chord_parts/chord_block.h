#pragma once

// One chord on the chord pad: its name, its number, a place for its diagram and its six tone
// players (strings 1 to 6, named "1" to "6", in the container `blocks`). In delete mode it shows
// its delete button, which asks before the chord goes; in arrange mode its swap button takes the
// touches.

#include <array>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/control.h"
#include "scenes/dialogs/dialog.h"

namespace tavrin::scene {
class AnimationPlayer;
}
namespace tavrin::ui {
class Button;
class Label;
}  // namespace tavrin::ui

namespace tavrin::app {

class TonePlayer;

class ChordBlock : public ui::Control, public ChordRequester {
 public:
  static constexpr double WIDTH = 900;
  static constexpr double HEIGHT = 184;
  // The chord's name, number and diagram take the left part; the strings the rest.
  static constexpr double INFO_WIDTH = 264;
  static constexpr double SWAP_MARK = 1.08;  // the width of a block picked for a swap

  // C major, as a block made without data holds.
  static Value default_record();

  // `record`: the seven fields of a chord record; `dict_key`: its pad key.
  ChordBlock(const Value& record = default_record(), std::string dict_key = "Cmajor_1",
             int block_num = 0);
  std::string_view type_name() const override { return "ChordBlock"; }

  std::string key, suffix;
  std::vector<int> frets, fingers;
  int base_fret = 1;
  std::vector<int> barres;
  bool capo = false;
  std::string dict_key;
  int block_num = 0;

  void arrange_on();
  void arrange_off();
  // Arrange mode's look at once, for a block built while arrange mode is on.
  void show_arranging();
  // Asks over the pad whether the chord is to go.
  void _on_btn_delete_chord_pressed();
  // The answer yes: the chord leaves the pad's document, which is saved, and the pad is built
  // again.
  void erase_chord() override;
  void _on_Button_pressed();

  TonePlayer* tone_player(int nomor_senar) const;
  ui::Control* tone_container() const { return blocks_; }
  ui::Button* delete_button() const { return delete_; }
  ui::Button* swap_button() const { return swap_; }
  // Where the chord's diagram goes.
  ui::Control* diagram_slot() const { return diagram_; }
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;

 private:
  void build();
  void write_labels();
  void build_tones();

  ui::Label* name_ = nullptr;
  ui::Label* tap_ = nullptr;
  ui::Control* blocks_ = nullptr;
  // Strings 1 to 6, kept so a strum finds them without a lookup by name.
  std::array<TonePlayer*, 6> tones_{};
  ui::Control* diagram_ = nullptr;
  ui::Button* delete_ = nullptr;
  ui::Button* swap_ = nullptr;
  scene::AnimationPlayer* anim_ = nullptr;
};

}  // namespace tavrin::app
