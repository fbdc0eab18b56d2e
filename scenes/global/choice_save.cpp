#include "scenes/global/choice_save.h"

#include "scenes/dialogs/popup.h"
#include "scenes/global/global.h"

namespace tavrin::app {

ChoiceSave::ChoiceSave(std::string what, Document document)
    : what_(std::move(what)), document_(document) {
  Global& g = global();
  if (document_ == Document::Settings) g.load_appdata();
  before_ = document_ == Document::Settings ? g.appdata : g.chordsdata;
}

bool ChoiceSave::save() {
  Global& g = global();
  const bool saved = document_ == Document::Settings ? g.save_appdata() : g.save_chordsdata();
  if (saved) return true;
  // What the next start will find, and so what the screens show from now on.
  (document_ == Document::Settings ? g.appdata : g.chordsdata) = before_;
  popup().show_popup(choice_not_saved_notice(what_, g.last_save_error()));
  return false;
}

std::string choice_not_saved_notice(const std::string& what, const std::string& cause) {
  return "Could not save " + what + ": " + cause;
}

}  // namespace tavrin::app
