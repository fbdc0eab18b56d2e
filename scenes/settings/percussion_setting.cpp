/*
 * Lets the player hear four drum pads and pick the sound of each from the percussion library. The
 * constructor builds a pad, a sample player and a selector per number, and _ready then fills them
 * from the document in memory. A pick travels from the selector through select_update_button_sound
 * into the document, the pad's face and its player in one step; if the save fails, _ready runs
 * again to bring back the stored state. Selector items and library entries share their order, so
 * an item's index is also the library index.
 */
#include "scenes/settings/percussion_setting.h"

#include "platform/render/frame.h"
#include "platform/ui/theme.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/percussion_names.h"
#include "scenes/settings/setting_widgets.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// Two pads side by side with a gap of 16 reach from x = 24 to 696.
constexpr double PAD_W = 328, PAD_H = 300;
constexpr double ITEMS_GAP = 16;
// One cell holds the pad, the gap, the selector of height 96 and 40 of free space: 300 + 16 + 96 +
// 40 = 452. The two rows therefore start at 140 and 592.
constexpr double CELL_H = PAD_H + ITEMS_GAP + 96 + 40;
constexpr double GRID_TOP = 140;

// A drum pad: its sound's short name large, the full name under it, lit while struck.
class DrumPad : public ui::Button {
 public:
  // The number is 1-based and serves only the "Pad n" line. The sound is left empty here and is
  // set later by _ready or by a pick.
  DrumPad(std::string name, int number, Rect r) : Button(std::move(name), "", r), number_(number) {
    press_on_down = true;
  }
  std::string_view type_name() const override { return "DrumPad"; }
  std::string sound;
  // Gives the library's key of the sound, whereas draw shows the caption and the full name derived
  // from that key.
  std::string display_text() const override { return sound; }
  void draw(render::Canvas& canvas) override {
    // The opacity goes into every colour below, so the pad fades as a whole along with its
    // parents.
    const double o = effective_opacity();
    const Rect r{0, 0, size.x, size.y};
    const bool lit = is_held();
    canvas.shadow(r, th::RADIUS, 12, th::faded(th::SHADOW, o));
    canvas.fill_rounded_rect(r, th::RADIUS * 1.5,
                             th::faded(lit ? th::ACCENT : render::Color::hex(0x33302A), o));
    canvas.stroke_rounded_rect({10, 10, size.x - 20, size.y - 20}, th::RADIUS, 3,
                               th::faded(render::Color::hex(0xFFFFFF, lit ? 90 : 30), o));
    // While lit, the pad is filled with the accent colour, so both text colours switch to the
    // stage colour to stand out from it.
    const render::Color ink = th::faded(lit ? th::STAGE : th::TEXT, o);
    const render::Color muted = th::faded(lit ? th::STAGE : th::MUTED, o);
    canvas.text("Pad " + std::to_string(number_), {24, 22}, 24, muted, render::Align::Left);
    canvas.text(percussion_pad_caption(sound), {size.x / 2, size.y / 2 - 40}, 54, ink,
                render::Align::Center);
    canvas.text(percussion_full_name(sound), {size.x / 2, size.y - 70}, th::SMALL_FONT_SIZE, muted,
                render::Align::Center);
  }

 private:
  int number_;
};

}  // namespace

