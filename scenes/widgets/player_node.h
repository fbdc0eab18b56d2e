#pragma once

// A node that sounds through the voices of the app's mixer on one bus: a sample player (a sound in
// memory), and for the nodes that play a file from the disk as it goes, file players made through
// it. Without a mixer (a screen built for a test of its layout) it has no players and stays
// silent, while the node that derives from it keeps its own state (a sample's name, a pitch, a
// loaded take) all the same.

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/file_player.h"
#include "platform/audio/sample_player.h"
#include "platform/scene/node.h"

namespace tavrin::app {

class PlayerNode : public scene::Node {
 public:
  ~PlayerNode() override;

  // The sound played to its end by itself.
  std::function<void()> on_finished;

 protected:
  // Whether the base holds a sample player: a node that only plays files has none.
  enum class Sample { Held, None };
  PlayerNode(std::string name, int bus, Sample sample = Sample::Held);

  // Null without a mixer, or when the node holds no sample player.
  audio::SamplePlayer* player() const { return player_.get(); }
  bool player_has_stream() const { return player_ && player_->get_stream(); }
  bool player_is_playing() const { return player_ && player_->is_playing(); }
  // Ends the sound that plays, or what still dies away of a release, with the short fade; a
  // silent player is left as it is.
  void stop_playing();
  // A file player on `bus` whose end is told as the sample player's is; null without a mixer.
  std::unique_ptr<audio::FilePlayer> make_file_player(int bus);
  // The node's own account of a play that ended by itself, before on_finished.
  virtual void played_to_end() {}

 private:
  void finished();

  std::unique_ptr<audio::SamplePlayer> player_;
};

}  // namespace tavrin::app
