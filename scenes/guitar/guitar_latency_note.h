#pragma once

// The latency note: a card shown at the guitar screen's first start in a run until it is answered
// (OK, or "don't show again", which clears the flag "show_latency_note"), saying that wired
// headphones or the phone's speaker (a computer's own output, where no touch screen plays) give
// the shortest delay, and, where a sound device plays, what its output adds as measured when the
// note shows (audio::output_delay). It holds the neck while it shows; the open strings and the
// percussion pads stay playable.

#include <functional>
#include <vector>

#include "platform/ui/control.h"

namespace tavrin::app {

// What the latency note needs of the screen it sits on.
struct LatencyNoteHost {
  ui::Control* screen = nullptr;                // gets `latency_note`
  std::vector<const ui::Control*> let_through;  // the controls that sound over the note
  std::function<void()> answered;               // after the note closes
};

class LatencyNote {
 public:
  explicit LatencyNote(LatencyNoteHost host);
  LatencyNote(const LatencyNote&) = delete;
  LatencyNote& operator=(const LatencyNote&) = delete;

  // Fades in (once while it shows); the run has then seen it.
  void show();
  void _on_latency_note_ok_pressed();
  void _on_latency_note_dont_show_pressed();

 private:
  void build();

  LatencyNoteHost host_;
};

}  // namespace tavrin::app
