// The guitar screen's layout, in the units of the 720 x 1280 frame. The neck (background, fret
// wires, markers, strings and cells) is seen through the view `Camera`; the bar, the panels and
// the notes sit on layers of their own, in frame coordinates.

#include <string>
#include <vector>

#include "platform/scene/animation_player.h"
#include "platform/ui/theme.h"
#include "scenes/guitar/fast_settings.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/thumb_controls.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr int BAR_LAYER = 1;
constexpr int NOTE_LAYER = 2;
// The neck's drawn parts reach this far down the neck (the longest neck at the widest frets).
constexpr double NECK_LENGTH = 8000;
// Shared by the background, its binding and the six drawn strings, so a change here alters all
// three together.
constexpr double BG_HEIGHT = 2600;

// The latency note's backdrop takes every touch but those on the controls that sound in every
// mode: the open strings and the percussion pads stay playable while the note is read.
class NoteBackdrop : public ui::ColorRect {
 public:
  using ColorRect::ColorRect;
  // Not owned, and dereferenced on each touch test, so these controls have to live as long as the
  // backdrop does.
  std::vector<const ui::Control*> let_through;
  // Answers false over a listed control, which leaves that touch for the control beneath. The
  // point is converted to frame coordinates first because frame_rect() is in them, and a control
  // hidden itself or through a parent opens no gap in the backdrop.
  bool touch_hits(Vec2 local) const override {
    const Vec2 p = to_frame(local);
    for (const ui::Control* c : let_through)
      if (c->is_visible_in_tree() && c->frame_rect().contains(p)) return false;
    return ColorRect::touch_hits(local);
  }
};

ui::Button* bar_button(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), r);
  b->font_size = th::SMALL_FONT_SIZE;
  return b;
}

ui::ToggleButton* toggle(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::ToggleButton>(std::move(name), std::move(text), r);
  b->font_size = th::SMALL_FONT_SIZE;
  return b;
}

ui::Label* caption(ui::Control* parent, std::string name, std::string text, Rect r,
                   double size = th::SMALL_FONT_SIZE) {
  auto* l = parent->add<ui::Label>(std::move(name), std::move(text), r);
  l->font_size = size;
  l->color = th::MUTED;
  return l;
}

}  // namespace

// Creates the screen's nodes in an order the steps depend on: the bar, the panels and the preset
// controls are added under neck_setup_, which must therefore exist before build_bar runs. Many
// controls get only a provisional rect here; layout_bar_buttons and place_panels give them their
// real places once the guitar type and the bar's height count.
void Guitar::build_layout() {
  build_neck();
  auto* open_strings = add<scene::Node>("open_string_player");
  for (int n = 1; n <= 6; ++n)
    open_players_[size_t(n - 1)] =
        open_strings->add<Senar>("senar" + std::to_string(n), Global::GUITAR_BUS);
  auto* percussion = add<scene::Node>("percussion_player");
  for (int n = 1; n <= 4; ++n)
    perc_players_[size_t(n - 1)] =
        percussion->add<Senar>("p_" + std::to_string(n), Global::GUITAR_BUS);

  // Covers the whole frame from its origin, so the rects of its direct children read as frame
  // coordinates.
  neck_setup_ = add<ui::Control>("neck_setup", Rect{0, 0, 720, 1280});
  neck_setup_->layer = BAR_LAYER;
  build_bar();
  build_settings_panel();
  build_preset_panel();
  build_fretpos_controls();
  // The recorder's save popup: while it shows, the bar's panels stay closed.
  auto* record_popup = add<ui::Control>("record_popup", Rect{0, 0, 720, 1280});
  record_popup->layer = NOTE_LAYER;
  record_popup->add<ui::Panel>("popup", Rect{60, 420, 600, 360})->hide();
  build_recorder();
  // Has to follow build_bar, which fills op_buttons_ and perc_buttons_; the note copies those
  // pointers into its let-through list once, as it is built.
  build_latency_note();
}

