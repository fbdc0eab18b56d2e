#pragma once

// `share`: the process-wide share wrapper. It hands a recorded file, or the app's recommendation
// text, to the platform's share plugin; without a plugin both do nothing.

#include <string>
#include <string_view>

#include "platform/scene/node.h"

namespace tavrin::app {

class Share : public scene::Node {
 public:
  static constexpr std::string_view RECORD_CHOOSER_TITLE = "Share Tavrin Record";
  // The notices for what a desktop share did.
  static constexpr std::string_view SHOWN_AND_COPIED =
      "Shown in the file manager; its path is copied to the clipboard.";
  static constexpr std::string_view PATH_COPIED = "The take's path is copied to the clipboard.";
  static constexpr std::string_view SHOWN_IN_FILES = "Shown in the file manager.";
  // The recommendation's chooser title and subject.
  static constexpr std::string_view APP_NAME = "Tavrin";
  static constexpr std::string_view RECOMMENDATION =
      "I found this Tavrin App that I feel like play on real guitar. Get it on Google Play: ";

  Share() : scene::Node("share") {}
  std::string_view type_name() const override { return "Share"; }

  // Offers the recording at `path` (absolute) to other apps, with a notice of what the desktop
  // did. A path that is relative or names no file is not handed on.
  void share_wav_file(const std::string& path);
  // Shares the recommendation with the store page address.
  void share_playstore_link();

  // The recommendation with the store page address, as it is shared.
  static std::string playstore_text();

  bool has_plugin() const { return has_plugin_; }

 protected:
  void _ready() override;

 private:
  bool has_plugin_ = false;
};

// The wrapper added to the tree's root, which lives as long as the tree.
Share* install_share(scene::SceneTree& tree);
// The installed wrapper, or a detached one that shares all the same before then.
Share& share();

}  // namespace tavrin::app
