/*
 * Plays a WAV file through one mixer voice, reading it from the disk piece by piece into a feed
 * that the voice plays from. A play fills a fresh feed before the voice starts; later passes top
 * it up until the whole file is in or a read brings nothing. The voice slot is taken at
 * construction, and while it is negative, playing, stopping and pausing do nothing.
 */
#include "platform/audio/file_player.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/audio/stream_feed.h"

namespace tavrin::audio {
namespace {

// The most read from the disk at once: a pass that tops the ring up reads at most this much.
constexpr int64_t READ_FRAMES = 16384;
// A ring missing less than this waits for the next pass, so the disk is asked in pieces worth it.
constexpr int64_t TOP_UP_FRAMES = 4096;

}  // namespace

FilePlayer::FilePlayer(Mixer& mixer) : voices_(&mixer.voices()) {
  slot_ = voices_->acquire(this);
}

FilePlayer::~FilePlayer() {
  if (slot_ < 0) return;
  if (playing_) trace("stop");
  voices_->release(slot_);
}

bool FilePlayer::open(const std::filesystem::path& path, std::string* error) {
  // Stopping comes first: while playing_ is set, a feed pass would read the new file into the old
  // play.
  stop();
  if (!file_.open(path, error)) return false;
  if (file_.format().sample_rate != SAMPLE_RATE) {
    if (error)
      *error = path.string() + ": is " + file_.format().describe() + "; only 44.1 kHz is played";
    file_.close();
    return false;
  }
  return true;
}

void FilePlayer::close() {
  stop();
  file_.close();
}

double FilePlayer::seconds() const {
  return double(frames()) / SAMPLE_RATE;
}

void FilePlayer::set_bus(int bus) {
  bus_ = std::max(bus, 0);
  if (slot_ >= 0 && playing_) voices_->set_bus(slot_, bus_);
}

void FilePlayer::trace(const char* what) const {
  if (!voices_ || !voices_->tracing()) return;
  const std::string name = file_.path().generic_string();
  voices_->trace(std::string("sample ") + what + " " + name +
                 (std::string_view(what) == "start" ? " pitch 1" : "") + " bus " +
                 std::to_string(bus_));
}

void FilePlayer::play(double from_seconds) {
  if (slot_ < 0 || !file_.is_open()) return;
  if (!std::isfinite(from_seconds) || from_seconds < 0.0) from_seconds = 0.0;
  const int64_t first = std::min<int64_t>(std::llround(from_seconds * SAMPLE_RATE), frames());
  // A new feed for each play, not a rewound one: whoever still shares the old one can go on
  // reading it undisturbed.
  feed_ = std::make_shared<StreamFeed>(file_.format().channels, first, frames());
  top_up();  // the first seconds, so the very next block has them
  generation_ =
      voices_->start_feed(slot_, feed_, {.bus = bus_, .gain = 1.0f, .position = double(first)});
  playing_ = true;
  paused_ = false;
  from_seconds_ = double(first) / SAMPLE_RATE;
  trace("start");
}

bool FilePlayer::feed() {
  return playing_ && top_up();
}

bool FilePlayer::top_up() {
  if (!feed_) return false;
  int64_t room = feed_->room();
  // A small gap waits, unless filling it reaches the feed's end, since no bigger gap would ever
  // come. With 1000 frames of room and an end at 100000, 50000 written waits but 99000 written is
  // read now.
  if (room < TOP_UP_FRAMES && feed_->written() + room < feed_->end()) return true;
  const int channels = feed_->channels();
  while (room > 0) {
    const int64_t n = std::min(room, READ_FRAMES);
    scratch_.resize(size_t(n * channels));
    const int64_t got = file_.read(uint64_t(feed_->written()), scratch_);
    if (got <= 0) {
      // The file is shorter than its header said (cut, or changed meanwhile): it ends here.
      feed_->end_early();
      return false;
    }
    feed_->write({scratch_.data(), size_t(got * channels)});
    room = feed_->room();
  }
  return feed_->written() < feed_->end();
}

void FilePlayer::stop() {
  // feed_ is kept, so starved_frames() still answers for this play until the next one.
  if (slot_ < 0 || !playing_) return;
  playing_ = false;
  paused_ = false;
  voices_->stop(slot_);
  trace("stop");
}

void FilePlayer::set_paused(bool paused) {
  if (slot_ < 0 || !playing_ || paused == paused_) return;
  paused_ = paused;
  voices_->set_paused(slot_, paused);
}

double FilePlayer::get_playback_position() const {
  if (slot_ < 0 || !playing_) return 0.0;
  const SlotReport& report = voices_->report(slot_);
  // Until the audio thread has taken up this start, the report may describe an earlier one, so the
  // requested start is given instead. The acquire keeps the relaxed position load below from
  // moving ahead of this check.
  if (report.applied_generation.load(std::memory_order_acquire) != generation_)
    return from_seconds_;
  return report.position.load(std::memory_order_relaxed) / SAMPLE_RATE;
}

uint64_t FilePlayer::starved_frames() const {
  return feed_ ? feed_->starved_frames() : 0;
}

void FilePlayer::finished_by_audio() {
  playing_ = false;
  paused_ = false;
  trace("stop");
  // Last, with the flags already cleared, so the callback may call play() and its new state is not
  // overwritten.
  if (on_finished) on_finished();
}

}  // namespace tavrin::audio
