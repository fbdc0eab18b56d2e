#pragma once

// A voice of the mixer: plays one stream into a bus at a pitch scale.

#include <cstdint>
#include <functional>

#include "platform/audio/stream.h"

namespace tavrin::audio {

class Mixer;
class Voices;

// The furthest a start may lie ahead: a tenth of a second, enough for the notes of a strum that
// reach the screen a frame after they were played to keep their spacing in blocks of any size.
inline constexpr int MAX_START_OFFSET_FRAMES = 4410;

// Every call is for the main thread. Changes reach the audio thread in its next block, so a
// player started between two blocks sounds in the very next one. Beyond MAX_PLAYERS players at
// once, further players stay silent.
class SamplePlayer {
 public:
  explicit SamplePlayer(Mixer& mixer);
  ~SamplePlayer();  // stops its voice
  SamplePlayer(const SamplePlayer&) = delete;
  SamplePlayer& operator=(const SamplePlayer&) = delete;

  // Cheap: the stream is shared, nothing is copied. Binding another stream while playing stops
  // the player (no finished event); binding the same stream changes nothing.
  void set_stream(StreamPtr stream);
  StreamPtr get_stream() const { return stream_; }
  void set_bus(int bus);
  int get_bus() const { return bus_; }
  // > 0 (kept within 1/64 .. 32); takes effect while playing, so a note bends.
  void set_pitch_scale(double scale);
  double get_pitch_scale() const { return pitch_scale_; }
  void set_volume_db(double db);
  double get_volume_db() const { return volume_db_; }

  // Plays from `from_seconds` (restarts when already playing: the old sound fades out under
  // the new one); clears a pause. The first frame sounds `start_offset_frames` frames after the
  // start of the next block the audio thread renders (0 .. MAX_START_OFFSET_FRAMES; an offset
  // beyond that block carries over into the following ones), so timed notes land on the exact
  // sample.
  void play(double from_seconds = 0.0, int start_offset_frames = 0);
  // Ends the sound with a fade of about 3 ms, so stopping never clicks.
  void stop();
  // A paused player holds its position and still counts as playing.
  void set_paused(bool paused);
  bool is_paused() const { return paused_; }
  bool is_playing() const { return playing_; }
  // Seconds into the stream; 0 when stopped.
  double get_playback_position() const;

  // Called from Mixer::process_main_thread when the stream played to its end.
  std::function<void()> on_finished;

 private:
  friend class Voices;
  void finished_by_audio();
  void trace_stop() const;

  Voices& voices_;
  int slot_ = -1;
  StreamPtr stream_;
  int bus_ = 0;
  double pitch_scale_ = 1.0;
  double volume_db_ = 0.0;
  float gain_ = 1.0f;  // volume_db_ as the voice's linear gain, worked out once per change
  bool playing_ = false;
  bool paused_ = false;
  double from_seconds_ = 0.0;
  uint32_t generation_ = 0;
};

}  // namespace tavrin::audio