void Guitar::build_neck() {
  bg_ = add<ui::TextureRect>("bg", render::ImagePtr{}, Rect{0, 0, 720, BG_HEIGHT});
  bg_->add<NeckBinding>("binding", BG_HEIGHT);
  dots_ = add<ui::Control>("dots", Rect{0, 0, 720, NECK_LENGTH});
  // The last argument singles out index 4, the entry 11.5 in DOT_FRETS, which is the space of fret
  // 12. Adding or removing an entry before it means changing this index as well.
  for (size_t i = 0; i < DOT_FRETS.size(); ++i)
    dot_nodes_.push_back(dots_->add<PositionDot>(
        "dot" + std::to_string(i + 1), Vec2{360, Grip::CELL_HEIGHT * DOT_FRETS[i]}, i == 4));

  frets_ = add<ui::Control>("frets", Rect{0, 0, 720, NECK_LENGTH});
  // The nut sits at neck y 0 and does not move with the fret range.
  frets_->add<FretWire>("0", 0.0, true);
  // Wire i is named by its number and starts i cell heights below the nut, which fits a fret range
  // of 0, the slider's starting value. Only these wires join the group "frets"; the nut stays out
  // of it, so whatever addresses the group leaves the nut alone.
  for (int i = 1; i <= FRET_WIRES; ++i) {
    auto* wire = frets_->add<FretWire>(std::to_string(i), Grip::CELL_HEIGHT * i, false);
    wire->add_to_group("frets");
    auto* anim = wire->add<scene::AnimationPlayer>("anim");
    // Fretless: the wires fade to faint lines; back to metal on release.
    anim->add_animation("fretless", 0.2)
        .track([wire](double o) { wire->opacity = o; }, {{0.0, 1.0}, {0.2, 0.12}});
    // Runs the fade above backwards. Its end values, 0.12 and 1.0, must stay the same as those of
    // "fretless", or a wire would jump in brightness when one animation follows the other.
    anim->add_animation("fret", 0.2)
        .track([wire](double o) { wire->opacity = o; }, {{0.0, 0.12}, {0.2, 1.0}});
  }

  senar_ = add<ui::Control>("senar", Rect{0, 0, 720, NECK_LENGTH});
  for (int n = 1; n <= 6; ++n) senar_->add<DrawnString>(std::to_string(n), n, BG_HEIGHT);

  neck_ = add<ui::Control>("neck", Rect{0, 0, 720, NECK_LENGTH});
  // Each string's row is named by the string number and holds cells 0 to 24. A cell is given only
  // its index along the neck, so the string it belongs to shows in its parent's name.
  for (int n = 1; n <= 6; ++n) {
    auto* row = neck_->add<ui::Control>(std::to_string(n),
                                        Rect{0, 0, 720, Grip::CELL_HEIGHT * CELLS_PER_STRING});
    for (int k = 0; k < CELLS_PER_STRING; ++k) row->add<Grip>(k);
  }

  camera_ = add<ui::Camera>("Camera");
  camera_->add_to_group("Camera");
}

