/*
 * Builds the settings panel and the preset panel above the bottom bar, and opens, fills, places
 * and closes them. The constructor creates both hidden, and later calls find their nodes again by
 * path, so the names given while building and the paths used afterwards must agree. The toggle
 * handlers tie together three things that have to change in step: a panel's visibility, its
 * toggle's state and global().app_mode. The preset panel is refilled from the stored data at each
 * opening, which changes its height and so leads to a new placement.
 */
#include "scenes/guitar/guitar_panels.h"

#include <array>

#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle_button.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/chosen_preset.h"
#include "scenes/guitar/fast_settings.h"
#include "scenes/guitar/guitar_buttons.h"
#include "scenes/guitar/guitar_neck_setup.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/recorder/recorder.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// A preset of the panel; the one in force shows lit.
class PresetChoice : public ui::Button {
 public:
  PresetChoice(std::string name, std::string text, Rect r)
      : ui::Button(std::move(name), std::move(text), r) {
    font_size = th::SMALL_FONT_SIZE;
  }
  std::string_view type_name() const override { return "PresetButton"; }
  bool in_force = false;
  // A choice under a finger counts as pressed too, while draw() hands over in_force alone.
  bool shows_pressed() const override { return in_force || is_held(); }
  void draw(render::Canvas& canvas) override { draw_face(canvas, in_force); }
};

}  // namespace

// Both builders add to host_.layer, and the settings panel also calls host_.neck_setup, so these
// pointers must be set before construction. Nothing is placed here: the panels keep y = 0 until
// place_panels() runs.
BarPanels::BarPanels(BarPanelsHost host) : host_(std::move(host)) {
  build_settings_panel();
  build_preset_panel();
}

// Paths start at the screen, not at the layer, so the panels' own nodes are reached through
// "neck_setup/".
ui::Control* BarPanels::node(const char* path) const {
  return host_.screen->find<ui::Control>(path);
}

void BarPanels::build_settings_panel() {
  // The height is provisional; it is replaced at the end, once the neck rows have told where they
  // end.
  auto* setup = host_.layer->add<ui::Panel>("setup", Rect{16, 0, 688, 962});
  add_fade(setup);
  setup->hide();
  auto* title = bar_caption(setup, "title", "Neck", Rect{24, 16, 400, 48}, th::TITLE_FONT_SIZE);
  title->color = th::TEXT;

  // The neck's own rows first: the fretboard settings and the four values with their sliders.
  const double rows_bottom = host_.neck_setup->build_rows(setup, 72);
  auto* fast = setup->add<FastSettings>();
  fast->position = {24, rows_bottom + 14};

  // Screens of their own, opened from here.
  struct Link {
    const char* name;
    const char* text;
    void (BarPanels::*pressed)();
  };
  const std::array<Link, 6> links{
      Link{"btn_app_setup", "Settings", &BarPanels::_on_btn_app_setup_pressed},
      Link{"btn_guide", "Guide", &BarPanels::_on_btn_guide_pressed},
      Link{"btn_help", "Help", &BarPanels::_on_btn_help_pressed},
      Link{"btn_playlist", "Records", &BarPanels::_on_btn_playlist_pressed},
      Link{"btn_percussion_setting", "Drums", &BarPanels::_on_btn_percussion_setting_pressed},
      Link{"bt_privacy_policy", "Privacy", &BarPanels::_on_bt_privacy_policy_pressed}};
  // Three links to a row: i = 4 (Drums) gives column 1 and row 1, so x = 24 + 216 = 240 and y =
  // rows_bottom + 130 + 106.
  for (size_t i = 0; i < links.size(); ++i) {
    auto* b = bar_button(
        setup, links[i].name, links[i].text,
        Rect{24 + double(i % 3) * 216, rows_bottom + 130 + double(i / 3) * 106, 208, 96});
    // The member pointer is captured by value because `links` is gone by the time a press comes.
    b->on_pressed = [this, f = links[i].pressed] { (this->*f)(); };
  }
  // As high as its rows, so that it fits above the expanded bar.
  setup->size.y = rows_bottom + 130 + 2 * 106 + 10;
}

