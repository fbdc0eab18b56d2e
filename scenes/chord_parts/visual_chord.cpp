/*
 * Turns a chord record into a pressable diagram that can put the chord on the pad or delete it.
 * The fields must be filled before the node becomes ready, since _ready copies the title, capo
 * flag and base fret into child labels and adds the marks from frets and fingers. A press takes
 * one of two paths: in delete mode it opens a question whose yes comes back through erase_chord,
 * otherwise it stores the record under pad_key and changes to the pad screen. Either way the
 * diagram or the screen goes only once the save has succeeded.
 */
#include "scenes/chord_parts/visual_chord.h"

#include <algorithm>

#include "platform/scene/scene_tree.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/dialogs/popup.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr double DOT_RADIUS = 22;
constexpr double RING_RADIUS = 14;
constexpr double CROSS_RADIUS = 13;
// Centred over the box; beside the capo sign when there is one.
constexpr Rect TITLE{14, 6, 304, 44};
// Ends at x 266, two short of the capo tag at 268; the wider TITLE reaches 318 and would run under
// the tag.
constexpr Rect TITLE_BESIDE_CAPO{14, 6, 252, 44};

// "capo" on a small tag beside the title.
class CapoSign : public ui::Control {
 public:
  CapoSign() : ui::Control("capo", Rect{268, 10, 78, 34}) {}
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    // The outline is inset by 1, so its height is 32 and the radius 34 / 2 - 1 = 16 makes both
    // ends half circles.
    canvas.stroke_rounded_rect({1, 1, size.x - 2, size.y - 2}, size.y / 2 - 1, 2.5,
                               th::faded(th::ACCENT, o));
    canvas.text("capo", {size.x / 2, (size.y - 22) / 2}, 22, th::faded(th::ACCENT, o),
                render::Align::Center);
  }
};

// A red badge with a cross: pressing deletes.
class DeleteSign : public ui::Control {
 public:
  DeleteSign() : ui::Control("del_icon", Rect{298, 4, 52, 52}) {}
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    const double r = size.x / 2;
    canvas.fill_circle({r, r}, r, th::faded(th::RECORDING, o));
    // With r = 26 the arms reach about 10.9 along each axis, some 15.4 from the centre, so the
    // cross stays well inside the disc.
    const double d = r * 0.42;
    canvas.line({r - d, r - d}, {r + d, r + d}, 5, th::faded(th::TEXT, o));
    canvas.line({r + d, r - d}, {r - d, r + d}, 5, th::faded(th::TEXT, o));
  }
};

// Yields six values whatever the list holds: a short list leaves the remaining places at the
// fallback, and entries past the sixth are ignored.
std::array<int, 6> six_ints(const Value& v, int fallback) {
  std::array<int, 6> out;
  out.fill(fallback);
  const List& list = v.as_list();
  for (size_t i = 0; i < out.size() && i < list.size(); ++i) out[i] = int(list[i].as_int(fallback));
  return out;
}

}  // namespace

const ChordGrid VisualChord::GRID{
    {292, 242, 191, 141, 90, 40}, 66, {136, 196, 256, 314}, {106, 166, 226, 286, 342}};

VisualChord::VisualChord() : ui::Button("visual_chord", "", Rect{0, 0, WIDTH, HEIGHT}) {
  name_ = add<ui::Label>("name", "", TITLE);
  name_->font_size = 30;
  name_->align = render::Align::Center;
  capo_ = add<CapoSign>();
  // Hidden until _ready, because the record is not known yet at construction.
  capo_->hide();
  base_fret_ = add<ui::Label>("base_fret", "", Rect{308, 116, 48, 40});
  base_fret_->font_size = th::SMALL_FONT_SIZE;
  base_fret_->align = render::Align::Center;
  base_fret_->color = th::MUTED;
  del_icon_ = add<DeleteSign>();
  del_icon_->hide();
  on_pressed = [this] { _on_visual_chord_pressed(); };
}

// senar is a string number from 1 to 6, not an index into frets.
Vec2 VisualChord::black_hole_pos(int senar, int row) {
  return {GRID.x_of(senar), GRID.y_of(row)};
}

Vec2 VisualChord::open_string_hole_x_pos(int senar) {
  return {GRID.x_of(senar), GRID.mark_y};
}

Vec2 VisualChord::barres_pos(int row) {
  return {(GRID.x_of(6) + GRID.x_of(1)) / 2, GRID.y_of(row)};
}

// Leaves user_chord_name and use_barres alone, so the owner sets those separately. Labels and
// marks are not refreshed here.
void VisualChord::set_record(const Value& r) {
  key = r["key"].as_text();
  suffix = r["suffix"].as_text();
  // A fret missing from the record becomes -1 and is drawn as a cross; a missing finger becomes 0.
  frets = six_ints(r["frets"], -1);
  fingers = six_ints(r["fingers"], 0);
  // Held at 1 or more, so a stored 0 reads as fret 1.
  base_fret = std::max(1, int(r["base_fret"].as_int(1)));
  barres.clear();
  for (const Value& b : r["barres"].as_list()) barres.push_back(int(b.as_int()));
  capo = r["capo"].as_bool();
}

