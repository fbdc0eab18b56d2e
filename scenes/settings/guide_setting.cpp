/*
 * Runs the settings screen for the scale guide and the auto strum. The constructor builds the
 * controls, _ready() fills them from the stored document, and the handlers then change only the
 * screen's own fields and labels. Nothing is stored until the screen is left, when
 * save_guide_setting() writes both sections together. Meanwhile _physics_process() counts ticks to
 * repeat the strum sample as a preview of the chosen period.
 */
#include "scenes/settings/guide_setting.h"

#include "platform/core/number_text.h"
#include "platform/render/frame.h"
#include "platform/ui/theme.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/scale_colours.h"
#include "scenes/recorder/metronome.h"
#include "scenes/settings/setting_widgets.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr Rect GUIDE{16, 124, 688, 420};
constexpr Rect STRUM{16, 560, 688, 360};
// The loop length is counted in physics ticks, and this rate turns it into seconds: 30 ticks are
// half a second.
constexpr double TICKS_PER_SECOND = 60;

constexpr const char* GUIDE_HINT =
    "Switch the guide on to mark the notes of a scale on the fretboard: the root, the blue note "
    "of the blues scale and the other notes each in a colour of their own.";
constexpr const char* STRUM_HINT =
    "Auto strum is off: holding the Auto button on the guitar screen does nothing. Switch it "
    "on to have a held note repeat.";

// The scale as the guide will mark it: its names in the guide's colours, root first.
class ScalePreview : public ui::Control {
 public:
  // The preview keeps a reference to the screen that owns it and reads the chosen root and scale
  // from there, so it needs no update call.
  explicit ScalePreview(const GuideSetting& screen)
      : Control("preview", Rect{24, 312, 640, 80}), screen_(screen) {}
  std::string_view type_name() const override { return "ScalePreview"; }
  void draw(render::Canvas& canvas) override {
    const Global& g = global();
    // Worked out again at each draw, which is how a new choice in either list reaches the preview.
    const Value scale = g.scale_formula_to_fret_name(
        screen_.current_scale_name, g.all_scale_formulas[screen_.current_scale_extension]);
    if (!scale.is_list() || scale.size() == 0) return;
    const bool blues = screen_.current_scale_extension == "Blues";
    // For other scales this stays an empty Value, whose is_text() is false, so no note takes the
    // blue colour.
    const Value blue = blues ? Global::get_blue_note(scale) : Value();
    const double o = effective_opacity();
    const size_t n = scale.size();
    // Notes sit at most 72 apart and closer when the row is full. Across 640, 7 notes would get 91
    // each and are held to 72; 12 notes get about 53.
    const double step = std::min(72.0, size.x / double(n));
    // Three less than half the step keeps neighbouring circles at least 6 apart: a step of 72
    // gives the full 30, a step of 53.3 about 23.7.
    const double r = std::min(30.0, step / 2 - 3);
    for (size_t i = 0; i < n; ++i) {
      const std::string name = scale[i].as_text();
      const render::Color c = i == 0                                     ? SCALE_ROOT_COLOUR
                              : blue.is_text() && blue.as_text() == name ? SCALE_BLUE_COLOUR
                                                                         : SCALE_NOTE_COLOUR;
      const Vec2 m{step * (double(i) + 0.5), size.y / 2};
      canvas.fill_circle(m, r, th::faded(c, o));
      // Names of two characters, such as a sharp, get a smaller font to fit the circle.
      const double font = name.size() > 1 ? 22 : 26;
      canvas.text(name, {m.x, m.y - font / 2 - 1}, font, th::faded(th::TEXT, o),
                  render::Align::Center);
    }
  }

 private:
  const GuideSetting& screen_;
};

ui::Label* hint(ui::Control* parent, const char* text, Rect r) {
  auto* l = parent->add<ui::Label>("Label", text, r);
  l->autowrap = true;
  l->vertical_center = false;
  l->font_size = th::SMALL_FONT_SIZE;
  l->color = th::MUTED;
  return l;
}

ui::Label* small_caption(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* l = parent->add<ui::Label>(std::move(name), std::move(text), r);
  l->font_size = 24;
  l->color = th::MUTED;
  return l;
}

