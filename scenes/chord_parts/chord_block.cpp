/*
 * Turns one stored chord record into a playable row: the constructor copies the fields and builds
 * the children, and _ready then writes the labels and gives the six tone players their pitches.
 * Deleting and swapping start at the block's own buttons but go through the current ChordsGuitar,
 * which is looked up at each use and may be null. Of the methods here only erase_chord edits the
 * document, and it finds its entry by dict_key.
 */
#include "scenes/chord_parts/chord_block.h"

#include "platform/scene/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/chord_tones.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;
using render::Rect;

namespace {

constexpr double ARRANGE_LENGTH = 0.2;
constexpr double BADGE = 52;

std::vector<int> ints(const Value& list) {
  std::vector<int> out;
  for (const Value& v : list.as_list()) out.push_back(int(v.as_int()));
  return out;
}

// The number in a small disc.
class NumberBadge : public ui::Label {
 public:
  using Label::Label;
  std::string_view type_name() const override { return "NumberBadge"; }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    canvas.fill_circle({size.x / 2, size.y / 2}, std::min(size.x, size.y) / 2,
                       th::faded(th::RAISED, o));
    // The text is drawn after the disc, which would otherwise cover it.
    Label::draw(canvas);
  }
};

// In arrange mode: the whole block is one button, outlined in the accent colour.
class SwapButton : public ui::Button {
 public:
  using Button::Button;
  std::string_view type_name() const override { return "SwapButton"; }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    // The dark veil over the block thins while the button is held, from alpha 90 to 40, so a touch
    // lights the block up.
    canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS,
                             th::faded(Color::hex(0x000000, is_held() ? 40 : 90), o));
    // Inset by half the stroke's width of 4, which keeps the outline within the button's own
    // rectangle.
    canvas.stroke_rounded_rect({2, 2, size.x - 4, size.y - 4}, th::RADIUS, 4,
                               th::faded(th::ACCENT, o));
    const double side = 96;
    draw_swap_icon(canvas, {size.x - side - 24, (size.y - side) / 2, side, side},
                   th::faded(th::ACCENT, o));
  }
};

// Every chord name fits the block's name line: longer names are set smaller.
double name_font_size(const std::string& name) {
  // The length is counted in bytes: a name of 4 gets 54, one of 5 gets 46, and anything past 8
  // gets 32.
  const size_t n = name.size();
  return n <= 4 ? 54 : n <= 6 ? 46 : n <= 8 ? 38 : 32;
}

}  // namespace

Value ChordBlock::default_record() {
  auto list = [](std::initializer_list<int> v) {
    List l;
    for (int i : v) l.emplace_back(int64_t(i));
    return Value(std::move(l));
  };
  // Read from string 6 to string 1 this is the common open C shape: -1 leaves string 6 unplayed,
  // 3, 2 and 1 are fretted and 0 is an open string.
  return Value(Dict{{"key", "C"},
                    {"suffix", "major"},
                    {"frets", list({-1, 3, 2, 0, 1, 0})},
                    {"fingers", list({0, 3, 2, 0, 1, 0})},
                    {"base_fret", int64_t(1)},
                    {"barres", list({})},
                    {"capo", false}});
}

// The children are built here and not in _ready, so tone_player and the buttons can be used before
// the block joins the tree; the board relies on this to set each string's type first.
ChordBlock::ChordBlock(const Value& record, std::string key_on_pad, int number)
    : Control("chord_block_" + std::to_string(number), {0, 0, WIDTH, HEIGHT}),
      dict_key(std::move(key_on_pad)),
      block_num(number) {
  key = record["key"].as_text();
  suffix = record["suffix"].as_text();
  frets = ints(record["frets"]);
  fingers = ints(record["fingers"]);
  base_fret = int(record["base_fret"].as_int(1));
  barres = ints(record["barres"]);
  capo = record["capo"].as_bool();
  build();
}

