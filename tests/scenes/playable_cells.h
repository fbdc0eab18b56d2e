#pragma once

// What lies over the places a player presses to sound a note: the guitar screen's fret cells and
// the chord pad's strings. A control that takes touches over one of them swallows the note (or
// does something else), so none may lie over a cell that shows.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/number_text.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/guitar/grip.h"

namespace tavrin::test {

// A node of a cell: a fret cell or a chord block's string, or anything inside one.
inline bool inside_a_cell(const scene::Node* n) {
  for (; n; n = n->parent())
    if (dynamic_cast<const app::Grip*>(n) || dynamic_cast<const app::TonePlayer*>(n)) return true;
  return false;
}

// The pressable parts of the cells that show: a fret cell's note and harmonic buttons, a
// string's touch button; those squeezed to nothing under the bar are out of reach anyway.
inline std::vector<const ui::Control*> visible_cells(scene::Node* root) {
  std::vector<const ui::Control*> out;
  std::vector<scene::Node*> stack{root};
  while (!stack.empty()) {
    scene::Node* n = stack.back();
    stack.pop_back();
    auto* c = dynamic_cast<const ui::Control*>(n);
    if (c && !c->is_visible_in_tree()) continue;
    if (c && c->touch_filter() != scene::TouchFilter::Ignore && c->parent() &&
        (dynamic_cast<const app::Grip*>(c->parent()) ||
         dynamic_cast<const app::TonePlayer*>(c->parent()))) {
      const render::Rect r = c->frame_rect();
      if (r.w > 0.5 && r.h > 0.5) out.push_back(c);
      continue;
    }
    for (const auto& child : n->children()) stack.push_back(child.get());
  }
  return out;
}

inline bool overlap(const render::Rect& a, const render::Rect& b) {
  constexpr double SLACK = 1e-6;
  return a.x < b.x + b.w - SLACK && b.x < a.x + a.w - SLACK && a.y < b.y + b.h - SLACK &&
         b.y < a.y + a.h - SLACK;
}

inline std::string describe(const ui::Control* c) {
  const render::Rect r = c->frame_rect();
  return c->path() + " at " + number_text(r.x) + ", " + number_text(r.y) + " size " +
         number_text(r.w) + " x " + number_text(r.h);
}

inline render::Rect intersection(const render::Rect& a, const render::Rect& b) {
  const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

// Whether `c` takes a touch at `p` before `cell` does (lies over it), as the tree routes it.
inline bool takes_touch_before(scene::SceneTree& tree, const ui::Control* c,
                               const ui::Control* cell, Vec2 p) {
  for (const auto& h : tree.touch_receivers_at(p)) {
    if (h.get() == cell) return false;
    if (h.get() == c) return true;
  }
  return false;
}

// Every visible control outside the cells that takes touches over a visible cell (where both
// lie, the control gets the touch first), and every visible cell whose middle a touch does not
// reach: one line each.
inline std::vector<std::string> controls_over_cells(scene::SceneTree& tree) {
  std::vector<std::string> out;
  const std::vector<const ui::Control*> cells = visible_cells(tree.root());
  std::vector<scene::Node*> stack{tree.root()};
  while (!stack.empty()) {
    scene::Node* n = stack.back();
    stack.pop_back();
    if (inside_a_cell(n)) continue;
    auto* c = dynamic_cast<const ui::Control*>(n);
    if (c && !c->is_visible_in_tree()) continue;
    if (c && c->touch_filter() != scene::TouchFilter::Ignore)
      for (const ui::Control* cell : cells)
        if (overlap(c->frame_rect(), cell->frame_rect()) &&
            takes_touch_before(tree, c, cell,
                               intersection(c->frame_rect(), cell->frame_rect()).center())) {
          out.push_back(describe(c) + " over " + describe(cell));
          break;
        }
    for (const auto& child : n->children()) stack.push_back(child.get());
  }
  for (const ui::Control* cell : cells) {
    bool reached = false;
    for (const auto& h : tree.touch_receivers_at(cell->frame_rect().center()))
      reached = reached || h.get() == cell;
    if (!reached) out.push_back("a touch does not reach " + describe(cell));
  }
  return out;
}

}  // namespace tavrin::test
