#pragma once

// A voice of the mixer: plays one stream into a bus at a pitch scale.

#include <cstdint>
#include <functional>

#include "platform/audio/stream.h"
#include "platform/audio/voices.h"

namespace tavrin::audio {

class Mixer;

// The furthest a start may lie ahead: a tenth of a second, enough for the notes of a strum that
// reach the screen a frame after they were played to keep their spacing in blocks of any size.
inline constexpr int MAX_START_OFFSET_FRAMES = 4410;

// How long the sound past a loop's end takes to die away under the loop's start: long enough
// that the joint does not click, short enough that the two are not heard as one.
inline constexpr double LOOP_CROSSFADE_SECONDS = 0.004;

// The longest fade a stop may ask for.
inline constexpr double MAX_STOP_FADE_SECONDS = 1.0;

// Every call is for the main thread. Changes reach the audio thread in its next block, so a
// player started between two blocks sounds in the very next one. Beyond MAX_PLAYERS players at
// once, further players stay silent.
class SamplePlayer final : public VoiceOwner {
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
  // The same, its first frame landing on frame `mixer_frame` of the mixer's clock
  // (Mixer::get_rendered_frames) whatever blocks the device asks for, so sounds timed on that
  // clock (a metronome's beats) keep it to the frame; a frame already rendered plays at once.
  void play_at_frame(double from_seconds, uint64_t mixer_frame);
  // Ends the sound with a fade of about 3 ms, so stopping never clicks. Given a longer
  // `fade_seconds` (up to MAX_STOP_FADE_SECONDS), the sound dies away over that time as a damped
  // sound does: evenly in decibels, 60 dB over the fade, ending in silence. A later stop with
  // the short fade (of this play or of a later one) cuts such a fade short too.
  void stop(double fade_seconds = 0.0);
  // Loops the playing, this play and every later one until clear_loop(): when the position
  // reaches `end_seconds` it goes on from `start_seconds` at that very frame, inside the audio
  // block, the sound past the end dying away under the start's over LOOP_CROSSFADE_SECONDS
  // (equal power), so the joint neither clicks nor waits for the next frame of the app. Both
  // are kept to whole frames. An end beyond the stream is the stream's end (there is then no
  // sound past it to fade); a position already at or past a new end jumps at once. False, and
  // nothing changes, unless 0 <= start < end.
  bool set_loop(double start_seconds, double end_seconds);
  void clear_loop();
  bool has_loop() const { return loop_end_frames_ > 0.0; }
  // Seconds into the stream; 0 without a loop.
  double get_loop_start() const;
  double get_loop_end() const;

  // A paused player holds its position and still counts as playing.
  void set_paused(bool paused);
  bool is_paused() const { return paused_; }
  bool is_playing() const { return playing_; }
  // Seconds into the stream; 0 when stopped.
  double get_playback_position() const;

  // Called from Mixer::process_main_thread when the stream played to its end.
  std::function<void()> on_finished;

 private:
  bool awaits_end() const override { return playing_; }
  void finished_by_audio() override;
  void mixer_gone() override { slot_ = -1; }
  void trace_stop() const;
  void start(double from_seconds, int start_offset, uint64_t start_frame);
  SetVoiceLoop loop_command() const;

  Voices& voices_;
  int slot_ = -1;
  StreamPtr stream_;
  int bus_ = 0;
  double pitch_scale_ = 1.0;
  double volume_db_ = 0.0;
  float gain_ = 1.0f;  // volume_db_ as the voice's linear gain, worked out once per change
  bool playing_ = false;
  bool paused_ = false;
  bool dying_away_ = false;  // a long fade was sent, and no short stop since
  double from_seconds_ = 0.0;
  uint32_t generation_ = 0;
  double loop_start_frames_ = 0.0;
  double loop_end_frames_ = 0.0;  // 0: no loop
};

}  // namespace tavrin::audio
