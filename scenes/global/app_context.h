#pragma once

// Everything the app keeps for a whole run, in one place: the shared state (`global`), the
// playing screen, the popup and the share wrapper that are up, the document notices waiting for
// the screen, the fast preset switch's list and the decoded string samples. The accessors
// (global(), popup(), share(), fast_switch_list(), ...) read their part of it; a test ends its
// run with reset_context(). Main thread only, except where a member says otherwise.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/stream.h"
#include "platform/scene/node_handle.h"
#include "scenes/global/live_midi.h"

namespace tavrin::app {

class Global;
class Popup;
class Share;

struct AppContext {
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Made by create_global and ended by destroy_global. First here, so it goes last at exit.
  std::unique_ptr<Global> global;
  // The playing screen that is up (the guitar screen or the chord pad).
  scene::NodeHandle<scene::Node> playing_screen;
  // The tree's popup and share wrapper once installed; before that (and in tests without a
  // tree) calls land on detached ones, made at the first call.
  scene::NodeHandle<Popup> popup;
  std::unique_ptr<Popup> detached_popup;
  scene::NodeHandle<Share> share;
  std::unique_ptr<Share> detached_share;
  // Files set aside at start, said once the popup is free.
  std::deque<std::string> document_notices;
  // The presets the fast switch goes through; taken from `global` at its first use.
  std::optional<std::vector<std::optional<std::string>>> fast_switch_list;
  // The guitar screen showed its sound-delay note: once in a run is enough.
  bool latency_note_shown = false;
  // A take ended (or waited unsaved) when its playing screen was left: the next playing screen
  // brings up its save popup, not the card of a take a crash left.
  bool take_left_with_its_screen = false;
  // The live MIDI output, opened when the player first turns it on.
  LiveMidi live_midi;
  // Decoded packaged samples by asset path (the start's decoding workers never read it).
  std::unordered_map<std::string, audio::StreamPtr> sample_cache;
};

// The run's one context, made at the first call and ended at exit.
AppContext& context();

// For tests: a run ended as the process would end it, so the next one starts from nothing.
// The tree and the mixer go first; this is called after them.
void reset_context();

}  // namespace tavrin::app
