#include "scenes/widgets/player_node.h"

#include "scenes/global/global.h"

namespace tavrin::app {

PlayerNode::PlayerNode(std::string name, int bus, Sample sample) : Node(std::move(name)) {
  if (!global().mixer || sample == Sample::None) return;
  player_ = std::make_unique<audio::SamplePlayer>(*global().mixer);
  player_->set_bus(bus);
  player_->on_finished = [this] { finished(); };
}

PlayerNode::~PlayerNode() = default;

void PlayerNode::stop_playing() {
  // Also when it no longer plays: a release that is still dying away ends too.
  if (player_) player_->stop();
}

std::unique_ptr<audio::FilePlayer> PlayerNode::make_file_player(int bus) {
  if (!global().mixer) return nullptr;
  auto file = std::make_unique<audio::FilePlayer>(*global().mixer);
  file->set_bus(bus);
  file->on_finished = [this] { finished(); };
  return file;
}

void PlayerNode::finished() {
  played_to_end();
  if (on_finished) on_finished();
}

}  // namespace tavrin::app
