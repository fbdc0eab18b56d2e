#pragma once

// A checked, non-owning reference to a node: it reads null once the node is freed, so a
// process-wide reference to a screen can never dangle. Main thread only, like the tree.

#include <utility>

namespace tavrin::scene {

class Node;

namespace detail {
// Shared between a node and the handles to it; the node clears it when it dies.
struct Anchor {
  Node* node = nullptr;
  int refs = 0;
};
inline void retain(Anchor* a) {
  if (a) ++a->refs;
}
// Out of line: the last release frees the anchor.
void release(Anchor* a);
}  // namespace detail

template <class T = Node>
class NodeHandle {
 public:
  NodeHandle() = default;
  NodeHandle(std::nullptr_t) {}
  NodeHandle(T* node);  // defined in node.h
  NodeHandle(const NodeHandle& o) : anchor_(o.anchor_), typed_(o.typed_) {
    detail::retain(anchor_);
  }
  NodeHandle(NodeHandle&& o) noexcept
      : anchor_(std::exchange(o.anchor_, nullptr)), typed_(std::exchange(o.typed_, nullptr)) {}
  NodeHandle& operator=(const NodeHandle& o) {
    detail::retain(o.anchor_);  // first: o may share our anchor
    detail::release(anchor_);
    anchor_ = o.anchor_;
    typed_ = o.typed_;
    return *this;
  }
  NodeHandle& operator=(NodeHandle&& o) noexcept {
    if (this != &o) {
      detail::release(anchor_);
      anchor_ = std::exchange(o.anchor_, nullptr);
      typed_ = std::exchange(o.typed_, nullptr);
    }
    return *this;
  }
  ~NodeHandle() { detail::release(anchor_); }

  T* get() const { return anchor_ && anchor_->node ? typed_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is(const Node* n) const;  // names exactly n (and n is alive)

  void reset() {
    detail::release(anchor_);
    anchor_ = nullptr;
    typed_ = nullptr;
  }
  // Clears the handle only if it still names n: a screen leaving forgets itself, never the
  // screen that has replaced it.
  void reset_if(const Node* n) {
    if (is(n)) reset();
  }

 private:
  detail::Anchor* anchor_ = nullptr;
  T* typed_ = nullptr;
};

}  // namespace tavrin::scene
