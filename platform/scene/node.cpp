/*
 * Keeps the ownership tree of nodes, their unique sibling names, and their passage into and out of
 * a SceneTree. Adding or removing a child updates the child list, the name index and the parent
 * pointer, and runs enter, make_ready or exit on the subtree when the parent is in a tree. Those
 * hooks may change the tree themselves, so the loops go by index and steps after a hook look
 * things up again.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/scene/scene_tree.h"
#include "platform/scene/tree_layers.h"

namespace tavrin::scene {

namespace detail {
// The node holds one reference and each handle another, so the anchor outlives the node for as
// long as a handle remains.
void release(Anchor* a) {
  if (a && --a->refs == 0) delete a;
}
}  // namespace detail

Node::Node(std::string name) : name_(std::move(name)) {}

// Runs no exit hooks; those belong to remove_child.
Node::~Node() {
  // Children go first, while the parent is still whole.
  while (!children_.empty()) {
    child_by_name_.erase(children_.back()->name_);
    children_.pop_back();
  }
  if (anchor_) {
    // Handles that outlive the node find null here instead of a dangling pointer.
    anchor_->node = nullptr;
    detail::release(anchor_);
  }
}

// `except` does not count as a holder of its own name. With "row" and "row2" taken, "row" becomes
// "row3"; a fresh child then leaves 4 as the next start. An empty name falls back on the type
// name.
std::string Node::unique_child_name(std::string wanted, const Node* except, bool fresh) {
  if (wanted.empty()) wanted = std::string(except ? except->type_name() : "Node");
  auto taken = [&](const std::string& n) {
    auto it = child_by_name_.find(n);
    return it != child_by_name_.end() && it->second != except;
  };
  if (!taken(wanted)) return wanted;
  int i = 2;
  if (fresh) {
    auto hint = next_number_.find(wanted);
    if (hint != next_number_.end()) i = hint->second;
  }
  for (;; ++i) {
    std::string candidate = wanted + std::to_string(i);
    if (!taken(candidate)) {
      if (fresh) next_number_[wanted] = i + 1;
      return candidate;
    }
  }
}

void Node::name_freed(std::string_view name) {
  // "row12" may have been made from "row" or from "row1": each such name goes on from the freed
  // number when that is lower. Numbers have no leading zero and start at 2.
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  // At most nine digits are read, so the number fits an int. For "row12" the splits are "row" + 12
  // and "row1" + 2.
  for (size_t at = std::max(digits, name.size() - std::min<size_t>(name.size(), 9));
       at < name.size(); ++at) {
    if (name[at] == '0') continue;
    auto hint = next_number_.find(std::string(name.substr(0, at)));
    if (hint == next_number_.end()) continue;
    int number = 0;
    for (char c : name.substr(at)) number = number * 10 + (c - '0');
    // If "row4" is freed while the next start is 7, it drops to 4. A start that is too low just
    // costs a longer search; one too high would pass over a free name.
    if (number >= 2 && number < hint->second) hint->second = number;
  }
}

void Node::set_name(std::string name) {
  if (!parent_) {
    name_ = std::move(name);
    return;
  }
  parent_->child_by_name_.erase(name_);
  parent_->name_freed(name_);
  name_ = parent_->unique_child_name(std::move(name), this, false);
  parent_->child_by_name_[name_] = this;
}

// Refuses null or a child that has a parent. The child is fully linked before any hook runs, so
// its path and siblings can be looked up from _enter_tree, and the whole subtree enters before any
// of it is made ready by this call.
Node* Node::add_child(std::unique_ptr<Node> child) {
  if (!child || child->parent_) return nullptr;
  Node* raw = child.get();
  raw->name_ = unique_child_name(std::move(raw->name_), raw, true);
  child_by_name_[raw->name_] = raw;
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (tree_) {
    tree_->structure_changed();
    raw->enter(tree_);
    raw->make_ready();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  // Searched from the end: a list is emptied from its last row, and each removal then costs the
  // same however long the list.
  const auto find = [&] {
    auto it = std::find_if(children_.rbegin(), children_.rend(),
                           [&](const auto& c) { return c.get() == child; });
    // A reverse iterator's base lies one past its element, hence the step back.
    return it == children_.rend() ? children_.end() : std::prev(it.base());
  };
  auto it = find();
  if (it == children_.end()) return nullptr;
  if (tree_) tree_->structure_changed();
  // The child is still linked while its exit hooks run, so they can use its parent and path.
  if (child->tree_) child->exit();
  // The exit hooks may have moved things around; find it again.
  it = find();
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  child_by_name_.erase(out->name_);
  name_freed(out->name_);
  if (tree_) tree_->structure_changed();  // the exit hooks may have walked the tree meanwhile
  out->parent_ = nullptr;
  if (out->on_tree_exited && !out->tree_) out->on_tree_exited();
  return out;
}

// `index` is the final place: moving A to 2 in A B C D gives B C A D. With four children -1 means
// 3, and anything out of range is clamped to the nearest end.
void Node::move_child(Node* child, int index) {
  int from = -1;
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) from = int(i);
  if (from < 0) return;
  int n = int(children_.size());
  if (index < 0) index += n;
  index = std::clamp(index, 0, n - 1);
  if (tree_) tree_->structure_changed();
  auto moved = std::move(children_[size_t(from)]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(moved));
}

Node* Node::find_child(std::string_view name) const {
  auto it = child_by_name_.find(name);
  return it == child_by_name_.end() ? nullptr : it->second;
}

int Node::index_in_parent() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return int(i);
  return -1;
}

// An empty path gives this node, and empty parts are skipped, so "a//b" equals "a/b". ".." above
// the topmost node gives nullptr.
Node* Node::get_node(std::string_view path) const {
  const Node* at = this;
  if (!path.empty() && path.front() == '/') {
    while (at->parent_) at = at->parent_;
    path.remove_prefix(1);
    // The first part names the root itself.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (first != at->name_) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->parent_;
    } else {
      at = at->find_child(part);
    }
    if (!at) return nullptr;
  }
  return const_cast<Node*>(at);
}

std::string Node::path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += '/';
    out += (*it)->name_;
  }
  return out;
}

// A node is not its own ancestor, and null has none.
bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void Node::add_to_group(std::string group) {
  if (!is_in_group(group)) groups_.push_back(std::move(group));
}

void Node::remove_from_group(std::string_view group) {
  std::erase_if(groups_, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::queue_free() {
  if (queued_free_) return;
  queued_free_ = true;
  // Outside a tree just the flag is set; enter() puts the node on the list when it joins one.
  if (tree_) tree_->free_queue_.push_back(NodeHandle<Node>(this));
}

void Node::set_visible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  queue_redraw();
}

void Node::queue_redraw() {
  if (tree_) tree_->request_redraw();
}

bool Node::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// Climbs up to and including the nearest node that starts a layer, since a layer is placed in
// frame coordinates. Each parent's step goes on the left, to be applied after those below it.
Transform2 Node::global_transform() const {
  Transform2 t = local_transform();
  if (canvas_layer()) return t;
  for (const Node* p = parent_; p; p = p->parent_) {
    t = children_space(p, p->local_transform()) * t;
    if (p->canvas_layer()) break;
  }
  return t;
}

void Node::enter(SceneTree* tree) {
  tree_ = tree;
  _enter_tree();
  tree->node_entered(this);
  if (queued_free_) tree->free_queue_.push_back(NodeHandle<Node>(this));
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* c = children_[i].get();
    // A child added by this node's _enter_tree has already entered through add_child.
    if (!c->tree_) c->enter(tree);
  }
}

void Node::make_ready() {
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* c = children_[i].get();
    if (c->tree_ && !c->ready_) c->make_ready();
  }
  if (!ready_ && tree_) {
    // Set before the hooks so they cannot run twice. exit() does not clear it, so a node that
    // leaves and comes back gets _enter_tree again but not _ready.
    ready_ = true;
    _ready();
    if (on_ready) on_ready();
  }
}

void Node::exit() {
  for (size_t i = children_.size(); i-- > 0;) {
    // A hook may have removed siblings: if five children shrink to two, the indexes in between are
    // skipped.
    if (i >= children_.size()) continue;
    Node* c = children_[i].get();
    if (c->tree_) {
      c->exit();
      if (c->on_tree_exited) c->on_tree_exited();
    }
  }
  _exit_tree();
  if (on_tree_exiting) on_tree_exiting();
  // Focus and touches are dropped while tree_ is still set, so _focus_exited can use the tree.
  if (tree_) tree_->node_exiting(this);
  tree_ = nullptr;
}

}  // namespace tavrin::scene