Value VisualChord::record() const {
  return chord_record(key, suffix, ChordPosition{frets, fingers, base_fret, barres, capo});
}

// A named chord is keyed by its name alone, so two names for the same fingering can both be on the
// pad.
std::string VisualChord::pad_key() const {
  return user_chord_name.empty() ? chord_pad_key(record()) : user_chord_name;
}

std::string VisualChord::title() const {
  return user_chord_name.empty() ? key + " " + suffix : user_chord_name;
}

void VisualChord::set_delete_mode(bool on) {
  delete_mode_ = on;
  del_icon_->set_visible(on);
}

void VisualChord::_ready() {
  name_->set_text(title());
  capo_->set_visible(capo);
  name_->set_rect(capo ? TITLE_BESIDE_CAPO : TITLE);
  base_fret_->set_text(std::to_string(base_fret));
  add_marks();
  if (use_barres) generate_barres();
  // Done after the marks and the bar are added, so that the badge comes behind them in child order
  // and is drawn on top.
  move_child(del_icon_, -1);
}

void VisualChord::add_marks() {
  for (int s = 1; s <= 6; ++s) {
    // frets starts with string 6, so string 6 is index 0 and string 1 is index 5; fingers is read
    // the same way below.
    const int f = frets[size_t(6 - s)];
    const std::string at = std::to_string(s);
    if (f == -1) {
      add<XMark>("x_s" + at, open_string_hole_x_pos(s), CROSS_RADIUS);
    } else if (f == 0) {
      add<Hole>("hole_s" + at, open_string_hole_x_pos(s), RING_RADIUS);
    } else if (f >= 1 && f <= 4) {
      // The fret value is used directly as a row of the box, whose first row is labelled with
      // base_fret. Values outside -1 to 4 get no mark.
      auto* dot = add<BlackHole>("black_hole_" + at + "_" + std::to_string(f), black_hole_pos(s, f),
                                 DOT_RADIUS);
      dot->set_finger_num(fingers[size_t(6 - s)]);
    }
  }
}

// Works from fingers and frets and does not read the barres field. For frets 1 3 3 2 1 1 with
// fingers 1 3 4 2 1 1, finger 1 is counted three times, the search from string 6 stops at once
// with lowest = 6, and the bar spans all six strings.
void VisualChord::generate_barres() {
  if (std::count(fingers.begin(), fingers.end(), 1) < 2) return;
  // The bar runs from the lowest string fretted on row 1 to string 1.
  int lowest = 0;
  for (int s = 6; s >= 1 && !lowest; --s)
    if (frets[size_t(6 - s)] == 1) lowest = s;
  // Also covers lowest = 0, when no string is fretted on row 1.
  if (lowest < Barre::MIN_SPAN) return;
  auto* bar = add<Barre>(lowest, GRID, barres_pos(1).y, DOT_RADIUS);
  bar->set_finger_number(1);
  // Under the dots, so each string's own dot stays readable on the bar.
  move_child(bar, 0);
}

void VisualChord::erase_chord() {
  Global& g = global();
  // A chord no longer in the document, or a diagram without a user chord name stored there, is
  // left as it is: nothing is saved and on_deleted is not called.
  if (!stored_user_chords(g.chordsdata).as_dict().contains(user_chord_name)) return;
  const bool saved = save_pad_choice("the chord's deletion", [this](Value& doc) {
    doc["user_custom_chord"].dict().erase(user_chord_name);
  });
  if (!saved) return;  // it stays listed: it is still stored
  // Queued before the call-back, so a listener that lays out the list again can already tell this
  // diagram from those that stay.
  queue_free();
  if (on_deleted) on_deleted(*this);
}

void VisualChord::_on_visual_chord_pressed() {
  Global& g = global();
  if (delete_mode_) {
    // The question is placed on the current scene rather than on this diagram, and its yes calls
    // erase_chord.
    if (tree() && tree()->current_scene())
      ask_to_delete(*tree()->current_scene(), "chord", *this, user_chord_name);
    return;
  }
  const std::string at = pad_key();
  // A key already on the pad is refused rather than overwritten, and the player stays on this
  // screen.
  if (stored_pad_chords(g.chordsdata).as_dict().contains(at)) {
    popup().show_popup(TAKEN_NOTICE);
    return;
  }
  const bool saved = save_pad_choice("the chord on the pad", [&](Value& doc) {
    doc["current_active_chords"].dict().set(at, record());
  });
  if (!saved) return;  // the pad stays as stored
  if (tree()) tree()->change_scene(CHORD_PAD_SCREEN);
}

void VisualChord::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  const Rect card{0, 0, size.x, size.y};
  canvas.fill_rounded_rect(card, th::RADIUS,
                           th::faded(is_held() ? chord_ink::CARD_HELD : chord_ink::CARD, o));
  if (delete_mode_)
    canvas.stroke_rounded_rect({2, 2, size.x - 4, size.y - 4}, th::RADIUS - 2, 4,
                               th::faded(th::RECORDING, o));
  // Only the card and the grid are drawn here; dots, rings, crosses and the bar are child nodes.
  draw_chord_grid(canvas, GRID, base_fret == 1, o);
}

}  // namespace tavrin::app
