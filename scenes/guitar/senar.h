#pragma once

// A string player: one sample player of the guitar bus that a fret cell, an open string or a
// percussion pad plays from the start of its sample and stops. A string sample plays through its
// set's colour bus into that bus (colour_buses.h). Without a mixer it keeps its pitch scale and
// sample name.

#include <string>

#include "platform/audio/stream.h"
#include "scenes/widgets/player_node.h"

namespace tavrin::app {

class Senar : public PlayerNode {
 public:
  explicit Senar(std::string name, int bus);
  ~Senar() override;
  std::string_view type_name() const override { return "Senar"; }

  // A packaged sample ("sound/clean/1.wav"); an empty path leaves the player without a sound.
  // The player goes to the colour bus of the sample's set. A sample still being decoded at the
  // start (PackagedSampleLoad) comes when it is there, or when the string is played.
  void set_sample(const std::string& asset_path);
  const std::string& sample() const { return sample_; }
  bool has_sound() const;

  // From the start of the sample, `start_offset_frames` into the next audio block.
  void play(int start_offset_frames = 0);
  // Ends the note at once (a stop-all, a change of samples).
  void stop();
  // The finger lets go: the note dies away as its set's strings do under a damping finger.
  void release();
  bool is_playing() const { return player_is_playing(); }
  void set_pitch_scale(double scale);
  void set_volume_db(double db);
  double get_pitch_scale() const { return player() ? player()->get_pitch_scale() : pitch_scale_; }
  using PlayerNode::player;
  // The string (1..6) whose notes this player sounds, for MIDI; 0 for other sounds.
  int midi_string = 0;
  // What tells this player's note from others on its string: its sample player, which the touch
  // registry's records hold and bend directly.
  const void* midi_voice() const { return player() ? static_cast<const void*>(player()) : this; }
  // The load of the start has the sample this string waited for.
  void take_awaited_sample();

 protected:
  void played_to_end() override;

 private:
  std::string sample_;
  int bus_;
  double release_seconds_ = 0.0;
  double pitch_scale_;
  double volume_db_ = 0.0;
};

// Decoded packaged samples, shared by every player of the run.
audio::StreamPtr packaged_sample(const std::string& asset_path);
// Drops the decoded samples that no player took.
void forget_unused_packaged_samples();

}  // namespace tavrin::app