// Creates the bar's controls and connects them to the Guitar's handlers. Names given here are part
// of the contract: layout_bar_buttons finds several of these controls by path and uses the results
// directly, so a renamed control has to be renamed there too.
void Guitar::build_bar() {
  auto* gui_bg = neck_setup_->add<ui::Panel>(
      "gui_bg", Rect{0, 1280 - EXPANDED_BAR_HEIGHT, 720, EXPANDED_BAR_HEIGHT});
  // Both backgrounds end at the frame's bottom edge: the expanded one is 350 tall and starts at
  // 930, the compact one is 224 tall and starts at 1056.
  auto* gui_bg2 = neck_setup_->add<ui::Panel>(
      "gui_bg2", Rect{0, 1280 - COMPACT_BAR_HEIGHT, 720, COMPACT_BAR_HEIGHT});
  gui_bg->radius = gui_bg2->radius = 0;

  auto* buttons = neck_setup_->add<ui::Control>("buttons", Rect{0, 0, 720, 1280});
  auto* open_string = buttons->add<ui::Control>("open_string", Rect{0, 0, 720, 1280});
  for (int n = 1; n <= 6; ++n) {
    Vec2 slot = OPEN_STRING_SLOTS[size_t(n - 1)];
    auto* b =
        open_string->add<HoldButton>("op_" + std::to_string(n), "", Rect{slot.x, slot.y, 109, 96});
    // The string number is captured by value, since the loop variable is gone by the time the
    // button is pressed.
    b->on_pressed = [this, n](const input::TouchEvent&) { _on_op_pressed(n); };
    b->on_released = [this, n] { _on_op_released(n); };
    op_buttons_[size_t(n - 1)] = b;
  }

  auto* gui = buttons->add<ui::Control>("gui", Rect{0, 0, 720, 1280});
  // The four controls of this row start with an empty rect and have no area to touch until
  // layout_bar_buttons has run.
  auto* setup = toggle(gui, "btn_neck_setup", "", Rect{});
  setup->draw_icon = draw_gear_icon;
  setup->on_toggled = [this](bool on) { _on_btn_neck_setup_toggled(on); };
  auto* preset = toggle(gui, "btn_preset", "FX", Rect{});
  preset->on_toggled = [this](bool on) { _on_btn_preset_toggled(on); };
  auto* sw = bar_button(gui, "switch_presset", "", Rect{});
  sw->draw_icon = draw_switch_icon;
  sw->press_on_down = true;
  sw->on_pressed = [this] { _on_switch_presset_pressed(); };
  auto* stop = bar_button(gui, "stop_all_sound", "", Rect{});
  stop->draw_icon = draw_stop_icon;
  stop->press_on_down = true;
  stop->on_pressed = [this] { _on_stop_all_sound_pressed(); };
  // recorder_ is looked at when the callback runs, not now: build_recorder comes after build_bar,
  // and while the pointer is null the answer is simply that no looper plays.
  add_thumb_controls(
      *gui, [this] { return recorder_ && recorder_->looper_is_playing; },
      [this](bool distortion) { prepare_app_type(distortion); });

  auto* additional = buttons->add<ui::Control>("additional", Rect{0, 0, 720, 1280});
  struct Hold {
    const char* name;
    const char* text;
    void (Guitar::*pressed)();
    void (Guitar::*released)();
  };
  // One loop wires the three hold buttons, each entry carrying its press and release methods as
  // member pointers. The pointers are copied into the lambdas because this list does not outlive
  // the loop.
  for (const Hold& h : {Hold{"muted_mode", "Mute", &Guitar::_on_muted_mode_pressed,
                             &Guitar::_on_muted_mode_released},
                        Hold{"fretless_mode", "Fretless", &Guitar::_on_fretless_mode_pressed,
                             &Guitar::_on_fretless_mode_released},
                        Hold{"autosrtum_mode", "Auto", &Guitar::_on_autosrtum_mode_pressed,
                             &Guitar::_on_autosrtum_mode_released}}) {
    auto* b = additional->add<HoldButton>(h.name, h.text, Rect{0, 0, 96, 96});
    b->find<ui::Label>("Label")->font_size = 22;
    // Held by its key as well, the button acts on the first hold and the last release.
    b->on_pressed = [this, b, f = h.pressed](const input::TouchEvent&) {
      if (!b->key_held) (this->*f)();
    };
    b->on_released = [this, b, f = h.released] {
      if (!b->key_held) (this->*f)();
    };
  }

  auto* percussion = buttons->add<ui::Control>("percussion", Rect{0, 0, 720, 1280});
  for (int n = 1; n <= 4; ++n) {
    auto* b = percussion->add<HoldButton>("perc_" + std::to_string(n), "", Rect{0, 0, 84, 96});
    b->face = render::Color::hex(0x33302A);
    // A pad has a press handler only; letting go of it calls nothing on the Guitar, unlike the
    // open strings and the hold buttons.
    b->on_pressed = [this, n](const input::TouchEvent&) { _on_perc_pressed(n); };
    perc_buttons_[size_t(n - 1)] = b;
  }
}

