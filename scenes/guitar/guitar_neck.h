#pragma once

// The guitar screen's neck: the background, fret wires, position markers, drawn strings, a capo
// when one is on and the six rows of fret cells, seen through the view camera, and the number of
// the lowest fret in view on its edge. The neck setup's four values move it: the fret range
// spreads the wires and stretches the rows, zoom and position move the view.

#include <map>
#include <string>
#include <vector>

#include "platform/ui/camera.h"
#include "platform/ui/control.h"
#include "platform/ui/texture_rect.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar_widgets.h"

namespace tavrin::app {

class GuitarNeck {
 public:
  // Builds the neck into `screen`, as its first children.
  explicit GuitarNeck(ui::Control& screen);
  GuitarNeck(const GuitarNeck&) = delete;
  GuitarNeck& operator=(const GuitarNeck&) = delete;

  ui::Camera* camera() const { return camera_; }
  ui::TextureRect* background() const { return bg_; }
  Grip* grip(int nomor_senar, int nomor_grip) const;
  std::vector<Grip*> grips() const;
  // The fingerstyle type's drawn strings are nylon.
  void set_nylon(bool nylon);
  // Strings and cells across the neck where the stored hand mode puts them.
  void get_current_hand_mode();

  // The fret range: each wire `v` further down per fret than at `layout` (wire name -> its
  // layout position), the rows stretched with them, the markers midway between.
  void spread_frets(double v, const std::map<std::string, Vec2>& layout);
  // Zoom and position of the view; a zoom takes the view back to the nut.
  void zoom_view(double v);
  void set_view_x(double v);
  // The view at a scroll value; the background and the strings follow it.
  void place_view_y(double posy);
  // Where the last fret's space ends (half a space past the last wire), in neck units.
  double last_fret_end() const;
  // Wherever the view moved, the background and the strings cover all of it.
  void cover_view();
  // Cells under the bar are hidden; the last one in view on each string reaches down to the bar.
  void refresh_available_grip(double bar_height);
  // The lowest fret in view, on the marker; called wherever the view or the wires move.
  void update_fret_marker();
  FretMarker* fret_marker() const { return marker_; }

 private:
  void place_capo(double fret_height);

  ui::Control& screen_;
  ui::Camera* camera_ = nullptr;
  ui::TextureRect* bg_ = nullptr;
  ui::Control* neck_ = nullptr;
  ui::Control* senar_ = nullptr;
  std::vector<ui::Control*> dot_nodes_;
  // The wires of the group "frets", found once the neck is in the tree.
  std::vector<ui::Control*> fret_wires_;
  CapoBar* capo_ = nullptr;  // only with a capo on
  FretMarker* marker_ = nullptr;
};

}  // namespace tavrin::app
