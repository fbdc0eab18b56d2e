#pragma once

// A change the user chooses (a switch, a tuning, a preset deleted), stored the moment it is made.
// When the save fails, the document in memory goes back to what is stored, a notice says the
// change was not saved and why, and the caller shows its control as stored, so that nothing shows
// a choice the next start would lose.

#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/value.h"
#include "scenes/global/global.h"

namespace tavrin::app {

// A change to the settings document, made through Documents::edit_appdata. `what` names it for
// the notice ("the note names"). True when it was saved; false when `change` declined (nothing is
// saved or said then) or when the save failed (the document back as stored, the notice shown).
template <class Change>
bool save_choice(const std::string& what, Change&& change);

// A change to the chord-pad document as it stands in memory, the whole document then saved; the
// same results.
template <class Change>
bool save_pad_choice(const std::string& what, Change&& change);

// The notice when a change was not saved: "Could not save the note names: Read-only file system
// (while creating the file)".
std::string choice_not_saved_notice(const std::string& what, const std::string& cause);

// Puts `stored` back in `document` and shows the notice for `what` with the last save's cause.
void undo_unsaved_choice(Value& document, Value stored, const std::string& what);

template <class Change>
bool save_choice(const std::string& what, Change&& change) {
  Global& g = global();
  Value stored;
  bool declined = false;
  const bool saved = g.edit_appdata([&](Value& doc) {
    stored = doc;
    if constexpr (std::is_void_v<std::invoke_result_t<Change&, Value&>>) {
      change(doc);
    } else {
      declined = !change(doc);
    }
    return !declined;
  });
  if (!saved && !declined) undo_unsaved_choice(g.appdata, std::move(stored), what);
  return saved;
}

template <class Change>
bool save_pad_choice(const std::string& what, Change&& change) {
  Global& g = global();
  Value stored = g.chordsdata;
  if constexpr (std::is_void_v<std::invoke_result_t<Change&, Value&>>) {
    change(g.chordsdata);
  } else if (!change(g.chordsdata)) {
    return false;
  }
  if (g.save_chordsdata()) return true;
  undo_unsaved_choice(g.chordsdata, std::move(stored), what);
  return false;
}

}  // namespace tavrin::app
