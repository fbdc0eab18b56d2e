/*
 * Drives the neck's spacing, zoom, sideways position and scroll from four sliders, and saves or
 * resets them in the app data. Drags on the neck do not move it directly: touch() turns them into
 * slider values, and each slider's change handler moves the neck and then calls settle_neck, which
 * brings the scroll limit, background, cells and value texts into line. build_rows must run first,
 * as nearly everything uses its sliders. get_default_neck_setting has to record the untouched
 * layout before stored settings are loaded, because loading, resetting and spreading all start
 * from it.
 */
#include "scenes/guitar/guitar_neck_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/scene_tree.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_buttons.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/guitar_neck.h"
#include "scenes/guitar/neck_setup_widgets.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {
// The panel lets the neck show through while a drag sets it.
constexpr double PANEL_OPACITY_WHILE_DRAGGING = 0.2;
// The order matters: release_targets receives an index into this list, 0 for fret range, 1 for
// zoom and 2 for position.
constexpr std::array<const char*, 3> TARGET_TOGGLES{"neck_setup/setup/btn_fret_range",
                                                    "neck_setup/setup/btn_camera_zoom",
                                                    "neck_setup/setup/btn_camera_posx"};

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
}  // namespace

NeckSetup::NeckSetup(NeckSetupHost host) : host_(std::move(host)) {}

ui::Control* NeckSetup::panel() const {
  return host_.screen->find<ui::Control>("neck_setup/setup");
}

// Lays out a header line and four slider rows, 98 apart, and returns the y below them: from top 0
// the sliders sit at 98, 196, 294 and 392, and the result is 490. The setup control must already
// be reachable from the screen as "neck_setup/setup", because the visibility call near the end
// looks its children up by that path.
double NeckSetup::build_rows(ui::Control* setup, double top) {
  constexpr double ROW = 98;
  // The fretboard settings open with their toggle: the three drag targets, reset and OK.
  auto* fretboard = bar_toggle(setup, "btn_fretboard", "Fretboard", Rect{24, top, 210, 96});
  fretboard->on_toggled = [this](bool on) { _on_btn_fretboard_toggled(on); };
  bar_caption(setup, "fretboard_caption", "Spacing, zoom and position", Rect{254, top, 410, 96});
  // Overlaps the caption above on purpose; show_fretboard_setting_button shows one or the other.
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
    void (NeckSetup::*toggled)(bool);
  };
  // Layout values: frets one cell apart, no zoom, the view centred on the first frets. The
  // scroll's reach also follows the neck's length on screen (settle_neck).
  const std::array<Row, 4> rows{
      Row{"btn_fret_range", "Fret range", "fret_range", 0, 96, 1, 0,
          &NeckSetup::_on_btn_fret_range_toggled},
      Row{"btn_camera_zoom", "Zoom", "camera_zoom", 0, 2.5, 0.01, 0,
          &NeckSetup::_on_btn_camera_zoom_toggled},
      Row{"btn_camera_posx", "Position", "camera_posx", 160, 560, 1, 360,
          &NeckSetup::_on_btn_camera_posx_toggled},
      Row{nullptr, "Scroll", "camera_posy", 640, SCROLL_REACH, 1, 640, nullptr}};
  // Must stay in the order of the rows above, since both are walked with the same index.
  std::array<ui::Slider**, 4> targets{&fret_range_, &camera_zoom_, &camera_posx_, &camera_posy_};
  for (size_t i = 0; i < rows.size(); ++i) {
    const double y = top + double(i + 1) * ROW;
    const Row& r = rows[i];
    bar_caption(setup, std::string(r.slider) + "_caption", r.text, Rect{24, y, 210, 96});
    // The toggle takes the same place as the row's caption, and the two are shown in turn. The
    // scroll row has no toggle, so its caption stays.
    if (r.toggle) {
      auto* t = bar_toggle(setup, r.toggle, r.text, Rect{24, y, 210, 96});
      t->on_toggled = [this, f = r.toggled](bool on) { (this->*f)(on); };
    }
    auto* s = setup->add<ui::Slider>(r.slider, Rect{254, y, 320, 96}, r.min, r.max, r.step);
    s->set_value_no_signal(r.value);
    *targets[i] = s;
    auto* value = bar_caption(setup, std::string(r.slider) + "_value", "", Rect{584, y, 80, 96});
    value->align = render::Align::Right;
    value->color = th::TEXT;
    slider_values_[i] = value;
  }
  // Connected after the loop because each handler ends in settle_neck, which needs the scroll
  // slider and all the value captions.
  fret_range_->on_value_changed = [this](double v) { _on_fret_range_value_changed(v); };
  camera_zoom_->on_value_changed = [this](double v) { _on_camera_zoom_value_changed(v); };
  camera_posx_->on_value_changed = [this](double v) { _on_camera_posx_value_changed(v); };
  camera_posy_->on_value_changed = [this](double v) { _on_camera_posy_value_changed(v); };
  show_fretboard_setting_button(false);

  // Above the panel: what to do once a target is chosen, until the first drag.
  setup_guide_ = host_.layer->add<DragHint>("setup_guide", Rect{80, 24, 560, 150});
  return top + 5 * ROW;
}