void ChordBlock::build() {
  tap_ = add<NumberBadge>("tap", "", Rect{18, 16, BADGE, BADGE});
  tap_->align = render::Align::Center;
  tap_->font_size = th::SMALL_FONT_SIZE + 2;
  tap_->color = th::MUTED;
  name_ = add<ui::Label>("chord_name", "", Rect{82, 8, INFO_WIDTH - 92, 68});
  name_->color = th::TEXT;
  diagram_ = add<ui::Control>("diagram", Rect{18, 82, INFO_WIDTH - 36, 94});

  blocks_ = add<ui::Control>("blocks", Rect{INFO_WIDTH, 0, WIDTH - INFO_WIDTH, HEIGHT});
  // String 6 on the left, as a chord diagram draws them; the container holds 1 to 6 in order.
  const double w = (WIDTH - INFO_WIDTH - 8) / 6;
  // Each lane is (900 - 264 - 8) / 6, about 104.7 wide: string 6 starts at 0 and string 1 at about
  // 523, which leaves 8 free at the right edge.
  for (int s = 1; s <= 6; ++s)
    tones_[size_t(s - 1)] = blocks_->add<TonePlayer>(s, Rect{(6 - s) * w, 0, w, HEIGHT});

  // Lies over the right part of the diagram's place and stays hidden until delete mode shows it.
  delete_ = add<ui::Button>("btn_delete_chord", "", Rect{INFO_WIDTH - 104, 84, 92, 92});
  delete_->color = th::RECORDING;
  delete_->draw_icon = draw_trash_icon;
  delete_->on_pressed = [this] { _on_btn_delete_chord_pressed(); };
  delete_->hide();

  // Covers the whole block, strings included, and is added after them; hidden outside arrange mode
  // so that the strings can be played.
  swap_ = add<SwapButton>("btn_swap", "", Rect{0, 0, WIDTH, HEIGHT});
  swap_->on_pressed = [this] { _on_Button_pressed(); };
  swap_->hide();

  anim_ = add<scene::AnimationPlayer>("anim");
  auto* swap = swap_;
  auto* strings = blocks_;
  // The button is made visible at time 0 while its opacity is still 0, so it fades in without a
  // flash as the strings dim to half.
  anim_->add_animation("arrange_on", ARRANGE_LENGTH)
      .track_bool([swap](bool v) { swap->set_visible(v); }, {{0.0, true}})
      .track([swap](double o) { swap->opacity = o; }, {{0.0, 0.0}, {ARRANGE_LENGTH, 1.0}})
      .track([strings](double o) { strings->opacity = o; }, {{0.0, 1.0}, {ARRANGE_LENGTH, 0.5}});
  // The reverse fade keeps the button visible until the last moment and hides it at 0.2, since
  // hiding it sooner would cut the fade short.
  anim_->add_animation("arrange_off", ARRANGE_LENGTH)
      .track([swap](double o) { swap->opacity = o; }, {{0.0, 1.0}, {ARRANGE_LENGTH, 0.0}})
      .track([strings](double o) { strings->opacity = o; }, {{0.0, 0.5}, {ARRANGE_LENGTH, 1.0}})
      .track_bool([swap](bool v) { swap->set_visible(v); }, {{0.0, true}, {ARRANGE_LENGTH, false}});
}

void ChordBlock::_ready() {
  write_labels();
  build_tones();
}

void ChordBlock::write_labels() {
  const std::string shown = chord_display_name(dict_key);
  name_->set_text(shown);
  name_->font_size = name_font_size(shown);
  tap_->set_text(std::to_string(block_num + 1));
}

// Works out note and pitch for each string from frets and base_fret. Both are stored in the player
// before muting_tone or setup_tone is called, and a muted string gets them too.
void ChordBlock::build_tones() {
  const Global& g = global();
  for (int s = 1; s <= 6; ++s) {
    TonePlayer* tp = tone_player(s);
    const ChordTone tone = chord_tone(g, s, frets, base_fret);
    tp->note_name = tone.note_name;
    tp->pitch = tone.pitch;
    if (tone.kind == ChordTone::Kind::Muted)
      tp->muting_tone();
    else
      tp->setup_tone();
  }
}

// Null for a number outside 1 to 6; string 1 sits at index 0 and string 6 at index 5.
TonePlayer* ChordBlock::tone_player(int nomor_senar) const {
  return nomor_senar >= 1 && nomor_senar <= 6 ? tones_[size_t(nomor_senar - 1)] : nullptr;
}

void ChordBlock::arrange_on() {
  delete_->hide();
  anim_->play("arrange_on");
}

void ChordBlock::arrange_off() {
  // A block that never entered arrange mode has nothing to undo.
  if (!swap_->visible()) return;
  anim_->play("arrange_off");
}

// Sets by hand the state in which the arrange_on animation ends, so a rebuilt block does not fade
// in again; arrange_off can then play from it as usual.
void ChordBlock::show_arranging() {
  delete_->hide();
  swap_->show();
  swap_->opacity = 1.0;
  blocks_->opacity = 0.5;
}

void ChordBlock::_on_btn_delete_chord_pressed() {
  if (auto* pad = ChordsGuitar::current())
    ask_to_delete(*pad, "chord", *this, chord_display_name(dict_key));
}

void ChordBlock::erase_chord() {
  // When it was not saved, the pad is rebuilt with the chord as stored.
  save_pad_choice("the chord's removal from the pad", [this](Value& doc) {
    // The check is made on the document being edited, so a pad entry that is not a dictionary is
    // left alone.
    if (stored_pad_chords(doc).is_dict()) doc["current_active_chords"].dict().erase(dict_key);
  });
  // The rebuild comes last because it replaces the blocks, this one among them.
  if (auto* pad = ChordsGuitar::current()) pad->prepare_current_chord_block();
}

void ChordBlock::_on_Button_pressed() {
  if (auto* pad = ChordsGuitar::current()) pad->tukar_posisi_block(this);
}

// Painted from back to front: shadow, panel, the darker board under the strings, then a thin light
// edge. Every colour is faded by the effective opacity, so the block fades as a whole.
void ChordBlock::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  canvas.shadow({0, 4, size.x, size.y}, th::RADIUS, 10, th::faded(th::SHADOW, o));
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS, th::faded(th::PANEL, o));
  // The strings lie on a darker board, like the neck's.
  canvas.fill_rounded_rect({INFO_WIDTH - 4, 6, size.x - INFO_WIDTH - 2, size.y - 12},
                           th::RADIUS * 0.75, th::faded(Color::hex(0x17191D), o));
  canvas.stroke_rounded_rect({1, 1, size.x - 2, size.y - 2}, th::RADIUS, 2,
                             th::faded(Color::hex(0xFFFFFF, 22), o));
}

}  // namespace tavrin::app
