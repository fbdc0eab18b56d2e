/*
 * Builds the guitar neck as nodes under one screen control, then moves those nodes and the camera
 * as spacing, zoom, scroll or hand mode change. Camera zoom converts view units to neck units, so
 * the top of the view is camera y minus VIEW_HALF_HEIGHT times zoom, a value several methods
 * derive. The wire list stays empty until spread_frets fills it, and until then wire positions are
 * taken as multiples of the cell height. A zoom does not move the background, so cover_view has to
 * run after it.
 */
#include "scenes/guitar/guitar_neck.h"

#include <algorithm>

#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/guitar_widgets.h"

namespace tavrin::app {

using render::Rect;

namespace {
// The neck's drawn parts reach this far down the neck (the longest neck at the widest frets).
constexpr double NECK_LENGTH = 8000;
// Shorter than NECK_LENGTH because the background and strings are moved along with the view
// instead of spanning the whole neck.
constexpr double BG_HEIGHT = 2600;
}  // namespace

GuitarNeck::GuitarNeck(ui::Control& screen) : screen_(screen) {
  bg_ = screen.add<ui::TextureRect>("bg", render::ImagePtr{},
                                    Rect{0, 0, render::FRAME_WIDTH, BG_HEIGHT});
  bg_->add<NeckBinding>("binding", BG_HEIGHT);
  auto* dots = screen.add<ui::Control>("dots", Rect{0, 0, render::FRAME_WIDTH, NECK_LENGTH});
  for (size_t i = 0; i < DOT_FRETS.size(); ++i)
    dot_nodes_.push_back(dots->add<PositionDot>(
        "dot" + std::to_string(i + 1), Vec2{360, Grip::CELL_HEIGHT * DOT_FRETS[i]}, i == 4));

  auto* frets = screen.add<ui::Control>("frets", Rect{0, 0, render::FRAME_WIDTH, NECK_LENGTH});
  // The nut sits at neck y 0 and does not move with the fret range.
  frets->add<FretWire>("0", 0.0, true);
  // The wire's number is also its name, which spread_frets uses as the key into the layout. The
  // nut "0" stays out of the group, so spreading never moves it.
  for (int i = 1; i <= FRET_WIRES; ++i) {
    auto* wire = frets->add<FretWire>(std::to_string(i), Grip::CELL_HEIGHT * i, false);
    wire->add_to_group("frets");
    auto* anim = wire->add<scene::AnimationPlayer>("anim");
    // Fretless: the wires fade to faint lines; back to metal on release.
    anim->add_animation("fretless", 0.2)
        .track([wire](double o) { wire->opacity = o; }, {{0.0, 1.0}, {0.2, 0.12}});
    anim->add_animation("fret", 0.2)
        .track([wire](double o) { wire->opacity = o; }, {{0.0, 0.12}, {0.2, 1.0}});
  }

  senar_ = screen.add<ui::Control>("senar", Rect{0, 0, render::FRAME_WIDTH, NECK_LENGTH});
  for (int n = 1; n <= 6; ++n) senar_->add<DrawnString>(std::to_string(n), n, BG_HEIGHT);

  // A capo lies over the strings, under the fingers' cells and their glow.
  if (const int capo = global().capo(); capo > 0)
    capo_ = screen.add<CapoBar>("capo", capo);

  neck_ = screen.add<ui::Control>("neck", Rect{0, 0, render::FRAME_WIDTH, NECK_LENGTH});
  for (int n = 1; n <= 6; ++n) {
    // The row's name is the string number, which grip() and get_current_hand_mode use to find it.
    auto* row = neck_->add<ui::Control>(
        std::to_string(n), Rect{0, 0, render::FRAME_WIDTH, Grip::CELL_HEIGHT * CELLS_PER_STRING});
    for (int k = 0; k < CELLS_PER_STRING; ++k) row->add<Grip>(k);
  }

  camera_ = screen.add<ui::Camera>("Camera");
  camera_->add_to_group("Camera");
  // In frame coordinates, under the bar and its panels.
  marker_ = screen.add<FretMarker>("fret_marker");
  marker_->layer = BAR_LAYER;
  // These two calls come last because they read the capo, camera, strings and marker created
  // above.
  place_capo(Grip::CELL_HEIGHT);
  update_fret_marker();
}

// Follows the real wire once wires are gathered: a capo on fret 3 takes fret_wires_[2]. Before
// that it multiplies the given height by the fret. The capo's fret must lie between 1 and the
// number of wires.
void GuitarNeck::place_capo(double fret_height) {
  if (!capo_) return;
  const double y = fret_wires_.empty() ? fret_height * capo_->fret
                                       : fret_wires_[size_t(capo_->fret - 1)]->position.y;
  capo_->set_wire_y(y);
}

void GuitarNeck::update_fret_marker() {
  const double z = camera_->zoom.y;
  const double top = camera_->position.y - VIEW_HALF_HEIGHT * z;
  // The first fret whose space still shows at the top of the view.
  int fret = 1;
  // A wire exactly at the top counts as passed. With wires 1 and 2 at or above the top and wire 3
  // below it, the loop ends with fret 3. Beyond the last wire the result stays at FRET_WIRES.
  for (int i = 1; i <= FRET_WIRES; ++i) {
    const double wire = fret_wires_.empty() ? Grip::CELL_HEIGHT * i
                                            : fret_wires_[size_t(i - 1)]->position.y;
    if (wire > top) break;
    fret = std::min(i + 1, FRET_WIRES);
  }
  marker_->set_fret(fret);
  // On the bass side's edge, where a guitar's side dots face the player.
  const auto* sixth = senar_->find<ui::Control>("6");
  // The hand mode can mirror the strings, so the side is read from where the sixth string
  // currently is.
  const bool bass_left = !sixth || sixth->position.x < render::FRAME_WIDTH / 2;
  marker_->position = {bass_left ? 6.0 : render::FRAME_WIDTH - 6 - marker_->size.x, 8};
}

std::vector<Grip*> GuitarNeck::grips() const {
  std::vector<Grip*> out;
  for (const auto& row : neck_->children())
    for (const auto& cell : row->children())
      if (auto* grip = dynamic_cast<Grip*>(cell.get())) out.push_back(grip);
  return out;
}

Grip* GuitarNeck::grip(int nomor_senar, int nomor_grip) const {
  return screen_.find<Grip>("neck/" + std::to_string(nomor_senar) + "/" +
                            std::to_string(nomor_grip));
}

void GuitarNeck::set_nylon(bool nylon) {
  for (const auto& s : senar_->children())
    if (auto* drawn = dynamic_cast<DrawnString*>(s.get())) drawn->nylon = nylon;
}

// A string with no stored position falls back to an even spread: string 1 at 660, string 2 at 540,
// down to string 6 at 60. Cells are centred on their string, hence the half cell width. The marker
// is refreshed because the sixth string may have changed sides.
void GuitarNeck::get_current_hand_mode() {
  Global& g = global();
  g.load_appdata();
  const Value& positions = stored_hand_positions(g.appdata);
  for (int n = 1; n <= 6; ++n) {
    const double x = positions[std::to_string(n)].as_number(660 - (n - 1) * 120.0);
    if (auto* row = neck_->find<ui::Control>(std::to_string(n)))
      for (const auto& cell : row->children())
        if (auto* grip = dynamic_cast<Grip*>(cell.get()))
          grip->position.x = x - Grip::CELL_WIDTH / 2;
    if (auto* s = senar_->find<ui::Control>(std::to_string(n))) s->position.x = x;
  }
  update_fret_marker();
}

// Positions are computed from the layout, not from where the wires are now, so repeated calls do
// not add up. With v at 10, wire 3 lands 30 below its layout place.
void GuitarNeck::spread_frets(double v, const std::map<std::string, Vec2>& layout) {
  // Gathered once, and not before the screen is in a tree. The index i below assumes the group
  // lists the wires in fret order.
  if (fret_wires_.empty() && screen_.tree())
    for (scene::Node* n : screen_.tree()->get_nodes_in_group("frets"))
      if (auto* wire = dynamic_cast<ui::Control*>(n)) fret_wires_.push_back(wire);
  double first_y = Grip::CELL_HEIGHT + v;
  int i = 1;
  for (ui::Control* wire : fret_wires_) {
    auto it = layout.find(wire->name());
    const Vec2 at = it != layout.end() ? it->second : Vec2{wire->position.x, Grip::CELL_HEIGHT * i};
    wire->position = at + Vec2{0, v * i};
    if (i == 1) first_y = wire->position.y;
    ++i;
  }
  // Scaling a row by 1 + v / CELL_HEIGHT makes each cell CELL_HEIGHT + v tall, which keeps cells
  // level with evenly spaced wires.
  for (const auto& row : neck_->children())
    if (auto* r = dynamic_cast<ui::Control*>(row.get())) r->scale = {1, 1 + v / Grip::CELL_HEIGHT};
  for (size_t k = 0; k < dot_nodes_.size(); ++k) dot_nodes_[k]->position.y = first_y * DOT_FRETS[k];
  // Runs after the wires have moved, since the capo and the marker read their new positions.
  place_capo(first_y);
  update_fret_marker();
}

// A value of 2.5 gives zoom 1.5, which shows half as much neck again. The camera y is chosen so
// that the top of the view lands at neck y v, just past the nut.
void GuitarNeck::zoom_view(double v) {
  const double z = 1 + v / 5;
  camera_->zoom = {z, z};
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) c->position.y = 0;
  camera_->position.y = v + VIEW_HALF_HEIGHT * z;
  update_fret_marker();
}

