// Replay files given to --replay: any text is a replay or is refused with the line at fault,
// and every event of an accepted replay lands on a frame.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/shell/replay.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<shell::Replay> replay = shell::parse_replay(text, &error);
  if (!replay) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  double last = 0;
  for (const shell::ReplayEvent& e : replay->events) {
    if (!std::isfinite(e.time) || e.time < last || e.time > shell::REPLAY_MAX_SECONDS) std::abort();
    if (e.finger < 0 || e.finger > shell::REPLAY_MAX_FINGER || e.line < 1) std::abort();
    if (shell::frame_at_or_after(e.time) < 0) std::abort();
    (void)shell::event_name(e.kind);
    last = e.time;
  }
  if (shell::frame_at_or_after(replay->end_time()) < 0) std::abort();
  return 0;
}
