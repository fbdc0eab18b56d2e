#include "platform/audio/sample_player.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/audio/mixer_impl.h"
#include "platform/core/number_text.h"

namespace tavrin::audio {
namespace {

constexpr double MIN_PITCH_SCALE = 1.0 / 64.0;
constexpr double MAX_PITCH_SCALE = 32.0;

float db_to_gain(double db) {
  return db <= -200.0 ? 0.0f : float(std::pow(10.0, db / 20.0));
}

}  // namespace

SamplePlayer::SamplePlayer(Mixer& mixer) : mixer_(mixer) {
  slot_ = mixer_.impl_->acquire_slot(this);
}

SamplePlayer::~SamplePlayer() {
  if (slot_ < 0) return;
  if (playing_)
    mixer_.impl_->trace_line("sample stop " +
                             (stream_ ? stream_->path().generic_string() : std::string()) +
                             " bus " + std::to_string(bus_));
  mixer_.impl_->release_slot(slot_);
}

void SamplePlayer::set_stream(StreamPtr stream) {
  if (stream == stream_) return;
  if (playing_) stop();
  stream_ = std::move(stream);
}

void SamplePlayer::set_bus(int bus) {
  bus_ = std::max(bus, 0);
  if (slot_ >= 0 && playing_) mixer_.impl_->send(Command{CommandType::voice_bus, slot_, bus_});
}

void SamplePlayer::set_pitch_scale(double scale) {
  if (!(scale > 0.0)) return;
  pitch_scale_ = std::clamp(scale, MIN_PITCH_SCALE, MAX_PITCH_SCALE);
  if (slot_ < 0 || !playing_) return;
  if (stream_) stream_->ensure_levels_for(pitch_scale_);
  mixer_.impl_->send(Command{CommandType::voice_rate, slot_, 0, 0, 0, 0.0f, 0.0, pitch_scale_});
}

void SamplePlayer::set_volume_db(double db) {
  if (std::isnan(db)) return;
  volume_db_ = std::min(db, 24.0);
  if (slot_ >= 0 && playing_)
    mixer_.impl_->send(Command{CommandType::voice_gain, slot_, 0, 0, 0, db_to_gain(volume_db_)});
}

void SamplePlayer::play(double from_seconds) {
  if (slot_ < 0 || !stream_) return;
  auto& m = *mixer_.impl_;
  if (!std::isfinite(from_seconds) || from_seconds < 0.0) from_seconds = 0.0;
  stream_->ensure_levels_for(pitch_scale_);
  if (m.audio_streams[slot_] != stream_) {
    MixerImpl::Retired old;
    old.stream = std::move(m.audio_streams[slot_]);
    m.audio_streams[slot_] = stream_;
    m.send(Command{CommandType::voice_play, slot_, bus_, 0, generation_ = ++m.generations[slot_],
                   db_to_gain(volume_db_), std::round(from_seconds * SAMPLE_RATE * 1e6) / 1e6,
                   pitch_scale_, stream_.get()});
    m.retire(std::move(old));
  } else {
    m.send(Command{CommandType::voice_play, slot_, bus_, 0, generation_ = ++m.generations[slot_],
                   db_to_gain(volume_db_), std::round(from_seconds * SAMPLE_RATE * 1e6) / 1e6,
                   pitch_scale_, stream_.get()});
  }
  playing_ = true;
  paused_ = false;
  from_seconds_ = from_seconds;
  m.watch(slot_);
  m.trace_line("sample start " + stream_->path().generic_string() + " pitch " +
               number_text(pitch_scale_) + " bus " + std::to_string(bus_));
}

void SamplePlayer::stop() {
  if (slot_ < 0 || !playing_) return;
  playing_ = false;
  paused_ = false;
  mixer_.impl_->send(Command{CommandType::voice_stop, slot_});
  mixer_.impl_->trace_line("sample stop " + stream_->path().generic_string() + " bus " +
                           std::to_string(bus_));
}

void SamplePlayer::set_paused(bool paused) {
  if (slot_ < 0 || !playing_ || paused == paused_) return;
  paused_ = paused;
  mixer_.impl_->send(Command{CommandType::voice_pause, slot_, 0, paused ? 1 : 0});
}

double SamplePlayer::get_playback_position() const {
  if (slot_ < 0 || !playing_) return 0.0;
  const SlotReport& report = mixer_.impl_->engine.report(slot_);
  // Until the audio thread has started this play, the position is where it will start.
  if (report.applied_generation.load(std::memory_order_acquire) != generation_)
    return from_seconds_;
  return report.position.load(std::memory_order_relaxed) / SAMPLE_RATE;
}

void SamplePlayer::finished_by_audio() {
  playing_ = false;
  paused_ = false;
  mixer_.impl_->trace_line("sample stop " +
                           (stream_ ? stream_->path().generic_string() : std::string()) + " bus " +
                           std::to_string(bus_));
  if (on_finished) on_finished();
}

}  // namespace tavrin::audio