// The bar's bottom row: the panel toggles, the fast switch and stop-all, then the electric
// type's hold buttons or the fingerstyle's four pads.
void Guitar::layout_bar_buttons() {
  const bool finger = guitar_type() == Global::GITAR_FINGERSTYLE;
  const int count = finger ? 8 : 7;
  const double w = finger ? 84 : 96;
  // Spreads what the buttons leave of the width over the spaces between them and at both edges.
  // Seven buttons of 96 leave 48 for 8 gaps, 6 each; eight of 84 also leave 48, for 9 gaps of
  // about 5.3.
  const double gap = (720 - count * w) / (count + 1);
  const double y = 1280 - COMPACT_BAR_HEIGHT + 9;
  std::vector<ui::Control*> row;
  for (const char* p :
       {"neck_setup/buttons/gui/btn_neck_setup", "neck_setup/buttons/gui/btn_preset",
        "neck_setup/buttons/gui/switch_presset", "neck_setup/buttons/gui/stop_all_sound"})
    row.push_back(find<ui::Control>(p));
  // Only the controls of the current type are placed. Those of the other type keep the rect they
  // had, and nothing here shows or hides them.
  if (finger) {
    for (HoldButton* b : perc_buttons_) row.push_back(b);
  } else {
    for (const char* p :
         {"neck_setup/buttons/additional/muted_mode", "neck_setup/buttons/additional/fretless_mode",
          "neck_setup/buttons/additional/autosrtum_mode"})
      row.push_back(find<ui::Control>(p));
  }
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->set_rect({gap + double(i) * (w + gap), y, w, 96});
    // The label is a child with a size of its own, so it has to follow when the button's width
    // changes between 96 and 84. Controls without a child of that name are left as they are.
    if (auto* l = row[i]->find<ui::Label>("Label")) l->size = {w, 96};
  }
  place_recorder_buttons();
  // The thumb controls are given the bar's top edge, so this method has to run again whenever the
  // bar's height or the playing hand changes.
  place_thumb_controls(*find<ui::Control>("neck_setup/buttons/gui"), right_hand_mode(),
                       1280 - bar_height());
  place_fretpos_buttons();
}

// The panel's y is left at 0 because place_panels computes it from the panel's height. Inside,
// everything hangs off the bottom that build_neck_rows returns: with the rows starting at 80 that
// is 610, the fast settings begin at 624, and the two rows of links at 740 and 846 end at 942 of
// the panel's 962.
void Guitar::build_settings_panel() {
  auto* setup = neck_setup_->add<ui::Panel>("setup", Rect{16, 0, 688, 962});
  add_fade(setup);
  setup->hide();
  auto* title = caption(setup, "title", "Neck", Rect{24, 16, 400, 48}, th::TITLE_FONT_SIZE);
  title->color = th::TEXT;

  // The neck's own rows first: the fretboard settings and the four values with their sliders.
  const double rows_bottom = build_neck_rows(setup, 80);
  auto* fast = setup->add<FastSettings>();
  fast->position = {24, rows_bottom + 14};

  // Screens of their own, opened from here.
  struct Link {
    const char* name;
    const char* text;
    void (Guitar::*pressed)();
  };
  const std::array<Link, 6> links{
      Link{"btn_app_setup", "Settings", &Guitar::_on_btn_app_setup_pressed},
      Link{"btn_guide", "Guide", &Guitar::_on_btn_guide_pressed},
      Link{"btn_help", "Help", &Guitar::_on_btn_help_pressed},
      Link{"btn_playlist", "Records", &Guitar::_on_btn_playlist_pressed},
      Link{"btn_percussion_setting", "Drums", &Guitar::_on_btn_percussion_setting_pressed},
      Link{"bt_privacy_policy", "Privacy", &Guitar::_on_bt_privacy_policy_pressed}};
  // Three links to a row, by remainder and integer division: index 4 lands in column 1 of row 1,
  // at x 240.
  for (size_t i = 0; i < links.size(); ++i) {
    auto* b = bar_button(
        setup, links[i].name, links[i].text,
        Rect{24 + double(i % 3) * 216, rows_bottom + 130 + double(i / 3) * 106, 208, 96});
    // Copies the member pointer out of the table, which is local to this method.
    b->on_pressed = [this, f = links[i].pressed] { (this->*f)(); };
  }
}

