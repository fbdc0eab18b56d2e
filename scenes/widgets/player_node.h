#pragma once

// A node that sounds through one sample player on one bus of the app's mixer. Without a mixer (a
// screen built for a test of its layout) it has no player and stays silent, while the node that
// derives from it keeps its own state (a sample's name, a pitch, a loaded take) all the same.

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/sample_player.h"
#include "platform/scene/node.h"

namespace tavrin::app {

class PlayerNode : public scene::Node {
 public:
  ~PlayerNode() override;

  // The sound played to its end by itself.
  std::function<void()> on_finished;

 protected:
  PlayerNode(std::string name, int bus);

  // Null without a mixer.
  audio::SamplePlayer* player() const { return player_.get(); }
  bool player_has_stream() const { return player_ && player_->get_stream(); }
  bool player_is_playing() const { return player_ && player_->is_playing(); }
  // Ends the sound that plays, or what still dies away of a release, with the short fade; a
  // silent player is left as it is.
  void stop_playing();
  // The node's own account of a play that ended by itself, before on_finished.
  virtual void played_to_end() {}

 private:
  std::unique_ptr<audio::SamplePlayer> player_;
};

}  // namespace tavrin::app
