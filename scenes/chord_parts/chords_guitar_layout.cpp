// The chord pad's elements: the blocks' container over the whole screen above the bar, the bar
// with the edit-menu toggle and the buttons it swaps, the add and sound menus over the bar, the
// first-visit guide and the recorder's parts.

#include "platform/scene/animation_player.h"
#include "platform/scene/timer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/widgets/icons.h"
#include "scenes/recorder/recorder.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;
using render::Rect;

namespace {

constexpr int POPUP_LAYER = 2;
// The bar takes the bottom COMPACT_BAR_HEIGHT of the 1280 high frame; blocks and menus are fitted
// above this line.
constexpr double BAR_TOP = 1280 - COMPACT_BAR_HEIGHT;
constexpr double MARGIN = 8;
// Eight blocks of 184 units, the first centred at 1242 and each next 184 higher, fill the
// space above the bar: the container is scaled to fit them.
constexpr double STACK_TOP = 1242 - 184.0 * 7 - ChordBlock::HEIGHT / 2;
// Blocks are placed by their centres, so half a height is added below the first one here and above
// the eighth in STACK_TOP.
constexpr double STACK_BOTTOM = 1242 + ChordBlock::HEIGHT / 2;
// The stack is 184 * 7 + HEIGHT units high and must fit BAR_TOP less a margin at each end. One
// factor serves both axes, so the blocks keep their proportions.
constexpr double CHORDS_SCALE = (BAR_TOP - 2 * MARGIN) / (STACK_BOTTOM - STACK_TOP);
constexpr double BLOCK_LEFT = 458 - ChordBlock::WIDTH / 2;
constexpr double SLOT_WIDTH = 150;
// Four slots leave 720 - 600 = 120, shared by five gaps of 24: the slots start at 24, 198, 372 and
// 546, and the last ends at 696, 24 short of the edge.
constexpr double SLOT_GAP = (720 - 4 * SLOT_WIDTH) / 5;
constexpr double MENU_WIDTH = 420;
constexpr double ENTRY_HEIGHT = 96;

Rect slot(int i) {
  return {SLOT_GAP + i * (SLOT_WIDTH + SLOT_GAP), BAR_TOP + 9, SLOT_WIDTH, 96};
}

// The icon is a plain function pointer, so a lambda passed here cannot capture anything.
ui::ToggleButton* bar_toggle(ui::Control* bar, const char* name, int at,
                             void (*icon)(render::Canvas&, const Rect&, Color)) {
  auto* t = bar->add<ui::ToggleButton>(name, "", slot(at));
  t->draw_icon = icon;
  return t;
}

// Builds a hidden panel whose bottom edge sits 12 above the bar, so more entries make it grow
// upward. Buttons are appended to made in the order of entries, and callers attach their handlers
// by that index.
ui::Panel* menu(ui::Control* parent, const char* name, double x,
                std::initializer_list<std::pair<const char*, const char*>> entries,
                std::vector<ui::Button*>* made) {
  // Each entry takes its height plus a gap of 12, and the final 4 turns the last gap into a margin
  // of 16. Two entries give 16 + 2 * 108 + 4 = 236, with the second button ending at 220.
  const double h = 16 + double(entries.size()) * (ENTRY_HEIGHT + 12) + 4;
  auto* panel = parent->add<ui::Panel>(name, Rect{x, BAR_TOP - 12 - h, MENU_WIDTH, h});
  panel->filter = scene::TouchFilter::Stop;
  add_fade(panel);
  panel->hide();
  double y = 16;
  for (const auto& [entry, text] : entries) {
    auto* b = panel->add<ui::Button>(entry, text, Rect{16, y, MENU_WIDTH - 32, ENTRY_HEIGHT});
    b->font_size = th::FONT_SIZE;
    made->push_back(b);
    y += ENTRY_HEIGHT + 12;
  }
  return panel;
}

// The guide's finger: a lit disc with a soft ring, drawn where the animation moves it.
class GuideFinger : public ui::Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "GuideFinger"; }
  void draw(render::Canvas& canvas) override {
    // The node's opacity is worked into each colour, so the finger fades along with the guide
    // around it.
    const double o = effective_opacity();
    const Vec2 m{size.x / 2, size.y / 2};
    // The smaller side sets the radius, which keeps the finger round and inside its rect: at 96 by
    // 96 the soft ring reaches 48 and the disc 28.8.
    const double r = std::min(size.x, size.y) / 2;
    canvas.fill_circle(m, r, th::faded(th::ACCENT.with_alpha(70), o));
    canvas.fill_circle(m, r * 0.6, th::faded(th::ACCENT, o));
    canvas.stroke_circle(m, r * 0.6, 3, th::faded(Color::hex(0xFFFFFF, 180), o));
  }
};

}  // namespace