// Lays out one row for the fretboard settings and four slider rows below it, starting at `top`,
// and returns the y at which the caller may go on. A further row means raising the count in the
// return value, and the panel's height with it.
double Guitar::build_neck_rows(ui::Control* setup, double top) {
  constexpr double ROW = 106;
  // The fretboard settings open with their toggle: the three drag targets, reset and OK.
  auto* fretboard = toggle(setup, "btn_fretboard", "Fretboard", Rect{24, top, 210, 96});
  fretboard->on_toggled = [this](bool on) { _on_btn_fretboard_toggled(on); };
  caption(setup, "fretboard_caption", "Spacing, zoom and position", Rect{254, top, 410, 96});
  // Reset and OK lie in the same area as the caption, x 254 to 664, so they cannot be shown
  // together with it. The call show_fretboard_setting_button(false) further down sets the state to
  // begin with.
  auto* reset = bar_button(setup, "btn_setup_neck_reset", "Reset", Rect{254, top, 200, 96});
  reset->on_pressed = [this] { _on_btn_setup_neck_reset_pressed(); };
  auto* ok = bar_button(setup, "btn_setup_neck_ok", "OK", Rect{464, top, 200, 96});
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_btn_setup_neck_ok_pressed(); };

  struct Row {
    const char* toggle;
    const char* text;
    const char* slider;
    double min, max, step, value;
    void (Guitar::*toggled)(bool);
  };
  // Layout values: frets one cell apart, no zoom, the view centred on the first frets. The
  // scroll's reach also follows the neck's length on screen (settle_neck).
  const std::array<Row, 4> rows{
      Row{"btn_fret_range", "Fret range", "fret_range", 0, 96, 1, 0,
          &Guitar::_on_btn_fret_range_toggled},
      Row{"btn_camera_zoom", "Zoom", "camera_zoom", 0, 2.5, 0.01, 0,
          &Guitar::_on_btn_camera_zoom_toggled},
      Row{"btn_camera_posx", "Position", "camera_posx", 160, 560, 1, 360,
          &Guitar::_on_btn_camera_posx_toggled},
      Row{nullptr, "Scroll", "camera_posy", 640, SCROLL_REACH, 1, 640, nullptr}};
  // Points at the slider members in the order of `rows`; one index ties a row to its member and to
  // its value label in slider_values_. Reordering one table without the other would connect
  // sliders to the wrong handlers.
  std::array<ui::Slider**, 4> targets{&fret_range_, &camera_zoom_, &camera_posx_, &camera_posy_};
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row 0 belongs to the fretboard settings, hence i + 1: with `top` at 80 the sliders start at
    // 186, 292, 398 and 504.
    const double y = top + double(i + 1) * ROW;
    const Row& r = rows[i];
    caption(setup, std::string(r.slider) + "_caption", r.text, Rect{24, y, 210, 96});
    // The scroll row has neither a toggle nor a method, and this test keeps its null member
    // pointer out of a callback. For the other rows the toggle takes the same rect as the caption.
    if (r.toggle) {
      auto* t = toggle(setup, r.toggle, r.text, Rect{24, y, 210, 96});
      t->on_toggled = [this, f = r.toggled](bool on) { (this->*f)(on); };
    }
    auto* s = setup->add<ui::Slider>(r.slider, Rect{254, y, 320, 96}, r.min, r.max, r.step);
    // Set without a signal, and the handlers are attached only after the loop, so building the
    // rows changes nothing on the neck.
    s->set_value_no_signal(r.value);
    *targets[i] = s;
    auto* value = caption(setup, std::string(r.slider) + "_value", "", Rect{584, y, 80, 96});
    value->align = render::Align::Right;
    value->color = th::TEXT;
    slider_values_[i] = value;
  }
  fret_range_->on_value_changed = [this](double v) { _on_fret_range_value_changed(v); };
  camera_zoom_->on_value_changed = [this](double v) { _on_camera_zoom_value_changed(v); };
  camera_posx_->on_value_changed = [this](double v) { _on_camera_posx_value_changed(v); };
  camera_posy_->on_value_changed = [this](double v) { _on_camera_posy_value_changed(v); };
  show_fretboard_setting_button(false);

  // Above the panel: what to do once a target is chosen, until the first drag.
  setup_guide_ = neck_setup_->add<DragHint>("setup_guide", Rect{80, 24, 560, 150});
  return top + 5 * ROW;
}

