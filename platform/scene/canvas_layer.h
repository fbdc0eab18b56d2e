#pragma once

// A layer drawn in frame coordinates above (or, with a negative index, below) the screens: bars
// that the view of the neck does not move, dialogs, the notice popup.

#include <string>

#include "platform/scene/node.h"

namespace tavrin::scene {

class CanvasLayer : public Node {
 public:
  explicit CanvasLayer(std::string name = {}, int layer = 1)
      : Node(std::move(name)), layer(layer) {}
  std::string_view type_name() const override { return "CanvasLayer"; }

  int layer = 1;
  Vec2 offset;

  Transform2 local_transform() const override { return Transform2::translation(offset); }
  std::optional<int> canvas_layer() const override { return layer; }
};

}  // namespace tavrin::scene
