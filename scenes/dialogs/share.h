#pragma once

// `share`: the process-wide share wrapper. It hands a recorded file, or the app's recommendation
// text, to the platform's share plugin; without a plugin both do nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/url_opening.h"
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
  static constexpr std::string_view NOT_SHARED =
      "The take could not be shared: no file manager opened and the clipboard could not be "
      "reached.";
  // The recommendation's chooser title and subject.
  static constexpr std::string_view APP_NAME = "Tavrin";
  static constexpr std::string_view RECOMMENDATION =
      "I found this Tavrin App that I feel like play on real guitar. Get it on Google Play: ";

  Share() : scene::Node("share") {}
  std::string_view type_name() const override { return "Share"; }

  // Offers the recording at `path` (absolute) to other apps, with a notice of what the desktop
  // did, once the file manager has answered. A path that is relative or names no file is not
  // handed on. `midi_name`, when given, is the take's MIDI file in the same folder: the plugin
  // hands over one file, so the notice says where the MIDI file is.
  void share_wav_file(const std::string& path, std::string_view midi_name = {});
  // Shares the recommendation with the store page address.
  void share_playstore_link();

  // The recommendation with the store page address, as it is shared.
  static std::string playstore_text();
  // What a notice adds about a take's MIDI file that was not handed over with it.
  static std::string midi_beside(const std::string& midi_name);

  bool has_plugin() const { return has_plugin_; }

  // Shows `if_opened` or `if_failed` once the opening has its answer: at once when it has one,
  // else in a later frame.
  void say_when_answered(std::shared_ptr<os::UrlOpening> opening, std::string if_opened,
                         std::string if_failed);

 protected:
  void _ready() override;
  void _process(double delta) override;
  bool has_frame_work() const override { return !waiting_.empty(); }

 private:
  struct Waiting {
    std::shared_ptr<os::UrlOpening> opening;
    std::string if_opened, if_failed;
  };
  // True once it was said.
  static bool say_if_answered(const Waiting& w);

  bool has_plugin_ = false;
  std::vector<Waiting> waiting_;
};

// The wrapper added to the tree's root, which lives as long as the tree.
Share* install_share(scene::SceneTree& tree);
// The installed wrapper, or a detached one that shares all the same before then.
Share& share();

}  // namespace tavrin::app
