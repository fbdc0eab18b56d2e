#include "platform/audio/interpolation_tables.h"

#include <atomic>
#include <cstddef>

#include "platform/audio/engine/sinc_tables.h"

namespace tavrin::audio {

void prepare_tables() {
  // One read per page: the program's file is mapped lazily, and the audio thread must not be
  // the one that waits for it.
  constexpr size_t PAGE_FLOATS = 4096 / sizeof(float);
  float sum = 0.0f;
  for (const SincTable& table : SINC_TABLES) {
    const size_t floats = size_t(SINC_PHASES) * 2 * size_t(table.taps);
    for (size_t i = 0; i < floats; i += PAGE_FLOATS) sum += table.rows[i];
    sum += table.rows[floats - 1];
  }
  static std::atomic<float> read;
  read.store(sum, std::memory_order_relaxed);
}

}  // namespace tavrin::audio