// The order of the steps matters: the guide converts block positions through chords_, so the
// container's scale and position are set first, and the recorder needs buttons_, which build_bar
// makes.
void ChordsGuitar::build_layout() {
  add<ui::ColorRect>("bg", Rect{0, 0, 720, 1280}, th::STAGE);
  chords_ = add<ui::Control>("chords", Rect{0, 0, 0, 0});
  chords_->scale = {CHORDS_SCALE, CHORDS_SCALE};
  // Cancels the scaled offset of the stack's corner, so the first block's left edge and the eighth
  // block's top edge both land MARGIN inside the frame. The stack's bottom then falls at BAR_TOP -
  // MARGIN.
  chords_->position = {MARGIN - BLOCK_LEFT * CHORDS_SCALE, MARGIN - STACK_TOP * CHORDS_SCALE};
  // What is left of the frame above the bar, in the container's own units.
  chords_->size = (Vec2{720, BAR_TOP} - chords_->position) * (1 / CHORDS_SCALE);
  build_guide();
  build_bar();
  build_menus();
  auto* record_popup = add<ui::Control>("record_popup", Rect{0, 0, 720, 1280});
  record_popup->layer = POPUP_LAYER;
  record_popup->add<ui::Panel>("popup", Rect{60, 420, 600, 360})->hide();
  build_recorder();
}

void ChordsGuitar::build_bar() {
  auto* bar_bg = add<ui::Panel>("bar_bg", Rect{0, BAR_TOP, 720, COMPACT_BAR_HEIGHT});
  bar_bg->radius = 0;
  buttons_ = add<ui::Control>("buttons", Rect{0, 0, 720, 1280});
  auto* edit = bar_toggle(buttons_, "btn_menu_edit", 0, draw_pencil_icon);
  edit->on_toggled = [this](bool on) { _on_btn_menu_edit_toggled(on); };
  auto* sound = bar_toggle(buttons_, "btn_change_sound", 2, draw_sound_icon);
  sound->on_toggled = [this](bool on) { _on_btn_change_sound_toggled(on); };
  auto* setting = buttons_->add<ui::Button>("btn_setting", "", slot(3));
  setting->draw_icon = draw_gear_icon;
  setting->on_pressed = [this] { _on_btn_setting_pressed(); };
  auto* add_chord = bar_toggle(buttons_, "btn_add_chord", 1, draw_plus_icon);
  add_chord->on_toggled = [this](bool on) { _on_btn_add_chord_toggled(on); };
  auto* delete_chord = bar_toggle(buttons_, "btn_edit_chord", 2, draw_trash_icon);
  delete_chord->on_toggled = [this](bool on) { _on_btn_edit_chord_toggled(on); };
  auto* arrange = bar_toggle(buttons_, "btn_arrange_chord", 3, draw_swap_icon);
  arrange->on_toggled = [this](bool on) { _on_btn_arrange_chord_toggled(on); };
  // These three share slots 1 to 3 with the record, sound and settings buttons, so they start
  // hidden to keep one button to a slot. The casts give the list a single element type, which the
  // loop needs.
  for (ui::Control* c :
       {static_cast<ui::Control*>(add_chord), static_cast<ui::Control*>(delete_chord),
        static_cast<ui::Control*>(arrange)})
    c->hide();
}

void ChordsGuitar::build_menus() {
  std::vector<ui::Button*> made;
  main_menu_ =
      menu(this, "main_menu", SLOT_GAP,
           {{"add_standar_chord", "Chord library"}, {"add_user_chord", "My chords"}}, &made);
  made[0]->on_pressed = [this] { _on_add_standar_chord_pressed(); };
  made[1]->on_pressed = [this] { _on_add_user_chord_pressed(); };
  // Emptied so that the indexes below start again at 0 for the second menu.
  made.clear();
  // Lined up with the last slot's right edge: the left side is at 720 - 24 - 420 = 276 and the
  // right side at 696.
  sound_menu_ =
      menu(this, "main_menu_change_sound", 720 - SLOT_GAP - MENU_WIDTH,
           {{"btn_steel_sound", "Steel strings"}, {"btn_nylon_sound", "Nylon strings"}}, &made);
  made[0]->on_pressed = [this] { _on_btn_steel_sound_pressed(); };
  made[1]->on_pressed = [this] { _on_btn_nylon_sound_pressed(); };
}