// Passes the recorded layout along, so the spread is measured from there. If no layout was
// recorded, spread_frets uses multiples of the cell height.
void NeckSetup::_on_fret_range_value_changed(double v) {
  host_.neck->spread_frets(v, default_fret_range_);
  settle_neck();
}

void NeckSetup::_on_camera_zoom_value_changed(double v) {
  host_.neck->zoom_view(v);
  // The view is back at the nut: so is the scroll.
  camera_posy_->set_value_no_signal(camera_posy_->min_value());
  settle_neck();
}

void NeckSetup::_on_camera_posx_value_changed(double v) {
  host_.neck->set_view_x(v);
  settle_neck();
}

void NeckSetup::_on_camera_posy_value_changed(double v) {
  host_.neck->place_view_y(v);
  settle_neck();
}

// Runs after every slider change. The flag makes a nested call return at once, for instance when
// changing the scroll range sets off the scroll handler. The reach converts the neck's end to view
// units: an end at 6000 with zoom 1.5 and a bar of 200 gives 4000 - VIEW_HALF_HEIGHT + 200.
void NeckSetup::settle_neck() {
  if (settling_ || !camera_posy_) return;
  settling_ = true;
  GuitarNeck& neck = *host_.neck;
  // The scroll reaches as far as the last fret plus half a space above the bar, at any spacing,
  // zoom and bar; a value beyond moves back within reach.
  const double reach =
      neck.last_fret_end() / neck.camera()->zoom.y - VIEW_HALF_HEIGHT + host_.bar_height();
  const double before = camera_posy_->value();
  // The lower bound keeps the range valid when the whole neck fits in view. std::clamp requires
  // SCROLL_REACH to be no less than the slider's minimum.
  camera_posy_->set_range(camera_posy_->min_value(),
                          std::clamp(reach, camera_posy_->min_value(), SCROLL_REACH));
  // The view is moved again only if the new range changed the value. This comes before cover_view
  // and the cell refresh, which both read the final camera position.
  if (camera_posy_->value() != before) neck.place_view_y(camera_posy_->value());
  neck.cover_view();
  global().get_current_fret_distance();
  host_.refresh_available_grip();
  show_slider_values();
  settling_ = false;
}

// Returns early while the captions do not exist yet. The texts follow the row order: spacing as a
// percentage of the cell height, zoom factor, signed offset from the default position, and fret.
// With a default of 360, a position of 400 reads "+40" and 350 reads "-10".
void NeckSetup::show_slider_values() {
  if (!slider_values_[0]) return;
  const ui::Camera& camera = *host_.neck->camera();
  const double d = Grip::CELL_HEIGHT + fret_range_->value();
  const double z = camera.zoom.y;
  const double offset = camera_posx_->value() - default_setting_neck_position_x_;
  // The fret space at the top of the view (past the nut once half of the first space is gone).
  const int top_fret = int(std::floor((camera.position.y - VIEW_HALF_HEIGHT * z) / d + 0.5));
  const std::array<std::string, 4> texts{
      fixed(100 * d / Grip::CELL_HEIGHT, 0) + "%", "\u00d7" + fixed(z, 2),
      (offset > 0 ? "+" : "") + fixed(offset, 0), top_fret <= 0 ? "Nut" : std::to_string(top_fret)};
  // Captions whose text is unchanged are left alone, as this runs on every step of a drag.
  for (size_t i = 0; i < texts.size(); ++i)
    if (slider_values_[i]->text() != texts[i]) slider_values_[i]->set_text(texts[i]);
}

// Takes the press position and all four slider values at the start of a touch, so that a drag sets
// start value plus total distance and does not pile up small steps. The snapshot has to be taken
// before neck_setup_touch handles the event.
void NeckSetup::touch(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  if (e.kind == K::Down) {
    current_touch_pos_ = e.position;
    current_fret_range_slider_value_ = fret_range_->value();
    current_camera_zoom_slider_value_ = camera_zoom_->value();
    current_camera_pos_x_slider_value_ = camera_posx_->value();
    current_camera_pos_y_slider_value_ = camera_posy_->value();
    is_pressed_ = true;
  } else if (e.kind == K::Up) {
    is_pressed_ = false;
  }
  neck_setup_touch(e);
}

