#include "scenes/widgets/player_node.h"

#include "scenes/global/global.h"

namespace tavrin::app {

PlayerNode::PlayerNode(std::string name, int bus) : Node(std::move(name)) {
  if (!global().mixer) return;
  player_ = std::make_unique<audio::SamplePlayer>(*global().mixer);
  player_->set_bus(bus);
  player_->on_finished = [this] {
    played_to_end();
    if (on_finished) on_finished();
  };
}

PlayerNode::~PlayerNode() = default;

void PlayerNode::stop_playing() {
  // Also when it no longer plays: a release that is still dying away ends too.
  if (player_) player_->stop();
}

}  // namespace tavrin::app
