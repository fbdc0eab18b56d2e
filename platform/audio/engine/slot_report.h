#pragma once

#include <atomic>
#include <cstdint>

namespace tavrin::audio {

// What the audio thread tells the main thread about one player slot: written by the audio
// thread, read by any thread.
struct SlotReport {
  std::atomic<uint32_t> applied_generation{0};   // the last play it has started
  std::atomic<uint32_t> finished_generation{0};  // the last play that ran to its end
  std::atomic<double> position{0.0};             // frames into the stream
};
static_assert(std::atomic<double>::is_always_lock_free);

}  // namespace tavrin::audio