void NeckSetup::neck_setup_touch(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  auto* panel = this->panel();
  if (e.kind == K::Down) {
    // The newest finger becomes the dragging one. A press on a visible slider stores -1 instead,
    // which keeps the same movement from also being applied as a drag on the neck.
    setup_finger_ = e.finger;
    for (ui::Slider* s : {fret_range_, camera_zoom_, camera_posx_, camera_posy_})
      if (s->is_visible_in_tree() && s->frame_rect().contains(e.position)) setup_finger_ = -1;
    return;
  }
  // Handled before the mode check below, so the panel gets its full opacity back even if the mode
  // changed during the drag.
  if (e.kind == K::Up) {
    if (panel->opacity != 1.0) {
      panel->opacity = 1.0;
      panel->queue_redraw();
    }
    return;
  }
  if (global().app_mode != Global::NECK_SETUP_MODE || !is_pressed_ || e.finger != setup_finger_)
    return;
  if (setup_guide_->is_playing()) setup_guide_->stop();
  const Vec2 d = e.position - current_touch_pos_;
  switch (setting_mode_) {
    // One unit of drag is one unit of range: starting at 10, a drag of 30 down asks for 40.
    case SET_FRET_RANGE:
      fret_range_->set_value(current_fret_range_slider_value_ + d.y);
      break;
    // Dragging up zooms out. Starting at 1.0, a drag of 256 up asks for 1.5, which zoom_view turns
    // into a camera zoom of 1.3.
    case SET_CAMERA_ZOOM:
      camera_zoom_->set_value(current_camera_zoom_slider_value_ - d.y / 512);
      break;
    // Subtracted because the camera moves against the finger, which makes the neck appear to
    // follow it.
    case SET_CAMERA_POS_X:
      camera_posx_->set_value(current_camera_pos_x_slider_value_ - d.x);
      break;
    // Scrolling uses the sideways movement at double speed: 100 to the left adds 200 to the
    // scroll.
    case SET_CAMERA_POS_Y:
      // The fret distance is settle_neck's to measure; a scroll moves no wire anyway.
      camera_posy_->set_value(current_camera_pos_y_slider_value_ - 2 * d.x);
      break;
    // With no target chosen, a drag changes nothing and must not fade the panel either.
    default:
      return;
  }
  if (setting_mode_ != SET_CAMERA_POS_Y && panel->visible() &&
      panel->opacity != PANEL_OPACITY_WHILE_DRAGGING) {
    panel->opacity = PANEL_OPACITY_WHILE_DRAGGING;
    panel->queue_redraw();
  }
}

// Switches off every target toggle except the one at index kept; an index outside the list
// switches off all three.
void NeckSetup::release_targets(int kept) {
  for (size_t i = 0; i < TARGET_TOGGLES.size(); ++i)
    if (int(i) != kept) host_.screen->find<ui::ToggleButton>(TARGET_TOGGLES[i])->set_pressed(false);
}

// The off case is ignored so that release_targets, which switches the other toggles off, cannot
// disturb the mode just chosen. The zoom and position handlers follow the same rule.
void NeckSetup::_on_btn_fret_range_toggled(bool on) {
  if (!on) return;
  setting_mode_ = SET_FRET_RANGE;
  release_targets(0);
  setup_guide_->play(DragHint::UP_DOWN);
}

void NeckSetup::_on_btn_camera_zoom_toggled(bool on) {
  if (!on) return;
  setting_mode_ = SET_CAMERA_ZOOM;
  release_targets(1);
  setup_guide_->play(DragHint::UP_DOWN);
}

void NeckSetup::_on_btn_camera_posx_toggled(bool on) {
  if (!on) return;
  setting_mode_ = SET_CAMERA_POS_X;
  release_targets(2);
  setup_guide_->play(DragHint::LEFT_RIGHT);
}

void NeckSetup::setting_option_button_off() {
  host_.screen->find<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup")->set_pressed(false);
  release_targets();
  if (setup_guide_->is_playing()) setup_guide_->stop();
}

// Leaves no target active, so later drags do nothing until a mode is chosen again.
void NeckSetup::close_panel() {
  setting_mode_ = SET_NETRAL;
  panel()->hide();
  setting_option_button_off();
}

// Opening reloads the stored values first, which drops slider changes that were never saved.
void NeckSetup::_on_btn_fretboard_toggled(bool on) {
  if (on) load_neck_setting();
  show_fretboard_setting_button(on);
  if (!on) {
    // Hidden targets take no drags.
    release_targets();
    // The scroll mode survives closing, as it has no toggle among the ones being hidden.
    if (setting_mode_ != SET_CAMERA_POS_Y) setting_mode_ = SET_NETRAL;
    setup_guide_->stop();
  }
}

