/*
 * Feeds a parsed replay to the scene tree as touches and other input. For each frame the caller
 * runs begin_frame, which lifts the fingers of earlier taps and applies the events now due, then
 * draws, then runs end_frame, which writes the shots and tree dumps that begin_frame queued. next_
 * marks the first event not yet played, and fingers_ records which fingers the replay holds and
 * where. Failures go through fail, which leaves the message and status for the caller.
 */
#include "platform/shell/replay_player.h"

#include <algorithm>

#include "platform/shell/trace.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/node_info.h"

namespace tavrin::shell {

namespace {

using Kind = ReplayEvent::Kind;

// An event at time t is due in the first frame whose time is t or later.
bool due(double t, double now) {
  // The tolerance is a millionth of a frame, the same as in frame_at_or_after, so both put an
  // event in the same frame.
  return t <= now + 1e-6 * REPLAY_FRAME;
}

// Whether an event presses or lifts this finger, or might. Moves are left out because
// superseded_move tests them first.
bool names_finger(const ReplayEvent& e, int finger) {
  switch (e.kind) {
    case Kind::Down:
    case Kind::Up:
    case Kind::Press:
    case Kind::Release:
      return e.finger == finger;
    case Kind::Tap:
      return true;  // takes some free finger
    default:
      return false;
  }
}

bool write_text_file(const std::filesystem::path& path, const std::string& text,
                     std::string* error) {
  std::error_code ec;
  // ec keeps a failure here from being thrown; the result rests on the write that follows.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string why;
  if (!storage::write_file_atomic(path, text, &why, storage::FileAccess::Shared,
                                  storage::ExistingTarget::FileOnly)) {
    if (error) *error = "cannot write " + path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace

// One slot for each finger from 0 to REPLAY_MAX_FINGER, so a finger the parser accepted can index
// fingers_ directly. The tree is held by reference and must outlive the player.
ReplayPlayer::ReplayPlayer(Replay replay, scene::SceneTree& tree)
    : replay_(std::move(replay)), tree_(tree), fingers_(REPLAY_MAX_FINGER + 1) {}

bool ReplayPlayer::finished(double now) const {
  // Without a quit, both are needed: all events played and the closing second over. An empty
  // replay finishes at 1 s.
  return quit_ || (next_ >= replay_.events.size() && now >= replay_.end_time() - 1e-9);
}

// Meaningful between begin_frame, which fills outputs_, and end_frame, which empties it.
bool ReplayPlayer::needs_shot() const {
  return std::any_of(outputs_.begin(), outputs_.end(),
                     [](const ReplayEvent* e) { return e->kind == Kind::Shot; });
}

// Returns false so that callers can record the error and give up in one statement.
bool ReplayPlayer::fail(const ReplayEvent& e, std::string message) {
  error_ = "line " + std::to_string(e.line) + ": " + std::string(event_name(e.kind)) + ": " +
           std::move(message);
  error_status_ = 2;
  return false;
}

// Every touch of the replay goes through here, which keeps fingers_ in step with what the tree was
// told.
void ReplayPlayer::touch(input::TouchEvent::Kind kind, int finger, Vec2 position) {
  auto& f = fingers_[size_t(finger)];
  f.first = kind != input::TouchEvent::Kind::Up;
  f.second = position;
  tree_.handle_input(input::TouchEvent{kind, finger, position});
}

int ReplayPlayer::lowest_free_finger() const {
  // A finger can also be down in the tree without the replay holding it, so both are asked. -1
  // means that all are taken.
  for (int i = 0; i <= REPLAY_MAX_FINGER; ++i)
    if (!fingers_[size_t(i)].first && !tree_.finger_down(i)) return i;
  return -1;
}

scene::Node* ReplayPlayer::element(const ReplayEvent& e) {
  scene::Node* n = tree_.resolve(e.text);
  if (!n) fail(e, "no element is named '" + e.text + "'");
  return n;
}

// On nullopt the error is already recorded, here or by element, so callers just return false.
std::optional<Vec2> ReplayPlayer::element_centre(const ReplayEvent& e) {
  scene::Node* n = element(e);
  if (!n) return std::nullopt;
  // A finger cannot reach what is not drawn; a tap there would land on whatever lies beneath.
  if (!n->is_visible_in_tree()) {
    fail(e, "the element '" + e.text + "' is hidden");
    return std::nullopt;
  }
  ui::NodeInfo info = ui::describe_node(*n);
  return Vec2{info.x + info.w / 2, info.y + info.h / 2};
}

// Drags of one finger within a frame collapse to the latest, as the desktop's input does.
bool ReplayPlayer::superseded_move(size_t index, double now) const {
  const ReplayEvent& e = replay_.events[index];
  // Of two moves in a row due in this frame only the second is sent. With an up between them the
  // first still counts, as it decides where the finger lifts. A quit ends the search because
  // nothing after it is played.
  for (size_t j = index + 1; j < replay_.events.size() && due(replay_.events[j].time, now); ++j) {
    const ReplayEvent& later = replay_.events[j];
    if (later.kind == Kind::Move && later.finger == e.finger) return true;
    if (names_finger(later, e.finger) || later.kind == Kind::Quit) return false;
  }
  return false;
}

bool ReplayPlayer::begin_frame(double now) {
  outputs_.clear();
  frame_time_ = now;
  // Lifted before new events apply, so these fingers are free for this frame's taps. An up event
  // may have lifted one already, hence the test.
  for (int f : tap_lifts_)
    if (fingers_[size_t(f)].first)
      touch(input::TouchEvent::Kind::Up, f, fingers_[size_t(f)].second);
  tap_lifts_.clear();
  while (!quit_ && next_ < replay_.events.size() && due(replay_.events[next_].time, now)) {
    // next_ moves on only after success. A quit ends the loop, so events after it are not played
    // even at the same time.
    if (!apply(next_, now)) return false;
    ++next_;
  }
  return true;
}

bool ReplayPlayer::apply(size_t index, double now) {
  const ReplayEvent& e = replay_.events[index];
  using TK = input::TouchEvent::Kind;
  switch (e.kind) {
    case Kind::Down:
      touch(TK::Down, e.finger, e.position);
      return true;
    case Kind::Move:
      // A move of a finger that is not held is ignored, not an error; so is an up or release.
      if (!superseded_move(index, now) && fingers_[size_t(e.finger)].first)
        touch(TK::Move, e.finger, e.position);
      return true;
    case Kind::Up:
    case Kind::Release:
      if (fingers_[size_t(e.finger)].first)
        touch(TK::Up, e.finger, fingers_[size_t(e.finger)].second);
      return true;
    case Kind::Tap: {
      auto centre = element_centre(e);
      if (!centre) return false;
      int finger = lowest_free_finger();
      if (finger < 0) return fail(e, "every finger is down");
      touch(TK::Down, finger, *centre);
      // The lift waits for the next begin_frame, so the finger stays down through a frame.
      tap_lifts_.push_back(finger);
      return true;
    }
    case Kind::Press: {
      auto centre = element_centre(e);
      if (!centre) return false;
      touch(TK::Down, e.finger, *centre);
      return true;
    }
    case Kind::Accel:
      tree_.accelerometer().set_y(e.value);
      return true;
    case Kind::Wheel:
      tree_.handle_input(input::WheelEvent{e.position, e.value});
      return true;
    case Kind::Back:
      tree_.handle_input(input::BackRequest{});
      return true;
    case Kind::Type: {
      // The cast gives null both when there is no last field and when it is not a LineEdit.
      auto* field = dynamic_cast<ui::LineEdit*>(tree_.last_text_field());
      if (!field) return fail(e, "no text field has been tapped");
      field->replace_text_by_user(e.text);
      return true;
    }
    case Kind::Shot:
    case Kind::Tree:
      // Points into replay_.events, which must therefore not change while the player runs. Writing
      // waits for end_frame, when the frame has been drawn.
      outputs_.push_back(&e);
      return true;
    case Kind::Quit:
      quit_ = true;
      return true;
  }
  return true;
}

bool ReplayPlayer::end_frame(const SaveShot& save_shot) {
  for (const ReplayEvent* e : outputs_) {
    std::string error;
    bool ok = false;
    if (e->kind == Kind::Shot) {
      std::error_code ec;
      std::filesystem::path path(e->text);
      if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
      // An empty save_shot makes the shot fail, with the reason set on the next line.
      ok = save_shot && save_shot(path, &error);
      if (!save_shot) error = "no frame to save";
    } else {
      ok = write_text_file(e->text, ui::tree_dump(*tree_.root()), &error);
    }
    if (!ok) {
      // The first failure drops the frame's remaining outputs. e stays valid, since it points into
      // the replay and not into outputs_.
      outputs_.clear();
      return fail(*e, error);
    }
    trace_at(frame_time_, "file " + e->text);
  }
  outputs_.clear();
  return true;
}

}  // namespace tavrin::shell