void ChordsGuitar::build_guide() {
  // Over the first block: a finger sweeps across its strings and back.
  const Rect first = [&] {
    // block_place gives a centre in the container's units. Both corners go through to_frame
    // because the guide is laid out in frame units, outside the scaled container.
    const Vec2 c = block_place(0);
    const Vec2 tl = chords_->to_frame({c.x - ChordBlock::WIDTH / 2, c.y - ChordBlock::HEIGHT / 2});
    const Vec2 br = chords_->to_frame({c.x + ChordBlock::WIDTH / 2, c.y + ChordBlock::HEIGHT / 2});
    return Rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  }();
  setup_guide_ = add<ui::Control>("setup_guide", Rect{0, 0, 720, 1280});
  setup_guide_->hide();
  // Starts 150 above the block and is 120 high, which leaves a gap of 30 between the card and the
  // block.
  auto* card = setup_guide_->add<ui::Panel>("card", Rect{60, first.y - 150, 600, 120});
  auto* text = card->add<ui::Label>("teks", "Slide a finger across a chord's strings to strum it",
                                    Rect{24, 0, 552, 120});
  text->autowrap = true;
  text->align = render::Align::Center;
  text->font_size = th::SMALL_FONT_SIZE;
  text->color = th::TEXT;
  constexpr double SIDE = 96;
  auto* finger = setup_guide_->add<GuideFinger>("finger", Rect{0, 0, SIDE, SIDE});
  // The sweep starts past the block's info part. INFO_WIDTH is in block units, so it is scaled
  // before being added to a frame coordinate.
  const double strings_left = first.x + ChordBlock::INFO_WIDTH * CHORDS_SCALE;
  const Vec2 left{strings_left, first.y + first.h / 2 - SIDE / 2};
  // A position is the finger's left edge, so stopping SIDE short puts its right edge flush with
  // the block's.
  const Vec2 right{first.x + first.w - SIDE, left.y};
  auto* anim = setup_guide_->add<scene::AnimationPlayer>("anim");
  // The finger crosses in 0.7 s, rests 0.1 s, returns by 1.5 s and rests again. The last key
  // equals the first, so a repeat starts without a jump. The track writes through a raw pointer,
  // so the finger must live as long as the player; both belong to setup_guide_.
  anim->add_animation("kanan_kiri", 1.6, true)
      .track_vec2([finger](Vec2 p) { finger->position = p; },
                  {{0.0, left}, {0.7, right}, {0.8, right}, {1.5, left}, {1.6, left}});
  timer_hide_anim_ = setup_guide_->add<scene::Timer>("timer_hide_anim", GUIDE_SECONDS, true);
  timer_hide_anim_->on_timeout = [this] { _on_timer_hide_anim_timeout(); };
}

void ChordsGuitar::build_recorder() {
  RecorderHost host;
  host.screen = this;
  host.bar = buttons_;
  host.stop_all_sound = [this] { stop_all_sound(); };
  // Closing the panels also puts app_mode back to SOLO_MODE, so an edit mode does not stay on
  // behind them.
  host.close_panels = [this] {
    global().app_mode = Global::SOLO_MODE;
    hide_sound_menu();
  };
  host.record_button_stops = true;
  host.has_looper = false;
  host.enable_bar = [this](bool enabled) { set_bar_enabled(enabled); };
  recorder_ = std::make_unique<Recorder>(std::move(host));
  // Slot 1 is wider than the button, so half the spare width goes on each side. The lookup has to
  // follow the Recorder's construction, because build_bar itself adds no btn_record.
  const Rect r = slot(1);
  buttons_->find<ui::Control>("btn_record")
      ->set_rect({r.x + (r.w - Recorder::BUTTON_SIDE) / 2, r.y, Recorder::BUTTON_SIDE,
                  Recorder::BUTTON_SIDE});
}

}  // namespace tavrin::app