// The select that shows `text`; false when no item has it.
bool select_text(ui::OptionButton* b, const std::string& text) {
  for (int i = 0; i < b->item_count(); ++i)
    if (b->item_text(i) == text) {
      b->select(i);
      return true;
    }
  return false;
}

}  // namespace

GuideSetting::GuideSetting() : ui::Control("guide_setting", render::FRAME) {
  filter = scene::TouchFilter::Stop;
  add_screen_header(this, "Guide", [this] { _on_exit_pressed(); });
  build_scale_guide();
  build_auto_strum();
}

void GuideSetting::build_scale_guide() {
  auto* box = add_section(this, "fret_name", "Scale guide", GUIDE);
  activate_ = add_check_toggle(box, "activate", "Show the scale on the neck",
                               Rect{24, SECTION_TOP, 640, 96}, th::FONT_SIZE);
  activate_->on_toggled = [this](bool on) { _on_activate_toggled(on); };

  small_caption(box, "root_caption", "Root", Rect{24, 164, 200, 32});
  small_caption(box, "extension_caption", "Scale", Rect{240, 164, 424, 32});
  scale_name_ = box->add<ui::OptionButton>("scale_name", Rect{24, 200, 200, 96});
  // The items are the library's own keys, so the text of a chosen item can be stored and used as
  // the root as it stands.
  for (const auto& [name, rotated] : global().all_12_note_name_library.as_dict())
    scale_name_->add_item(name);
  scale_name_->on_item_selected = [this](int i) { _on_scale_name_item_selected(i); };
  scale_extension_ = box->add<ui::OptionButton>("scale_extension", Rect{240, 200, 424, 96});
  for (const auto& [name, steps] : global().all_scale_formulas.as_dict())
    scale_extension_->add_item(name);
  scale_extension_->on_item_selected = [this](int i) { _on_scale_extension_item_selected(i); };
  for (ui::OptionButton* b : {scale_name_, scale_extension_}) b->font_size = th::FONT_SIZE;
  preview_ = box->add<ScalePreview>(*this);
  // Shares its area with the lists and the preview; show_scale_controls() shows either the hint or
  // the controls.
  guide_hint_ = hint(box, GUIDE_HINT, Rect{24, 176, 640, 200});
}

void GuideSetting::build_auto_strum() {
  auto* box = add_section(this, "auto_strum", "Auto strum", STRUM);
  auto_strum_activate_ = add_check_toggle(box, "auto_strum_activate", "Hold Auto to strum",
                                          Rect{24, SECTION_TOP, 640, 96}, th::FONT_SIZE);
  auto_strum_activate_->on_toggled = [this](bool on) { _on_auto_strum_activate_toggled(on); };

  loop_length_slider_ = box->add<ui::Slider>("loop_length", Rect{24, 208, 380, 96}, MIN_LOOP_LENGTH,
                                             MAX_LOOP_LENGTH, 1);
  loop_length_slider_->on_value_changed = [this](double v) { _on_loop_length_value_changed(v); };
  // The captions from here to the knob are children of the slider: their places count from its
  // corner, hence the negative offsets, and hiding the slider hides them too.
  small_caption(loop_length_slider_, "speed_caption", "Repeat every", Rect{0, -44, 170, 32});
  loop_length_caption_ = loop_length_slider_->add<ui::Label>("Label", "", Rect{170, -56, 64, 52});
  loop_length_caption_->font_size = th::TITLE_FONT_SIZE;
  loop_length_caption_->align = render::Align::Center;
  small_caption(loop_length_slider_, "ticks_caption", "ticks", Rect{238, -44, 120, 32});
  rate_ = small_caption(loop_length_slider_, "rate", "", Rect{0, 96, 380, 32});
  // The same period in the player's tempo (the metronome's): strums a minute and the note.
  strum_bpm_ = small_caption(loop_length_slider_, "strum_bpm", "", Rect{304, -44, 200, 32});
  strum_note_ = small_caption(loop_length_slider_, "strum_note", "", Rect{236, 96, 404, 32});
  knob_ = loop_length_slider_->add<VolumePanel>(Rect{396, -12, 120, 120});

  play_ = box->add<ui::ToggleButton>("play", "", Rect{560, 208, 104, 96});
  play_->add<DrawnMark>("icon", *play_, draw_play_icon);
  // Both icons live in the button, and play_sound() and stop_sound() swap which one is shown.
  play_->add<DrawnMark>("icon_stop", *play_, draw_square_stop_icon)->hide();
  play_->on_toggled = [this](bool on) { _on_play_toggled(on); };

  strum_hint_ = hint(box, STRUM_HINT, Rect{24, 176, 640, 160});
  sound_player_ = add<Senar>("sound_player", Global::GUITAR_BUS);
  sound_player_->set_sample(STRUM_SAMPLE);
}