// Vertical places are left at 0 for place_panels, and the container's height of 560 lasts only
// until fill_preset_list fits it to the presets. The list button and the edit toggle stand side by
// side, at x 16 to 346 and 374 to 704.
void Guitar::build_preset_panel() {
  auto* container = neck_setup_->add<ui::Panel>("preset_container", Rect{16, 0, 688, 560});
  add_fade(container);
  container->hide();
  auto* title = caption(container, "title", "Presets", Rect{24, 16, 400, 48}, th::TITLE_FONT_SIZE);
  title->color = th::TEXT;
  container->add<ui::Control>("list", Rect{0, 80, 688, 480});

  auto* prepare =
      bar_button(neck_setup_, "btn_prepare_preset", "Preset list", Rect{16, 0, 330, 96});
  prepare->on_pressed = [this] { _on_btn_prepare_preset_pressed(); };
  prepare->hide();
  add_fade(prepare);

  auto* option = neck_setup_->add<ui::Control>("preset_option", Rect{0, 0, 720, 1280});
  auto* edit = toggle(option, "btn_preset_edit", "Create", Rect{374, 0, 330, 96});
  edit->on_toggled = [this](bool on) { _on_btn_preset_edit_toggled(on); };
  edit->hide();
  add_fade(edit);
  auto* available = option->add<ui::Panel>("available_preset", Rect{374, 0, 330, 122});
  available->hide();
  auto* create = bar_button(available, "btn_preset_new", "New preset", Rect{12, 13, 306, 96});
  create->on_pressed = [this] { _on_btn_preset_new_pressed(); };
}

// Rebuilds the buttons from the stored names, so it has to run again after "current_presets"
// changes. The old buttons go first, before the stored value is checked: if that is not a list,
// the panel stays empty and keeps its height.
void Guitar::fill_preset_list() {
  auto* list = find<ui::Control>("neck_setup/preset_container/list");
  if (!list) return;
  while (list->child_count() > 0) list->remove_child(list->child(0));
  const Value& current = global().appdata["current_presets"];
  if (!current.is_list()) return;
  int i = 0;
  for (const Value& name : current.as_list()) {
    // Entries that are not text take up no slot, and names past the twelfth are ignored, which
    // limits the grid to six rows of two.
    if (!name.is_text() || i >= 12) continue;
    const std::string preset = name.as_text();
    auto* b = list->add<ui::Button>("preset_" + std::to_string(i), preset,
                                    Rect{24 + double(i % 2) * 328, double(i / 2) * 106, 312, 96});
    b->font_size = th::SMALL_FONT_SIZE;
    // The lambda holds its own copy of the name and so does not depend on the stored list staying
    // unchanged.
    b->on_pressed = [this, preset] { apply_preset_from_panel(preset); };
    ++i;
  }
  // The panel fits its list.
  list->size.y = double((i + 1) / 2) * 106;
  auto* container = find<ui::Control>("neck_setup/preset_container");
  // The heading's 80 and a margin of 6 are added to the rounded-up rows: five presets make three
  // rows, 318, and a panel of 404.
  container->size.y = 80 + list->size.y + 6;
  // A panel is placed by its bottom edge, so a new height calls for a new y.
  place_panels();
}

