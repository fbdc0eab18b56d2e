#pragma once

// The stored volumes ("volume" in the settings: "guitar" and "looper", in dB, 0 unchanged) as the
// guitar and looper buses' gain, and the guitar screen's volume control `btn_volume`: hold it and
// drag up to raise, down to lower the looper's volume while the looper plays, else the guitar's.
// The level shows while the control is held and is stored when it is let go of.

#include <functional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/label.h"

namespace tavrin::app {

class Global;

inline constexpr double MIN_VOLUME_DB = -30;
inline constexpr double MAX_VOLUME_DB = 6;

// The stored volume under "guitar" or "looper", within the range; 0 for anything else stored.
double stored_volume_db(const Global& g, const std::string& key);
// Both buses at their stored gain.
void apply_stored_volume(Global& g);

class VolumeButton : public ui::Control {
 public:
  static constexpr double SIDE = 96;
  // Drag length for one dB; the level moves in whole dB.
  static constexpr double UNITS_PER_DB = 10;

  explicit VolumeButton(std::function<bool()> looper_playing);
  std::string_view type_name() const override { return "VolumeButton"; }

  bool held() const { return finger_ >= 0; }
  // What a drag sets: "looper" or "guitar".
  const std::string& target() const { return key_; }
  double level_db() const { return db_; }
  // The level card above the control, reaching toward the middle of the screen from the edge
  // the control sits at (`toward_left` from the right edge).
  void place_level(bool toward_left);

  std::string display_text() const override;
  bool shows_pressed() const override { return held(); }
  void draw(render::Canvas& canvas) override;

 protected:
  void _touch_cancelled(int finger) override;

 private:
  void on_touch(const input::TouchEvent& e);
  // The finger is gone: the level reached is stored.
  void finish();
  int bus() const;

  std::function<bool()> looper_playing_;
  ui::Control* level_;
  int finger_ = -1;
  double start_y_ = 0, start_db_ = 0, db_ = 0;
  std::string key_ = "guitar";
};

}  // namespace tavrin::app