void GuideSetting::_ready() {
  prepare_setting_data();
}

// Loads the document and brings the controls in line with it. The fields are read first, because
// the lists are selected from them, and ticking starts last.
void GuideSetting::prepare_setting_data() {
  Global& g = global();
  g.load_appdata();
  current_scale_name = stored_scale_root(g.appdata);
  current_scale_extension = stored_scale_extension(g.appdata);
  scale_guide_active = stored_scale_active(g.appdata);
  if (scale_guide_active) activate_->set_pressed(true);
  // A name neither list holds (a document edited by hand) shows as the guide's default.
  if (!select_text(scale_name_, current_scale_name)) {
    // Only the field changes here; the default reaches the document when the screen is left.
    current_scale_name = "C";
    select_text(scale_name_, current_scale_name);
  }
  if (!select_text(scale_extension_, current_scale_extension)) {
    current_scale_extension = "Major";
    select_text(scale_extension_, current_scale_extension);
  }
  // Called directly because a guide that is stored as off presses nothing, and the controls must
  // still be hidden.
  show_scale_controls(activate_->pressed());

  loop_length_slider_->set_value_no_signal(stored_autostrum_time(g.appdata));
  if (stored_autostrum_active(g.appdata)) auto_strum_activate_->set_pressed(true);
  // The slider was set without a signal, so the handler is run by hand to set loop_length and the
  // labels, using the value the slider now holds.
  _on_loop_length_value_changed(loop_length_slider_->value());
  knob_->change_panel_value();
  show_strum_controls(auto_strum_activate_->pressed());
  ticking_ = true;
}

void GuideSetting::_physics_process(double) {
  // Holds the count back until prepare_setting_data() has set a loop length.
  if (!ticking_) return;
  if (auto_strum_active) {
    // The strum falls on the tick that finds the timer at the full length. The timer is then
    // cleared and raised to 1 in the same tick, so with a length of 30 the next strum comes
    // exactly 30 ticks later. The test is for equality, so the timer must never get past
    // loop_length.
    if (loop_timer == loop_length) {
      sound_player_->play();
      loop_timer = 0;
    }
    ++loop_timer;
  } else if (sound_player_->is_playing()) {
    sound_player_->stop();
  }
}

void GuideSetting::play_sound() {
  // The sample is played at once below, so the wait for the next strum starts from zero.
  loop_timer = 0;
  auto_strum_active = true;
  sound_player_->play();
  // Without a signal, since this may itself be running from the button's toggle; the call only
  // brings the button in line when the strum was started by the check toggle.
  play_->set_pressed_no_signal(true);
  play_->find<ui::Control>("icon_stop")->show();
  play_->find<ui::Control>("icon")->hide();
}

void GuideSetting::stop_sound() {
  // Cleared before the player stops, so that no later tick starts the sample again.
  auto_strum_active = false;
  sound_player_->stop();
  play_->set_pressed_no_signal(false);
  play_->find<ui::Control>("icon")->show();
  play_->find<ui::Control>("icon_stop")->hide();
}

void GuideSetting::_on_play_toggled(bool on) {
  if (on)
    play_sound();
  else
    stop_sound();
}

// The hint takes the place of the slider and the play button, so just one of the two is visible.
void GuideSetting::show_strum_controls(bool on) {
  for (ui::Control* c :
       {static_cast<ui::Control*>(loop_length_slider_), static_cast<ui::Control*>(play_)})
    c->set_visible(on);
  show_check(auto_strum_activate_, on);
  strum_hint_->set_visible(!on);
}

