#pragma once

// A string player: one sample player of the guitar bus that a fret cell, an open string or a
// percussion pad plays from the start of its sample and stops. Without a mixer (a screen built
// for a test of its layout) it stays silent but keeps its pitch scale and sample name.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sample_player.h"
#include "platform/scene/node.h"

namespace tavrin::app {

class Senar : public scene::Node {
 public:
  explicit Senar(std::string name, int bus);
  std::string_view type_name() const override { return "Senar"; }

  // A packaged sample ("sound/clean/1.wav"); an empty path leaves the player without a sound.
  void set_sample(const std::string& asset_path);
  const std::string& sample() const { return sample_; }
  bool has_sound() const;

  void play();
  void stop();
  bool is_playing() const;
  void set_pitch_scale(double scale);
  double get_pitch_scale() const { return player_ ? player_->get_pitch_scale() : pitch_scale_; }
  audio::SamplePlayer* player() { return player_.get(); }

 private:
  std::unique_ptr<audio::SamplePlayer> player_;
  std::string sample_;
  double pitch_scale_;
};

// Decoded packaged samples, shared by every player of the run.
audio::StreamPtr packaged_sample(const std::string& asset_path);
// Decodes samples before any player asks for them (while the start waits for something else);
// forget_unused_packaged_samples then drops those that no player took.
void preload_packaged_samples(const std::vector<std::string>& asset_paths);
void forget_unused_packaged_samples();

}  // namespace tavrin::app
