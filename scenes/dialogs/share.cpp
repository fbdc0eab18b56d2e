/*
 * Hands recordings and the store recommendation to the platform's share plugin and tells the
 * outcome through popup(). When a share opens a folder, the result may come later: share_wav_file
 * prepares a text for either outcome, say_when_answered keeps them in waiting_, and _process asks
 * again each frame until there is an answer. share() returns the installed wrapper or a detached
 * one.
 */
#include "scenes/dialogs/share.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/os/share_plugin.h"
#include "platform/scene/scene_tree.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/app_context.h"

namespace tavrin::app {

namespace {
// What the platform did with it, where the system does not show it itself.
void tell(const std::string& done) {
  // An empty text means there is nothing to tell, so a notice already up stays.
  if (!done.empty()) popup().show_popup(done);
}
}  // namespace

Share& share() {
  AppContext& c = context();
  if (Share* s = c.share.get()) return *s;
  if (!c.detached_share) c.detached_share = std::make_unique<Share>();
  return *c.detached_share;
}

Share* install_share(scene::SceneTree& tree) {
  Share* s = tree.root()->add<Share>();
  context().share = s;
  return s;
}

void Share::_ready() {
  has_plugin_ = os::share_plugin() != nullptr;
}

void Share::share_wav_file(const std::string& path, std::string_view midi_name) {
  // The plugin is asked afresh each time: another may have been installed since the start.
  os::SharePlugin* plugin = os::share_plugin();
  if (!plugin) return;
  std::filesystem::path file(path);
  std::error_code ec;
  // The error_code form reports a failed look-up as false instead of throwing, so an unreadable
  // path ends here too.
  if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) return;
  const std::string midi(midi_name);
  std::vector<std::filesystem::path> files{file};
  // The MIDI name is joined to the take's folder: /rec/a.wav with a.mid gives /rec/a.mid.
  if (!midi.empty()) files.push_back(file.parent_path() / midi);
  os::FileShareResult done = plugin->share_files(files, RECORD_CHOOSER_TITLE);
  if (!done.folder) {
    // A share sheet shows itself; one that took the take alone leaves its MIDI file behind.
    if (done.path_copied)
      popup().show_popup(midi.empty() ? std::string(PATH_COPIED)
                                      : std::string(PATH_COPIED) + midi_beside(midi));
    else if (!midi.empty() && !done.all_files)
      popup().show_popup("Only the WAV is shared; its MIDI file " + midi +
                         " stays beside it in the recordings folder.");
    return;
  }
  std::string opened(done.path_copied ? SHOWN_AND_COPIED : SHOWN_IN_FILES);
  std::string failed(done.path_copied ? PATH_COPIED : NOT_SHARED);
  if (!midi.empty()) {
    opened += midi_beside(midi);
    // The MIDI sentence speaks of "the same folder", which helps only when the user has the take's
    // path; NOT_SHARED goes without it.
    if (done.path_copied) failed += midi_beside(midi);
  }
  say_when_answered(done.folder, std::move(opened), std::move(failed));
}

std::string Share::midi_beside(const std::string& midi_name) {
  return " Its MIDI file " + midi_name + " is beside it in the same folder.";
}

void Share::say_when_answered(std::shared_ptr<os::UrlOpening> opening, std::string if_opened,
                              std::string if_failed) {
  if (!opening) return;
  Waiting w{std::move(opening), std::move(if_opened), std::move(if_failed)};
  // Only one answer is awaited at a time: a newer share speaks for itself.
  waiting_.clear();
  // An opening that already has its answer is told now and never stored, so waiting_ holds one
  // entry at most.
  if (!say_if_answered(w)) waiting_.push_back(std::move(w));
}

bool Share::say_if_answered(const Waiting& w) {
  const os::OpenOutcome answer = w.opening->outcome();
  if (answer == os::OpenOutcome::Deciding) return false;
  const std::string& text = answer == os::OpenOutcome::Opened ? w.if_opened : w.if_failed;
  // An empty text shows nothing but still counts as said, so the entry is dropped.
  if (!text.empty()) popup().show_popup(text);
  return true;
}

void Share::_process(double) {
  // The test itself shows the notice; erase_if applies it once to each entry, so a notice is not
  // repeated.
  std::erase_if(waiting_, [](const Waiting& w) { return say_if_answered(w); });
}

std::string Share::playstore_text() {
  return std::string(RECOMMENDATION) + TAVRIN_STORE_URL;
}

void Share::share_playstore_link() {
  os::SharePlugin* plugin = os::share_plugin();
  if (!plugin) return;
  tell(plugin->share_text(APP_NAME, APP_NAME, playstore_text()));
}

}  // namespace tavrin::app
