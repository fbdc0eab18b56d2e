/*
 * Lists the layers to draw, lowest first, with the root as layer 0; a hidden node also keeps out
 * the layers beneath it.
 */
#include "platform/scene/tree_layers.h"

#include <algorithm>

namespace tavrin::scene {

namespace {

void find_layers(Node* n, std::vector<LayerEntry>& out) {
  for (const auto& c : n->children()) {
    if (!c->visible()) continue;
    if (auto layer = c->canvas_layer()) out.push_back({*layer, c.get()});
    find_layers(c.get(), out);
  }
}

}  // namespace

std::vector<LayerEntry> layers_of(Node* root) {
  std::vector<LayerEntry> layers{{0, root}};
  find_layers(root, layers);
  // Stable, so nodes on equal layers keep tree order and the later one draws on top.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const LayerEntry& a, const LayerEntry& b) { return a.layer < b.layer; });
  return layers;
}

}  // namespace tavrin::scene
