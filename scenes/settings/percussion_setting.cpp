#include "scenes/settings/percussion_setting.h"

#include "platform/ui/theme.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/settings/setting_widgets.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr Rect FRAME{0, 0, 720, 1280};
constexpr double PAD_W = 328, PAD_H = 300;
constexpr double ITEMS_GAP = 16;
constexpr double CELL_H = PAD_H + ITEMS_GAP + 96 + 40;
constexpr double GRID_TOP = 140;

// A drum pad: its sound's short caption large, the sound's name under it, lit while struck.
class DrumPad : public ui::Button {
 public:
  DrumPad(std::string name, int number, Rect r) : Button(std::move(name), "", r), number_(number) {
    press_on_down = true;
  }
  std::string_view type_name() const override { return "DrumPad"; }
  std::string sound;
  std::string display_text() const override { return sound; }
  void draw(render::Canvas& canvas) override {
    const double o = effective_opacity();
    const Rect r{0, 0, size.x, size.y};
    const bool lit = is_held();
    canvas.shadow(r, th::RADIUS, 12, th::faded(th::SHADOW, o));
    canvas.fill_rounded_rect(r, th::RADIUS * 1.5,
                             th::faded(lit ? th::ACCENT : render::Color::hex(0x33302A), o));
    canvas.stroke_rounded_rect({10, 10, size.x - 20, size.y - 20}, th::RADIUS, 3,
                               th::faded(render::Color::hex(0xFFFFFF, lit ? 90 : 30), o));
    const render::Color ink = th::faded(lit ? th::STAGE : th::TEXT, o);
    const render::Color muted = th::faded(lit ? th::STAGE : th::MUTED, o);
    canvas.text("Pad " + std::to_string(number_), {24, 22}, 24, muted, render::Align::Left);
    canvas.text(percussion_label(sound), {size.x / 2, size.y / 2 - 50}, 88, ink,
                render::Align::Center);
    std::string spoken = sound;
    for (char& c : spoken)
      if (c == '_') c = ' ';
    canvas.text(spoken, {size.x / 2, size.y - 70}, th::SMALL_FONT_SIZE, muted,
                render::Align::Center);
  }

 private:
  int number_;
};

}  // namespace

PercussionSetting::PercussionSetting() : ui::Control("percussion_setting", FRAME) {
  filter = scene::TouchFilter::Stop;
  add_screen_header(this, "Drum pads", [this] { _on_exit_pressed(); });
  auto* button = add<ui::Control>("button", FRAME);
  for (int n = 1; n <= PADS; ++n) {
    const double x = 24 + double((n - 1) % 2) * (PAD_W + 16);
    const double y = GRID_TOP + double((n - 1) / 2) * CELL_H;
    auto* pad = button->add<DrumPad>(pad_name(n), n, Rect{x, y, PAD_W, PAD_H});
    pad->on_pressed = [this, n] { _on_perc_pressed(n); };
    pads_[size_t(n - 1)] = pad;
    players_[size_t(n - 1)] = pad->add<Senar>("player", Global::GUITAR_BUS);
    auto* items = pad->add<ui::OptionButton>("items", Rect{0, PAD_H + ITEMS_GAP, PAD_W, 96});
    items->font_size = th::SMALL_FONT_SIZE;
    for (const auto& [sound, label] : percussion_name_init_library()) items->add_item(sound);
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
  const Value& stored = global().appdata["settings"]["percussion_button"];
  for (int n = 1; n <= PADS; ++n) {
    const std::string sound = stored[pad_name(n)].as_text();
    static_cast<DrumPad*>(pads_[size_t(n - 1)])->sound = sound;
    player(n)->set_sample(percussion_sample(sound));
    items(n)->select(-1);  // a sound the library lacks shows none
    for (int i = 0; i < items(n)->item_count(); ++i)
      if (items(n)->item_text(i) == sound) items(n)->select(i);
  }
}

int PercussionSetting::pad_number(const std::string& pad) const {
  for (int n = 1; n <= PADS; ++n)
    if (pad == pad_name(n)) return n;
  return 0;
}

void PercussionSetting::_on_perc_pressed(int n) {
  player(n)->play();
}

void PercussionSetting::select_update_button_sound(int index, const std::string& pad) {
  const int n = pad_number(pad);
  if (n == 0 || index < 0 || index >= items(n)->item_count()) return;
  const std::string sound = items(n)->item_text(index);
  Global& g = global();
  ChoiceSave choice("the pad's sound");
  g.appdata["settings"]["percussion_button"][pad] = sound;
  static_cast<DrumPad*>(pads_[size_t(n - 1)])->sound = sound;
  player(n)->set_sample(percussion_sample(sound));
  if (!choice.save()) _ready();  // every pad shows and plays its stored sound again
}

void PercussionSetting::_on_exit_pressed() {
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
