// What a touch at a frame point reaches: the nodes under it, topmost first, layer by layer.

#include "platform/scene/scene_tree.h"
#include "platform/scene/tree_layers.h"

namespace tavrin::scene {

namespace {

void hit_subtree(Node* n, const Transform2& own, Vec2 p, std::vector<Node*>& out) {
  // Scaled flat on an axis: nothing of it or below it has any area to touch.
  if (own.scale.x == 0 || own.scale.y == 0) return;
  const Vec2 local = own.inverse(p);
  if (n->touch_filter() != TouchFilter::Ignore && n->touch_hits(local)) out.push_back(n);
  if (n->children().empty()) return;
  if (auto clip = n->children_clip()) {
    if (!clip->contains(local)) return;
  }
  Transform2 inside = children_space(n, own);
  for (const auto& c : n->children()) {
    if (!c->visible() || c->canvas_layer()) continue;
    hit_subtree(c.get(), inside * c->local_transform(), p, out);
  }
}

}  // namespace

std::vector<NodeHandle<Node>> SceneTree::receivers_at(Vec2 p) {
  std::vector<NodeHandle<Node>> out;
  auto layers = layers_of(root_.get());
  std::vector<Node*> hits;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    hits.clear();
    hit_subtree(it->node, layer_space(root_.get(), *it), p, hits);
    for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
      out.emplace_back(*h);
      if ((*h)->touch_filter() == TouchFilter::Stop) return out;
    }
  }
  return out;
}

}  // namespace tavrin::scene
