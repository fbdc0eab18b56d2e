#include "scenes/global/choice_save.h"

#include "scenes/dialogs/popup.h"

namespace tavrin::app {

std::string choice_not_saved_notice(const std::string& what, const std::string& cause) {
  return "Could not save " + what + ": " + cause;
}

void undo_unsaved_choice(Value& document, Value stored, const std::string& what) {
  // What the next start will find, and so what the screens show from now on.
  document = std::move(stored);
  popup().show_popup(choice_not_saved_notice(what, global().last_save_error()));
}

}  // namespace tavrin::app