void BarPanels::build_preset_panel() {
  ui::Control* layer = host_.layer;
  auto* container = layer->add<ui::Panel>("preset_container", Rect{16, 0, 688, 560});
  add_fade(container);
  container->hide();
  auto* title =
      bar_caption(container, "title", "Presets", Rect{24, 16, 400, 48}, th::TITLE_FONT_SIZE);
  title->color = th::TEXT;
  // The list and the note below start at the same y; fill_preset_list() leaves one of them with
  // something to show. Its height formula counts on this 80 as the title's share.
  container->add<ui::Control>("list", Rect{0, 80, 688, 480});
  auto* none = container->add<ui::Label>("none", "", Rect{40, 80, 608, 150});
  none->autowrap = true;
  none->color = th::MUTED;
  none->font_size = th::SMALL_FONT_SIZE;
  none->hide();

  // This button and the Create toggle hang on the layer, not in the container, so hiding the
  // container leaves them up and each closing path has to deal with them as well.
  auto* prepare = bar_button(layer, "btn_prepare_preset", "Preset list", Rect{16, 0, 330, 96});
  prepare->on_pressed = [this] { _on_btn_prepare_preset_pressed(); };
  prepare->hide();
  add_fade(prepare);

  auto* option = layer->add<ui::Control>("preset_option", render::FRAME);
  auto* edit = bar_toggle(option, "btn_preset_edit", "Create", Rect{374, 0, 330, 96});
  edit->on_toggled = [this](bool on) { _on_btn_preset_edit_toggled(on); };
  edit->hide();
  add_fade(edit);
  auto* available = option->add<ui::Panel>("available_preset", Rect{374, 0, 330, 122});
  available->hide();
  auto* create = bar_button(available, "btn_preset_new", "New preset", Rect{12, 13, 306, 96});
  create->on_pressed = [this] { _on_btn_preset_new_pressed(); };
}

// Rebuilds the list from nothing, so it can run at any opening. Stored names that are not text or
// do not suit the guitar are skipped, and at most 12 are offered, which makes six rows of two.
void BarPanels::fill_preset_list() {
  auto* list = node("neck_setup/preset_container/list");
  if (!list) return;
  while (list->child_count() > 0) list->remove_child(list->child(0));
  Global& g = global();
  g.load_appdata();
  // The active presets the guitar type allows, as the preset list lists them.
  std::vector<std::string> offered;
  const Value& current = stored_current_presets(g.appdata);
  if (current.is_list())
    for (const Value& name : current.as_list())
      if (name.is_text() && offered.size() < 12 && preset_suits_guitar(g, name.as_text()))
        offered.push_back(name.as_text());
  const std::string in_force = preset_in_force(g);
  // Two presets to a row: i = 3 gives x = 24 + 328 = 352 and y = 1 * 106.
  for (size_t i = 0; i < offered.size(); ++i) {
    const std::string& preset = offered[i];
    auto* b = list->add<PresetChoice>("preset_" + std::to_string(i), preset,
                                      Rect{24 + double(i % 2) * 328, double(i / 2) * 106, 312, 96});
    b->in_force = preset == in_force;
    // The name is copied into the callback, since `offered` ends with this call.
    b->on_pressed = [this, preset] { choose_from_panel(preset); };
  }
  auto* none = node("neck_setup/preset_container/none");
  none->set_visible(offered.empty());
  if (offered.empty()) {
    // Tells two empty cases apart: suitable presets exist but none of them is active, or no stored
    // preset suits the guitar at all, where the note points to Create instead.
    bool any_suits = false;
    if (const Value& all = stored_presets(g.appdata); all.is_dict())
      for (const auto& [name, preset] : all.as_dict())
        any_suits |= g.preset_match_to_app_type(preset);
    static_cast<ui::Label*>(none)->set_text(any_suits ? NO_ACTIVE_PRESET_SUITS
                                                      : std::string(NO_PRESET_SUITS) +
                                                            " Make one with Create.");
  }
  // The panel fits its list, or its note.
  list->size.y = offered.empty() ? none->size.y : double((offered.size() + 1) / 2) * 106;
  // Five presets take (5 + 1) / 2 = 3 rows, so the list is 318 high and the container 80 + 318 + 6
  // = 404. With the 150 high note it is 236.
  auto* container = node("neck_setup/preset_container");
  container->size.y = 80 + list->size.y + 6;
  // Panels are held by their bottom edge, so a new height needs a new y.
  place_panels();
}