void GuitarNeck::set_view_x(double v) {
  camera_->position.x = v;
}

// The scroll value is in view units and is multiplied by the current zoom, so the zoom must be set
// first. At zoom 1.5 a scroll of 700 puts the camera at 1050.
void GuitarNeck::place_view_y(double v) {
  const double z = camera_->zoom.y;
  camera_->position.y = v * z;
  // The background and the strings follow the view; frets, markers and cells scroll.
  bg_->position.y = v * z - VIEW_HALF_HEIGHT * z;
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) c->position.y = v * z - VIEW_HALF_HEIGHT * z;
  update_fret_marker();
}

double GuitarNeck::last_fret_end() const {
  const double d = fret_wires_.empty() ? Grip::CELL_HEIGHT : fret_wires_.front()->position.y;
  return (fret_wires_.empty() ? d * FRET_WIRES : fret_wires_.back()->position.y) + d / 2;
}

// A control is moved only if it would leave a gap above or below the view. Aligning its top is
// enough as long as its height is at least 2 * VIEW_HALF_HEIGHT * z, which limits how far the zoom
// can go for a given BG_HEIGHT.
void GuitarNeck::cover_view() {
  const double z = camera_->zoom.y;
  const double top = camera_->position.y - VIEW_HALF_HEIGHT * z;
  auto cover = [&](ui::Control* c) {
    if (c->position.y > top || c->position.y + c->size.y < top + 2 * VIEW_HALF_HEIGHT * z)
      c->position.y = top;
  };
  cover(bg_);
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) cover(c);
}

void GuitarNeck::refresh_available_grip(double h) {
  const double z = camera_->zoom.y;
  const double c = camera_->position.y;
  // The bar's upper edge in neck units: its distance from the frame top scaled by the zoom, plus
  // the top of the view. A cell starting exactly there stays visible.
  const double limit = (render::FRAME_HEIGHT - h) * z + (c - VIEW_HALF_HEIGHT * z);
  for (const auto& row : neck_->children()) {
    Grip* last_visible = nullptr;
    for (const auto& cell : row->children()) {
      auto* grip = dynamic_cast<Grip*>(cell.get());
      if (!grip) continue;
      // Clears the scale left from an earlier call, when this cell may have been the last one
      // above the bar.
      grip->touch_button()->scale.y = 1;
      grip->harm_button()->scale.y = 1;
      grip->show();
      if (grip->neck_top() > limit)
        grip->hide();
      else
        last_visible = grip;
    }
    if (last_visible) last_visible->refresh_touch_area_size(h, z, c);
  }
}

}  // namespace tavrin::app
