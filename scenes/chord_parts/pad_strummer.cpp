// A crossing is known only once the next position is reported, so the notes of a strum are held
// back by one frame: each then starts at its own frame inside the audio block.

#include "scenes/chord_parts/pad_strummer.h"

#include "platform/audio/mixer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/global/global.h"

namespace tavrin::app {

PadStrummer::PadStrummer(PadStrummerHost host)
    : host_(host), frame_seconds_(scene::SceneTree::TICK) {
  strum_.targets = [this] { return strum_targets(); };
}

uint64_t PadStrummer::audio_clock() const {
  const Global& g = global();
  return g.mixer ? g.mixer->get_rendered_frames() : 0;
}

void PadStrummer::process_frame(double delta) {
  if (delta > 0) frame_seconds_ = delta;
  if (scene::SceneTree* tree = host_.screen->tree()) clock_.observe(tree->time(), audio_clock());
}

void PadStrummer::clear() {
  strum_.clear();
  strums_.clear();
}

std::vector<StrumTracker::Target> PadStrummer::strum_targets() const {
  std::vector<StrumTracker::Target> out;
  for (ChordBlock* b : host_.board->blocks())
    for (int s = 1; s <= 6; ++s) {
      TonePlayer* tp = b->tone_player(s);
      if (tp->is_visible_in_tree()) out.push_back({tp, tp->frame_rect()});
    }
  return out;
}

bool PadStrummer::covered(Vec2 p) const {
  // A menu, popup or question over the strings keeps a finger moving on it from strumming
  // beneath.
  for (const char* name : {"main_menu", "main_menu_change_sound", "record_popup/popup",
                           "recover_take", "bar_bg", "dialog"}) {
    auto* c = host_.screen->find<ui::Control>(name);
    if (c && c->is_visible_in_tree() && c->frame_rect().contains(p)) return true;
  }
  return false;
}

void PadStrummer::handle_touch(const input::TouchEvent& e) {
  scene::SceneTree* tree = host_.screen->tree();
  if (!tree) return;
  const double now = tree->time();
  using Kind = input::TouchEvent::Kind;
  if (e.kind == Kind::Down) {
    strum_.finger_down(e.finger, e.position, now);
    strums_.erase(e.finger);
    return;
  }
  if (e.kind == Kind::Up) {
    strum_.finger_up(e.finger);
    strums_.erase(e.finger);
    return;
  }
  const auto crossings = strum_.finger_moved(e.finger, e.position, now, now - frame_seconds_);
  for (const StrumTracker::Crossing& c : crossings) {
    if (covered(c.point)) continue;
    Strum& strum = strums_[e.finger];
    // A new strum is held back by one frame: every crossing of this move lies within it.
    if (c.time - strum.last > STRUM_GAP_SECONDS) strum.delay = frame_seconds_;
    strum.last = c.time;
    const int offset = clock_.offset_frames(c.time + strum.delay, now, audio_clock());
    static_cast<TonePlayer*>(c.id)->play_sound(offset);
  }
}

}  // namespace tavrin::app
