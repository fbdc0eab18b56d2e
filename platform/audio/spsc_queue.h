#pragma once

// A bounded lock-free queue for one producer thread and one consumer thread. Items pushed as a
// group become visible to the consumer together.

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>

namespace tavrin::audio {

template <typename T>
class SpscQueue {
 public:
  // Any thread, before use. Capacity is rounded up to a power of two.
  explicit SpscQueue(size_t capacity) {
    size_t size = 1;
    while (size < capacity) size <<= 1;
    mask_ = size - 1;
    items_ = std::make_unique<T[]>(size);
  }

  size_t capacity() const { return mask_ + 1; }

  // Producer thread. All of `items` or nothing.
  bool try_push_all(std::span<const T> items) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    size_t head = head_.load(std::memory_order_acquire);
    if (capacity() - (tail - head) < items.size()) return false;
    for (const T& item : items) items_[tail++ & mask_] = item;
    tail_.store(tail, std::memory_order_release);
    return true;
  }
  bool try_push(const T& item) { return try_push_all(std::span<const T>(&item, 1)); }

  // Consumer thread.
  bool try_pop(T& out) {
    size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    out = items_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Either thread; a snapshot.
  size_t size() const {
    return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
  }

 private:
  std::unique_ptr<T[]> items_;
  size_t mask_ = 0;
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace tavrin::audio