// Swaps two sets of controls that share the same places. The scroll row is left out, so its slider
// stays usable while the settings are closed.
void NeckSetup::show_fretboard_setting_button(bool show) {
  for (const char* p : {"btn_setup_neck_reset", "btn_setup_neck_ok", "btn_camera_posx",
                        "btn_camera_zoom", "btn_fret_range"})
    host_.screen->find<ui::Control>(std::string("neck_setup/setup/") + p)->set_visible(show);
  // In their place while closed: what the row holds; the sliders only show their values.
  for (const char* p :
       {"fretboard_caption", "fret_range_caption", "camera_zoom_caption", "camera_posx_caption"})
    host_.screen->find<ui::Control>(std::string("neck_setup/setup/") + p)->set_visible(!show);
  for (ui::Slider* s : {fret_range_, camera_zoom_, camera_posx_}) s->set_disabled(!show);
}

// Call this while the neck is still as laid out. Once a range is applied, the moved wires would be
// recorded as the layout and later spreads would start from the wrong place. Without a tree no
// wires are recorded.
void NeckSetup::get_default_neck_setting() {
  default_setting_frets_range_ = fret_range_->value();
  default_setting_neck_zoom_ = camera_zoom_->value();
  default_setting_neck_position_x_ = camera_posx_->value();
  default_setting_neck_position_y_ = camera_posy_->value();
  // The layout's wire positions too, since the fret range moves the wires from them.
  scene::SceneTree* tree = host_.screen->tree();
  for (scene::Node* n : tree ? tree->get_nodes_in_group("frets") : std::vector<scene::Node*>{})
    if (auto* wire = dynamic_cast<ui::Control*>(n))
      default_fret_range_[wire->name()] = wire->position;
}

// The order counts: a zoom change sends the scroll back to its minimum, and the scroll is
// multiplied by the zoom, so the scroll is set after it. Only x is read from the stored position,
// so the 640 has no effect here.
void NeckSetup::load_neck_setting() {
  Global& g = global();
  g.load_appdata();
  fret_range_->set_value(stored_frets_range(g.appdata, default_setting_frets_range_));
  camera_zoom_->set_value(stored_neck_zoom(g.appdata, default_setting_neck_zoom_));
  camera_posx_->set_value(
      stored_neck_position(g.appdata, {default_setting_neck_position_x_, 640}).x);
  // The scroll position always starts at the layout's.
  camera_posy_->set_value(default_setting_neck_position_y_);
  // Also when no value changed: the neck as laid out gets its background, reach and cells too.
  settle_neck();
}

// Writes the recorded defaults into the document and then loads them like any stored setup, so the
// sliders and the neck move through the usual handlers. A failed save shows a message, and the
// load still runs.
void NeckSetup::reset_neck_setting() {
  const bool saved = global().edit_appdata([this](Value& doc) {
    Value& neck = doc["settings"]["neck_setup"];
    neck["frets_range"] = default_setting_frets_range_;
    neck["neck_zoom"] = default_setting_neck_zoom_;
    neck["neck_position"] =
        Vec2(default_setting_neck_position_x_, default_setting_neck_position_y_);
  });
  if (!saved) popup().show_popup("Could not save the neck setup");
  load_neck_setting();
}

// Stores what the sliders show now. The scroll is saved as well, though load_neck_setting does not
// restore it. After a failed save the user gets a message, but the panel still closes and the mode
// still returns to solo.
void NeckSetup::_on_btn_setup_neck_ok_pressed() {
  Global& g = global();
  const bool saved = g.edit_appdata([&](Value& doc) {
    show_fretboard_setting_button(false);
    g.get_current_fret_distance();
    Value& neck = doc["settings"]["neck_setup"];
    neck["frets_range"] = fret_range_->value();
    neck["neck_zoom"] = camera_zoom_->value();
    neck["neck_position"] = Vec2(camera_posx_->value(), camera_posy_->value());
  });
  if (!saved) popup().show_popup("Could not save the neck setup");
  g.app_mode = Global::SOLO_MODE;
  close_panel();
  host_.refresh_available_grip();
}

void NeckSetup::_on_btn_setup_neck_reset_pressed() {
  reset_fretboard_setting();
}

// The defaults are applied before the panel closes, and the fret distance is measured after that,
// when the wires are back in place. The cells are refreshed last, from the final view.
void NeckSetup::reset_fretboard_setting() {
  Global& g = global();
  show_fretboard_setting_button(false);
  reset_neck_setting();
  host_.screen->find<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup")->set_pressed(false);
  g.app_mode = Global::SOLO_MODE;
  close_panel();
  g.get_current_fret_distance();
  host_.refresh_available_grip();
}

}  // namespace tavrin::app