// Switches the toggle off instead of hiding the panel, because the toggle's off-branch also
// restores the mode and puts away the buttons around the panel.
void BarPanels::choose_from_panel(const std::string& name) {
  host_.apply_preset(name);
  // The neck plays again at once.
  host_.screen->find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
}

// Works from the current sizes, so it must run again after a panel's height or the bar's height
// changes. With bar_top at 1000, a settings panel 700 high gets y = 1000 - 10 - 700 = 290.
void BarPanels::place_panels() {
  const double bar_top = render::FRAME_HEIGHT - host_.bar_height();
  auto place_bottom = [](ui::Control* c, double bottom) {
    if (c) c->position.y = bottom - c->size.y;
  };
  place_bottom(node("neck_setup/setup"), bar_top - 10);
  auto* presets = node("neck_setup/preset_container");
  // 116 leaves room for the 96 high button row under the presets with a gap of 10 on either side
  // of it.
  place_bottom(presets, bar_top - 116);
  for (const char* p :
       {"neck_setup/btn_prepare_preset", "neck_setup/preset_option/btn_preset_edit"})
    place_bottom(node(p), bar_top - 10);
  // "New preset" opens above the presets, never over one of them.
  if (presets)
    place_bottom(node("neck_setup/preset_option/available_preset"), presets->position.y - 10);
}

// Percussion takes the second column of the second row. Privacy follows at x = 456 when percussion
// shows and moves back to x = 240 when it does not, so no hole is left. The row's y is read from
// Records, which stays in that row.
void BarPanels::place_links(bool finger) {
  auto* perc = node("neck_setup/setup/btn_percussion_setting");
  auto* privacy = node("neck_setup/setup/bt_privacy_policy");
  const double row_y = node("neck_setup/setup/btn_playlist")->position.y;
  perc->set_visible(finger);
  perc->position = {24 + 216, row_y};
  privacy->position = {24 + (finger ? 2 : 1) * 216.0, row_y};
}

void BarPanels::show_percussion_setting() {
  if (auto* b = node("neck_setup/setup/btn_percussion_setting")) b->show();
}

// True means that a panel was closed and the back request is used up. The preset panel is looked
// at first, and one call closes one panel.
bool BarPanels::close_open_panel() {
  auto* presets = node("neck_setup/preset_container");
  auto* setup = node("neck_setup/setup");
  if (presets->visible()) {
    presets->hide();
    node("neck_setup/btn_prepare_preset")->hide();
    host_.screen->find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
    return true;
  }
  if (setup->visible()) {
    global().app_mode = Global::SOLO_MODE;
    host_.neck_setup->close_panel();
    return true;
  }
  return false;
}

// Hides both panels without asking which is open, since hiding a hidden one changes nothing. The
// neck's drag targets are let go first.
void BarPanels::close_for_scroll() {
  host_.neck_setup->setting_option_button_off();
  node("neck_setup/setup")->hide();
  host_.screen->find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
  node("neck_setup/preset_container")->hide();
  node("neck_setup/btn_prepare_preset")->hide();
}

