/*
 * Keeps the main thread's settings for one player and turns calls on it into requests to a voice
 * slot taken in the constructor. Setters store their value first and pass it on just while a play
 * is running; start() hands the stored values over together. The generation that start() gets back
 * ties later loop changes and position reports to that play. Once the slot is negative, calls
 * still update settings but no longer reach the voices.
 */
#include "platform/audio/sample_player.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/decibels.h"
#include "platform/audio/mixer.h"
#include "platform/audio/voices.h"
#include "platform/core/number_text.h"

namespace tavrin::audio {
namespace {

constexpr double MIN_PITCH_SCALE = 1.0 / 64.0;
constexpr double MAX_PITCH_SCALE = 32.0;

}  // namespace

SamplePlayer::SamplePlayer(Mixer& mixer) : voices_(mixer.voices()) {
  slot_ = voices_.acquire(this);
}

SamplePlayer::~SamplePlayer() {
  // mixer_gone() sets the slot to -1, and from then on voices_ is left alone.
  if (slot_ < 0) return;
  if (playing_) trace_stop();
  voices_.release(slot_);
}

void SamplePlayer::trace_stop() const {
  if (!voices_.tracing()) return;
  voices_.trace("sample stop " + (stream_ ? stream_->path().generic_string() : std::string()) +
                " bus " + std::to_string(bus_));
}

void SamplePlayer::set_stream(StreamPtr stream) {
  if (stream == stream_) return;
  // Stopping comes before the swap, so the trace line names the stream that was playing.
  if (playing_) stop();
  stream_ = std::move(stream);
}

void SamplePlayer::set_bus(int bus) {
  bus_ = std::max(bus, 0);
  if (slot_ >= 0 && playing_) voices_.set_bus(slot_, bus_);
}

void SamplePlayer::set_pitch_scale(double scale) {
  // Written as a negation so that NaN is turned away too.
  if (!(scale > 0.0)) return;
  pitch_scale_ = std::clamp(scale, MIN_PITCH_SCALE, MAX_PITCH_SCALE);
  if (slot_ < 0 || !playing_) return;
  // Built before the faster rate is sent, so the copies it needs exist by then.
  if (stream_) stream_->ensure_levels_for(pitch_scale_);
  voices_.set_rate(slot_, pitch_scale_);
}

void SamplePlayer::set_volume_db(double db) {
  if (std::isnan(db)) return;
  volume_db_ = std::min(db, 24.0);
  gain_ = volume_db_to_gain(volume_db_);
  if (slot_ >= 0 && playing_) voices_.set_gain(slot_, gain_);
}

void SamplePlayer::play(double from_seconds, int start_offset_frames) {
  start(from_seconds, std::clamp(start_offset_frames, 0, MAX_START_OFFSET_FRAMES), 0);
}

void SamplePlayer::play_at_frame(double from_seconds, uint64_t mixer_frame) {
  // play() passes 0 for no fixed frame, so a request for frame 0 is raised to 1 to remain a timed
  // start.
  start(from_seconds, 0, std::max<uint64_t>(mixer_frame, 1));
}

void SamplePlayer::start(double from_seconds, int start_offset, uint64_t start_frame) {
  if (slot_ < 0 || !stream_) return;
  if (!std::isfinite(from_seconds) || from_seconds < 0.0) from_seconds = 0.0;
  // A pitch set while stopped built no levels, so they are made sure of here.
  stream_->ensure_levels_for(pitch_scale_);
  const SetVoiceLoop loop = loop_command();
  // Rounding the position to a millionth of a frame brings a time worked out from whole frames
  // back onto its frame despite floating-point error.
  generation_ = voices_.start(slot_, stream_,
                              {.bus = bus_,
                               .gain = gain_,
                               .position = std::round(from_seconds * SAMPLE_RATE * 1e6) / 1e6,
                               .rate = pitch_scale_,
                               .start_offset = start_offset,
                               .start_frame = start_frame},
                              has_loop() ? &loop : nullptr);
  playing_ = true;
  paused_ = false;
  from_seconds_ = from_seconds;
  if (voices_.tracing())
    voices_.trace("sample start " + stream_->path().generic_string() + " pitch " +
                  number_text(pitch_scale_) + " bus " + std::to_string(bus_));
}

// Without a loop both ends are 0, which is what clear_loop() sends to a running voice. The
// crossfade is 0.004 * 44100 = 176.4, so 176 frames.
SetVoiceLoop SamplePlayer::loop_command() const {
  return {.start = loop_start_frames_,
          .end = loop_end_frames_,
          .crossfade_frames = int(std::lround(LOOP_CROSSFADE_SECONDS * SAMPLE_RATE))};
}

bool SamplePlayer::set_loop(double start_seconds, double end_seconds) {
  if (!std::isfinite(start_seconds) || !std::isfinite(end_seconds)) return false;
  // Whole frames, so a voice at pitch scale 1 keeps copying its samples after each joint.
  const double start = std::round(start_seconds * SAMPLE_RATE);
  const double end = std::round(end_seconds * SAMPLE_RATE);
  // Tested after rounding: 1.0 to 1.00001 seconds gives frame 44100 twice, so that loop is
  // refused.
  if (start < 0.0 || !(end > start)) return false;
  loop_start_frames_ = start;
  loop_end_frames_ = end;
  if (slot_ >= 0 && playing_) voices_.set_loop(slot_, generation_, loop_command());
  return true;
}

double SamplePlayer::get_loop_start() const {
  return loop_start_frames_ / SAMPLE_RATE;
}

double SamplePlayer::get_loop_end() const {
  return loop_end_frames_ / SAMPLE_RATE;
}

void SamplePlayer::clear_loop() {
  if (!has_loop()) return;
  loop_start_frames_ = loop_end_frames_ = 0.0;
  if (slot_ >= 0 && playing_) voices_.set_loop(slot_, generation_, loop_command());
}

void SamplePlayer::stop(double fade_seconds) {
  if (slot_ < 0) return;
  const bool short_fade = !(fade_seconds > 0.0);
  if (!playing_) {
    // A short stop also ends what may still be dying away of an earlier, longer one.
    if (short_fade && dying_away_) voices_.stop(slot_);
    // A long stop on a stopped player leaves a running fade as it is.
    dying_away_ = dying_away_ && !short_fade;
    return;
  }
  playing_ = false;
  paused_ = false;
  // A positive fade below half a frame also rounds to 0 and counts as short; one of 5 seconds is
  // held to 44100 frames.
  const int frames =
      short_fade ? 0
                 : int(std::lround(std::min(fade_seconds, MAX_STOP_FADE_SECONDS) * SAMPLE_RATE));
  voices_.stop(slot_, frames);
  dying_away_ = frames > 0;
  trace_stop();
}

void SamplePlayer::set_paused(bool paused) {
  if (slot_ < 0 || !playing_ || paused == paused_) return;
  paused_ = paused;
  voices_.set_paused(slot_, paused);
}

double SamplePlayer::get_playback_position() const {
  if (slot_ < 0 || !playing_) return 0.0;
  const SlotReport& report = voices_.report(slot_);
  // Until the audio thread has started this play, the position is where it will start.
  if (report.applied_generation.load(std::memory_order_acquire) != generation_)
    return from_seconds_;
  return report.position.load(std::memory_order_relaxed) / SAMPLE_RATE;
}

// The flags are cleared before the callback, so on_finished sees a stopped player and can start it
// again.
void SamplePlayer::finished_by_audio() {
  playing_ = false;
  paused_ = false;
  trace_stop();
  if (on_finished) on_finished();
}

}  // namespace tavrin::audio
