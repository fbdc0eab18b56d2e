#include "scenes/dialogs/share.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/os/share_plugin.h"
#include "platform/scene/scene_tree.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/app_context.h"

namespace tavrin::app {

namespace {
// What the platform did with it, where the system does not show it itself.
void tell(const std::string& done) {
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

void Share::share_wav_file(const std::string& path) {
  // The plugin is asked afresh each time: another may have been installed since the start.
  os::SharePlugin* plugin = os::share_plugin();
  if (!plugin) return;
  std::filesystem::path file(path);
  std::error_code ec;
  if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) return;
  os::FileShareResult done = plugin->share_file(file, RECORD_CHOOSER_TITLE);
  if (done.folder_opened && done.path_copied)
    popup().show_popup(SHOWN_AND_COPIED);
  else if (done.path_copied)
    popup().show_popup(PATH_COPIED);
  else if (done.folder_opened)
    popup().show_popup(SHOWN_IN_FILES);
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