// A true result tells the handler to stop, so this has to be its first step, before any mode or
// panel changes. The toggle is reset without its signal, which would otherwise call the same
// handler again.
bool BarPanels::kept_closed_while_saving(const char* toggle) {
  if (!host_.recorder().save_popup_visible()) return false;
  host_.screen->find<ui::ToggleButton>(toggle)->set_pressed_no_signal(false);
  return true;
}

void BarPanels::_on_btn_neck_setup_toggled(bool on) {
  if (kept_closed_while_saving("neck_setup/buttons/gui/btn_neck_setup")) return;
  Global& g = global();
  Recorder& recorder = host_.recorder();
  auto* setup = node("neck_setup/setup");
  // The fretboard settings start closed each time (its off-branch hides their buttons).
  host_.screen->find<ui::ToggleButton>("neck_setup/setup/btn_fretboard")->set_pressed(false);
  // While a take runs, the settings toggle is the recorder's stop button.
  if (on && recorder.is_recording) {
    // Returns before the mode and the panel are touched: this press ends the take and does not
    // open the settings.
    recorder.stop_branch();
    return;
  }
  if (on) {
    node("record_popup/popup")->hide();
    // Comes before app_mode is set, because the preset toggle's off-branch writes SOLO_MODE and
    // would overwrite NECK_SETUP_MODE.
    host_.screen->find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
    node("neck_setup/preset_container")->hide();
    node("neck_setup/btn_prepare_preset")->hide();
    g.app_mode = Global::NECK_SETUP_MODE;
    setup->show();
    fade_in(setup);
  } else {
    g.app_mode = Global::SOLO_MODE;
    host_.neck_setup->close_panel();
  }
}

void BarPanels::_on_btn_preset_toggled(bool on) {
  if (kept_closed_while_saving("neck_setup/buttons/gui/btn_preset")) return;
  Global& g = global();
  auto* presets = node("neck_setup/preset_container");
  auto* prepare = node("neck_setup/btn_prepare_preset");
  auto* edit = host_.screen->find<ui::ToggleButton>("neck_setup/preset_option/btn_preset_edit");
  if (on) {
    if (node("neck_setup/setup")->visible()) host_.neck_setup->close_panel();
    // Filled before it is shown, so the panel appears with its final height and place.
    fill_preset_list();
    presets->show();
    prepare->show();
    edit->show();
    for (ui::Control* c : {presets, prepare, static_cast<ui::Control*>(edit)}) fade_in(c);
    // Set last, after the settings panel has closed, so that nothing done in closing it can
    // replace FREEZE_MODE.
    g.app_mode = Global::FREEZE_MODE;
  } else {
    g.app_mode = Global::SOLO_MODE;
    presets->hide();
    prepare->hide();
    // Goes through the toggle's signal, which also hides the "New preset" panel; hiding the toggle
    // alone would leave that panel on the screen.
    edit->set_pressed(false);
    edit->hide();
  }
}

void BarPanels::_on_btn_preset_edit_toggled(bool on) {
  node("neck_setup/preset_option/available_preset")->set_visible(on);
}

void BarPanels::open_screen(const char* path) {
  // A screen that is not built yet: the press shows nothing and changes nothing.
  scene::SceneTree* tree = host_.screen->tree();
  if (tree && tree->has_screen(path)) tree->change_scene(path);
}

void BarPanels::_on_btn_preset_new_pressed() {
  scene::SceneTree* tree = host_.screen->tree();
  // Checked before the mode changes: without the editor screen, app_mode would stay at
  // PRESET_NEW_MODE while the guitar is still showing.
  if (!tree || !tree->has_screen(PRESET_EDITOR_SCREEN)) return;
  global().app_mode = Global::PRESET_NEW_MODE;
  tree->change_scene(PRESET_EDITOR_SCREEN);
}

void BarPanels::_on_bt_privacy_policy_pressed() {
  os::open_url(global().privacy_policy_link);
}

}  // namespace tavrin::app