// Switching the setting on also starts the sound. The play button can silence it afterwards
// without switching the setting off, because saving reads the check toggle and not
// auto_strum_active.
void GuideSetting::_on_auto_strum_activate_toggled(bool on) {
  if (on)
    play_sound();
  else
    stop_sound();
  show_strum_controls(on);
}

void GuideSetting::_on_loop_length_value_changed(double value) {
  // Starting the count over keeps it below a length that has just become shorter; otherwise the
  // equality test in _physics_process() could be missed.
  loop_timer = 0;
  loop_length = int(value);
  loop_length_caption_->set_text(number_text(value));
  rate_->set_text(number_text(std::round(TICKS_PER_SECOND / value * 10) / 10) + " strums a second");
  strum_bpm_->set_text("= " + number_text(std::round(TICKS_PER_SECOND * 60 / value)) + " BPM");
  const int tempo = tempo_in_range(stored_tempo(global().appdata));
  // Seconds per strum times beats per second gives the length in beats: 30 ticks at a tempo of 120
  // are 0.5 * 120 / 60 = 1 beat.
  strum_note_->set_text(note_value_text(value / TICKS_PER_SECOND * tempo / 60) + " at " +
                        std::to_string(tempo) + " BPM");
  knob_->change_panel_value();
}

void GuideSetting::show_scale_controls(bool on) {
  for (ui::Control* c : {static_cast<ui::Control*>(scale_name_),
                         static_cast<ui::Control*>(scale_extension_), preview_})
    c->set_visible(on);
  // These captions belong to the section and not to the lists, so they must be hidden one by one,
  // by path.
  for (const char* caption : {"fret_name/root_caption", "fret_name/extension_caption"})
    find<ui::Control>(caption)->set_visible(on);
  show_check(activate_, on);
  guide_hint_->set_visible(!on);
}

void GuideSetting::_on_activate_toggled(bool on) {
  scale_guide_active = on;
  show_scale_controls(on);
}

void GuideSetting::_on_scale_name_item_selected(int index) {
  // The field is all that changes; the preview picks it up when it is next drawn.
  current_scale_name = scale_name_->item_text(index);
}

void GuideSetting::_on_scale_extension_item_selected(int index) {
  current_scale_extension = scale_extension_->item_text(index);
}

void GuideSetting::save_guide_setting() {
  Global& g = global();
  // The screen goes when this returns: the guitar screen shows what is stored.
  save_choice("the scale guide", [&](Value& doc) {
    // The notes are stored along with the root and scale name they come from, so all of them must
    // be written together to agree.
    const Value scale = g.scale_formula_to_fret_name(current_scale_name,
                                                     g.all_scale_formulas[current_scale_extension]);
    Value& stored = doc["guides"]["current_scale"];
    // Written for every scale, so the empty Value replaces a blue note left by an earlier Blues
    // choice.
    stored["blue"] = current_scale_extension == "Blues" ? Global::get_blue_note(scale) : Value();
    // Only this flag records that the guide is off; the root and scale are stored either way, so
    // the choice is there when it is switched on again.
    stored["active"] = activate_->pressed();
    stored["root"] = current_scale_name;
    stored["extension"] = current_scale_extension;
    stored["scale"] = scale;
    Value& strum = doc["settings"]["autostrum"];
    strum["active"] = auto_strum_activate_->pressed();
    strum["time"] = int64_t(loop_length_slider_->value());
  });
}

void GuideSetting::_on_exit_pressed() {
  // The header button and a back request both end here; once leaving_ is set, a second one neither
  // saves nor leaves again.
  if (leaving_) return;
  save_guide_setting();
  // Stopping the sound leaves the check toggle alone, so the stored setting is not affected by it.
  stop_sound();
  leave_to_guitar(*this, leaving_);
}

void GuideSetting::_input(const input::InputEvent& e) {
  if (std::holds_alternative<input::BackRequest>(e)) _on_exit_pressed();
}

void GuideSetting::draw(render::Canvas& canvas) {
  draw_stage(canvas, *this);
}

void register_guide_setting_screen(scene::SceneTree& tree) {
  // Each call makes a new screen, which starts from the stored document and not from fields of an
  // earlier visit.
  tree.register_screen(GuideSetting::PATH, [] { return std::make_unique<GuideSetting>(); });
}

}  // namespace tavrin::app