PercussionSetting::PercussionSetting() : ui::Control("percussion_setting", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  add_screen_header(this, "Drum pads", [this] { _on_exit_pressed(); });
  auto* button = add<ui::Control>("button", render::FRAME);
  for (int n = 1; n <= PADS; ++n) {
    // Pads run left to right, then down: pad 3 sits at (24, 592) and pad 4 at (368, 592).
    const double x = 24 + double((n - 1) % 2) * (PAD_W + 16);
    const double y = GRID_TOP + double((n - 1) / 2) * CELL_H;
    // pad_name gives both the node's name and the key under which the document stores the sound,
    // so changing it would lose the sounds already stored.
    auto* pad = button->add<DrumPad>(pad_name(n), n, Rect{x, y, PAD_W, PAD_H});
    pad->on_pressed = [this, n] { _on_perc_pressed(n); };
    pads_[size_t(n - 1)] = pad;
    players_[size_t(n - 1)] = pad->add<Senar>("player", Global::GUITAR_BUS);
    // The selector is a child of the pad, so its position counts from the pad's corner: 316 down,
    // just below the face.
    auto* items = pad->add<ui::OptionButton>("items", Rect{0, PAD_H + ITEMS_GAP, PAD_W, 96});
    items->font_size = th::SMALL_FONT_SIZE;
    // Listed by what a player calls them; the library's order says which sound each is.
    for (const auto& [sound, label] : percussion_name_init_library())
      items->add_item(percussion_full_name(sound));
    items->on_item_selected = [this, n](int i) { _on_items_item_selected(n, i); };
    items_[size_t(n - 1)] = items;
  }
  auto* hint = add<ui::Label>("hint",
                              "Tap a pad to hear it, and choose its sound below it. The "
                              "fingerstyle guitar's pads play what you choose here.",
                              Rect{40, GRID_TOP + 2 * CELL_H, 640, 120});
  hint->autowrap = true;
  hint->vertical_center = false;
  hint->align = render::Align::Center;
  hint->font_size = th::SMALL_FONT_SIZE;
  hint->color = th::MUTED;
}

void PercussionSetting::_ready() {
  // The document as it is in memory: the guitar screen read it as it opened this one.
  for (int n = 1; n <= PADS; ++n) {
    // Since this also runs after a failed save, each step sets its value outright and can be
    // repeated without harm.
    const std::string sound = stored_percussion_sound(global().appdata, n);
    // The cast holds because the constructor puts nothing but DrumPad objects into pads_; the
    // header cannot name that type, which is local to this file.
    static_cast<DrumPad*>(pads_[size_t(n - 1)])->sound = sound;
    player(n)->set_sample(percussion_sample(sound));
    items(n)->select(-1);  // a sound the library lacks shows none
    const auto& library = percussion_name_init_library();
    for (size_t i = 0; i < library.size(); ++i)
      if (library[i].first == sound) items(n)->select(int(i));
  }
}

int PercussionSetting::pad_number(const std::string& pad) const {
  for (int n = 1; n <= PADS; ++n)
    if (pad == pad_name(n)) return n;
  // Pads count from 1, so 0 is free to mean that no pad has this name.
  return 0;
}

void PercussionSetting::_on_perc_pressed(int n) {
  player(n)->play();
}

void PercussionSetting::select_update_button_sound(int index, const std::string& pad) {
  const int n = pad_number(pad);
  const auto& library = percussion_name_init_library();
  // An unknown pad name or an index outside the library, such as -1 for no selection, changes
  // nothing. The check must come before the lookup below.
  if (n == 0 || index < 0 || index >= int(library.size())) return;
  const std::string sound = library[size_t(index)].first;
  // The face and the player change together with the document entry, so the pad can be heard with
  // its new sound right after the pick.
  const bool saved = save_choice("the pad's sound", [&](Value& doc) {
    doc["settings"]["percussion_button"][pad] = sound;
    static_cast<DrumPad*>(pads_[size_t(n - 1)])->sound = sound;
    player(n)->set_sample(percussion_sample(sound));
  });
  if (!saved) _ready();  // every pad shows and plays its stored sound again
}

void PercussionSetting::_on_exit_pressed() {
  // Stops the pads still sounding before the screen is left.
  for (Senar* p : players_) p->stop();
  leave_to_guitar(*this, leaving_);
}

void PercussionSetting::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) _on_exit_pressed();
}

void PercussionSetting::draw(render::Canvas& canvas) {
  draw_stage(canvas, *this);
}

void register_percussion_setting_screen(scene::SceneTree& tree) {
  tree.register_screen(PercussionSetting::PATH,
                       [] { return std::make_unique<PercussionSetting>(); });
}

}  // namespace tavrin::app
