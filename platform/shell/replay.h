#pragma once

// Replay files: one event per line, "<seconds> <event> <args>", times non-decreasing; a line whose
// first non-blank character is '#' is a comment and blank lines are skipped. Coordinates are
// those of the 720 x 1280 frame.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec2.h"

namespace tavrin::shell {

struct ReplayEvent {
  enum class Kind {
    Down,
    Move,
    Up,
    Tap,
    Press,
    Release,
    Accel,
    Wheel,
    Back,
    Type,
    Shot,
    Tree,
    Quit
  };
  Kind kind = Kind::Quit;
  double time = 0;
  int line = 0;      // in the file, from 1
  int finger = 0;    // down, move, up, press, release
  Vec2 position;     // down, move, wheel
  double value = 0;  // accel; the wheel's notches
  std::string text;  // the path (tap, press), the typed text (type), the file (shot, tree)
};

struct Replay {
  std::vector<ReplayEvent> events;
  // The run ends one second after the last event (or at quit).
  double end_time() const { return (events.empty() ? 0.0 : events.back().time) + 1.0; }
};

// Latest time an event may have: a replay is a run of the app, not a clock left running.
constexpr double REPLAY_MAX_SECONDS = 24.0 * 3600.0;

// Highest finger index a replay may name.
constexpr int REPLAY_MAX_FINGER = 19;

// nullopt and "line N: what is wrong: the line" for the first malformed line (times must be
// numbers from 0 to REPLAY_MAX_SECONDS, never going back).
std::optional<Replay> parse_replay(std::string_view text, std::string* error);
// The same, the error naming the file too ("FILE:N: ..."); a path that is not a regular file of
// at most REPLAY_MAX_BYTES is refused without waiting on it.
std::optional<Replay> load_replay(const std::filesystem::path& path, std::string* error);

std::string_view event_name(ReplayEvent::Kind kind);

// Frames are exactly 1/60 s; an event at time t applies at the start of the first frame whose
// time is t or later.
constexpr double REPLAY_FRAME = 1.0 / 60.0;
long frame_at_or_after(double time);

}  // namespace tavrin::shell
