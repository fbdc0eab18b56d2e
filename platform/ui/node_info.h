#pragma once

// What a test or a replay sees of an element: its type, whether it is drawn, where (frame
// coordinates), its text and its pressed and disabled states.

#include <string>

#include "platform/scene/node.h"

namespace tavrin::ui {

struct NodeInfo {
  std::string type;
  bool visible = true;  // as drawn: false when the node or an ancestor is hidden
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  bool pressed = false;
  bool disabled = false;
};

NodeInfo describe_node(const scene::Node& n);

// The subtree, one line per node (the node first, then its children in order), tab-separated:
// path, type, visible, x, y, width, height, text (tab, newline and backslash escaped), pressed,
// disabled; 1/0 for the flags, numbers as captions show them.
std::string tree_dump(const scene::Node& root);

}  // namespace tavrin::ui