// The panels sit just above the bar, higher when the open strings take the bar's top row.
void Guitar::place_panels() {
  // Each control's y is its intended bottom minus its current height, so this has to run after a
  // change of the bar's height or of a panel's size. With the bar's top at 1056, a button 96 tall
  // ends at 1046 and starts at 950. Missing controls are skipped.
  const double bar_top = 1280 - bar_height();
  auto place_bottom = [](ui::Control* c, double bottom) {
    if (c) c->position.y = bottom - c->size.y;
  };
  place_bottom(find<ui::Control>("neck_setup/setup"), bar_top - 10);
  auto* presets = find<ui::Control>("neck_setup/preset_container");
  // The 116 leaves room for the row of buttons below: 10 above the bar, 96 for the buttons and 10
  // between them and the panel.
  place_bottom(presets, bar_top - 116);
  for (const char* p :
       {"neck_setup/btn_prepare_preset", "neck_setup/preset_option/btn_preset_edit"})
    place_bottom(find<ui::Control>(p), bar_top - 10);
  place_bottom(find<ui::Control>("neck_setup/preset_option/available_preset"), bar_top - 116);
}

void Guitar::build_latency_note() {
  auto* note =
      add<NoteBackdrop>("latency_note", Rect{0, 0, 720, 1280}, render::Color::hex(0x000000, 150));
  note->layer = NOTE_LAYER;
  note->filter = scene::TouchFilter::Stop;
  for (ui::Control* b : op_buttons_) note->let_through.push_back(b);
  for (ui::Control* b : perc_buttons_) note->let_through.push_back(b);
  note->hide();
  auto* card = note->add<ui::Panel>("card", Rect{50, 416, 620, 440});
  auto* title = caption(card, "title", "Sound delay", Rect{32, 28, 556, 52}, th::TITLE_FONT_SIZE);
  title->color = th::TEXT;
  auto* text = caption(card, "teks",
                       "For the shortest delay between touch and sound, play through wired "
                       "headphones or the phone's speaker. Bluetooth headphones and speakers add "
                       "a noticeable delay.",
                       Rect{32, 96, 556, 200});
  // The text wraps and starts at the top of its box, which ends at 296, 16 above the buttons.
  text->autowrap = true;
  text->vertical_center = false;
  text->color = th::TEXT;
  auto* ok = bar_button(card, "btn_ok", "OK", Rect{32, 312, 260, 96});
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_latency_note_ok_pressed(); };
  auto* dont = bar_button(card, "btn_dont_show", "Don't show again", Rect{308, 312, 280, 96});
  dont->font_size = 24;
  dont->on_pressed = [this] { _on_latency_note_dont_show_pressed(); };
  // The note fades in and its card rises into place.
  constexpr double FADE = 0.25;
  // The resting place is read from the card before the animation can move it, so changing the
  // card's rect moves the animation too. The card starts 40 lower, at y 456, and ends exactly at
  // 416.
  const Vec2 home = card->position;
  note->add<scene::AnimationPlayer>("anim")
      ->add_animation("show", FADE)
      .track([note](double o) { note->opacity = o; }, {{0.0, 0.0}, {FADE, 1.0}})
      .track_vec2(std::function<void(Vec2)>([card](Vec2 p) { card->position = p; }),
                  {{0.0, home + Vec2{0, 40}}, {FADE, home}});
}

}  // namespace tavrin::app
