#pragma once

// A change the user chooses (a switch, a tuning, a preset deleted), stored the moment it is made.
// Made before the change, this keeps the document as stored; when the save then fails, the
// document in memory goes back to it, a notice says the change was not saved and why, and the
// caller shows its control as stored, so that nothing shows a choice the next start would lose.

#include <string>

#include "platform/core/value.h"

namespace tavrin::app {

class ChoiceSave {
 public:
  enum class Document { Settings, ChordPad };

  // Main thread. `what` names the change for the notice ("the note names"). The settings
  // document is first loaded from its file, as every change to it starts.
  explicit ChoiceSave(std::string what, Document document = Document::Settings);

  // Saves the changed document; false, with the document back as it was and the notice shown,
  // when it was not written.
  bool save();

 private:
  std::string what_;
  Document document_;
  Value before_;
};

// The notice when a change was not saved: "Could not save the note names: Read-only file system
// (while creating the file)".
std::string choice_not_saved_notice(const std::string& what, const std::string& cause);

}  // namespace tavrin::app
