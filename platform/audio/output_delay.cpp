/*
 * Holds a single callback for the whole process and asks it afresh on each query; an empty one
 * yields no figure.
 */
#include "platform/audio/output_delay.h"

#include <utility>

namespace tavrin::audio {

namespace {
std::function<OutputDelay()>& source() {
  static std::function<OutputDelay()> s;
  return s;
}
}  // namespace

void set_output_delay_source(std::function<OutputDelay()> s) {
  source() = std::move(s);
}

std::optional<OutputDelay> output_delay() {
  if (!source()) return std::nullopt;
  return source()();
}

}  // namespace tavrin::audio
