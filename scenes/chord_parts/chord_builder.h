#pragma once

// `chord_builder`: the chord browser. The player picks a key and a chord type from the chord
// library and sees every position of that chord as a chord diagram; pressing one adds it to the
// chord pad. It starts on C major; a new key shows that key's chord types and its major chord;
// the key and the chord type chosen show lit.
// The OK button and the back request return to the pad.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/control.h"
#include "platform/ui/scroll_container.h"
#include "scenes/chord_parts/chord_screens.h"

namespace tavrin::app {

class ChordOptionButton;
class VisualChord;

class ChordBuilder : public ui::Control {
 public:
  static constexpr const char* PATH = CHORD_BROWSER_SCREEN;
  // Diagrams are drawn at this scale, two to a row.
  static constexpr double DIAGRAM_SCALE = 0.85;

  ChordBuilder();
  std::string_view type_name() const override { return "ChordBuilder"; }

  std::string key = "C";
  std::string suffix = "major";

  // One button per library key, in library order.
  void fill_keys_option();
  // The key's chord types, in its list's order, none pressed.
  void fill_suffixes_option(std::string_view for_key = "C");
  // One diagram per position of (key, suffix), with barres.
  void generate_visual_chords();

  void _on_option_toggled(ChordOptionButton& button, bool pressed);
  void _on_ok_pressed();

  std::vector<ChordOptionButton*> key_buttons() const;
  std::vector<ChordOptionButton*> suffix_buttons() const;
  std::vector<VisualChord*> diagrams() const;
  // The name a suffix button goes by ("/" is a path step, so "m/G#" is "m_G#").
  static std::string suffix_button_name(std::string_view suffix);

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _input(const input::InputEvent& e) override;

 private:
  // Takes every child out of a container; a button whose press is being handled is freed at the
  // next frame, once its handler is over.
  void empty(ui::Control* container);

  ui::Control* keys_container_;
  ui::ScrollContainer* suffixes_;
  ui::Control* suffixes_container_;
  ui::ScrollContainer* chords_;
  ui::Control* chords_container_;
  std::vector<std::unique_ptr<scene::Node>> retired_;
  bool leaving_ = false;
};

}  // namespace tavrin::app
