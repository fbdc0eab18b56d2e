#pragma once

// What drawing, hit testing and global transforms share: the canvas layers in drawing order and
// the space a node's children live in. Inside the scene library only.

#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace tavrin::scene {

struct LayerEntry {
  int layer;
  Node* node;
};

// The layers in drawing order: the main layer (index 0, the root) among the others, stable.
std::vector<LayerEntry> layers_of(Node* root);

// From a node's own space to its children's: its children transform, then its view if it has one.
inline Transform2 children_space(const Node* n, const Transform2& own) {
  Transform2 inner = n->children_transform();
  if (Node* view = n->children_view()) inner = inner * view->view_transform();
  return own * inner;
}

// Where a layer's top node is drawn and touched.
inline Transform2 layer_space(const Node* root, const LayerEntry& l) {
  return l.node == root ? root->local_transform() : l.node->global_transform();
}

}  // namespace tavrin::scene
