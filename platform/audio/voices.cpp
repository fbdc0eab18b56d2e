/*
 * Turns players' calls into commands for the audio thread and keeps what those commands point to
 * alive. Each play gets a new generation number for its slot; the audio thread reports the number
 * it finished, and deliver_finished() compares the two before telling the player. Sounds that are
 * replaced or released go through the mixer's retirement instead of being dropped here, and a
 * released slot travels the same way.
 */
#include "platform/audio/voices.h"

#include <utility>

#include <algorithm>

#include "platform/audio/mixer_impl.h"
#include "platform/audio/stream_feed.h"

namespace tavrin::audio {

Voices::Voices(MixerImpl& mixer) : mixer_(mixer) {
  players_.assign(MAX_PLAYERS, nullptr);
  generations_.assign(MAX_PLAYERS, 0);
  streams_.resize(MAX_PLAYERS);
  feeds_.resize(MAX_PLAYERS);
  is_watched_.assign(MAX_PLAYERS, 0);
  free_slots_.reserve(MAX_PLAYERS);
  // Pushed from the highest down, so that acquire(), which takes from the back, hands out slot 0
  // first.
  for (int s = MAX_PLAYERS - 1; s >= 0; --s) free_slots_.push_back(s);
}

Voices::~Voices() {
  for (VoiceOwner* player : players_)
    if (player) player->mixer_gone();
}

int Voices::acquire(VoiceOwner* player) {
  // Retired items may carry slots, so they are collected before the list is judged empty.
  mixer_.free_retired();
  if (free_slots_.empty()) return -1;
  int slot = free_slots_.back();
  free_slots_.pop_back();
  players_[slot] = player;
  return slot;
}

// The generation is left as it is, so the slot's next player continues the count and cannot
// mistake a late report for its own play.
void Voices::release(int slot) {
  stop(slot);
  players_[slot] = nullptr;
  std::erase(fed_, slot);
  MixerImpl::Retired item;
  item.stream = std::move(streams_[slot]);
  item.feed = std::move(feeds_[slot]);
  item.free_slot = slot;
  mixer_.retire(std::move(item));
}

uint32_t Voices::start(int slot, const StreamPtr& stream, const StartVoice& settings,
                       const SetVoiceLoop* loop) {
  StartVoice start = settings;
  start.slot = slot;
  start.generation = ++generations_[slot];
  start.stream = stream.get();
  if (loop) {
    mixer_.begin_batch();
    mixer_.send(start);
    set_loop(slot, start.generation, *loop);
    mixer_.end_batch();
  } else {
    mixer_.send(start);
  }
  // A slot holds a stream or a feed, never both, so whichever was there is handed over. Restarting
  // the same stream leaves nothing to retire.
  if (streams_[slot] != stream || feeds_[slot]) {
    // The old sound stays alive until the audio thread has moved on to this play.
    MixerImpl::Retired old;
    old.stream = std::exchange(streams_[slot], stream);
    old.feed = std::move(feeds_[slot]);
    mixer_.retire(std::move(old));
  }
  watch(slot);
  return start.generation;
}

uint32_t Voices::start_feed(int slot, const std::shared_ptr<StreamFeed>& feed,
                            const StartVoice& settings) {
  StartVoice start = settings;
  start.slot = slot;
  start.generation = ++generations_[slot];
  start.stream = nullptr;
  start.feed = feed.get();
  // Overrides the rate in the settings: a fed sound starts at its own speed.
  start.rate = 1.0;
  mixer_.send(start);
  if (feeds_[slot] != feed || streams_[slot]) {
    MixerImpl::Retired old;
    old.stream = std::move(streams_[slot]);
    old.feed = std::exchange(feeds_[slot], feed);
    mixer_.retire(std::move(old));
  }
  // A restart may find the slot still listed; a second entry would have its owner asked twice per
  // pass.
  if (std::find(fed_.begin(), fed_.end(), slot) == fed_.end()) fed_.push_back(slot);
  watch(slot);
  return start.generation;
}

void Voices::feed_players() {
  // A call-back may start or stop fed players, so each slot is looked up as it comes.
  for (size_t i = 0; i < fed_.size();) {
    VoiceOwner* player = players_[size_t(fed_[i])];
    if (player && player->feed()) {
      ++i;
    } else {
      fed_.erase(fed_.begin() + std::ptrdiff_t(i));
    }
  }
}

void Voices::stop(int slot, int fade_frames) {
  mixer_.send(StopVoice{slot, fade_frames});
}

void Voices::set_paused(int slot, bool paused) {
  mixer_.send(PauseVoice{slot, paused});
}

void Voices::set_rate(int slot, double rate) {
  mixer_.send(SetVoiceRate{slot, rate});
}

void Voices::set_gain(int slot, float gain) {
  mixer_.send(SetVoiceGain{slot, gain});
}

void Voices::set_bus(int slot, int bus) {
  mixer_.send(SetVoiceBus{slot, bus});
}

void Voices::set_loop(int slot, uint32_t generation, const SetVoiceLoop& loop) {
  SetVoiceLoop command = loop;
  command.slot = slot;
  command.generation = generation;
  mixer_.send(command);
}

const SlotReport& Voices::report(int slot) const {
  return mixer_.engine.report(slot);
}

void Voices::watch(int slot) {
  if (is_watched_[slot]) return;
  is_watched_[slot] = 1;
  watched_.push_back(slot);
}

void Voices::deliver_finished() {
  // A call-back may start, stop or delete players, so work on a copy.
  watch_scratch_.clear();
  watch_scratch_.swap(watched_);
  // Cleared before any call-back runs, so that a play started from one can be watched again.
  for (int slot : watch_scratch_) is_watched_[slot] = 0;
  for (int slot : watch_scratch_) {
    VoiceOwner* player = players_[slot];
    if (!player || !player->awaits_end()) continue;
    uint32_t finished = report(slot).finished_generation.load(std::memory_order_acquire);
    // If play 4 was restarted as play 5, a report of 4 does not match, and the slot stays watched
    // until 5 is reported.
    if (finished == generations_[slot]) {
      player->finished_by_audio();
    } else {
      watch(slot);
    }
  }
}

}  // namespace tavrin::audio
