/*
 * Mixes voices into buses and buses into one stereo output. Commands change the state between
 * blocks; render_block then adds the listed voices and the fades to their bus buffers, runs the
 * buses deepest first so that each has its whole input before its effects and gain, and sends bus
 * 0 through the limiter. A voice that is stopped or restarted is copied into a fade, so its slot
 * is free at once while the copy dies away. The fade keeps the number of the command that made it,
 * which holds back the release of what it still reads.
 */
#include "platform/audio/engine/audio_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <variant>

#include "platform/audio/engine/capture_effect.h"
#include "platform/audio/engine/feed_render.h"
#include "platform/audio/engine/sinc_tables.h"
#include "platform/audio/engine/voice_render.h"
#include "platform/audio/stream.h"

namespace tavrin::audio {

AudioGraph::AudioGraph()
    : voices_(std::make_unique<Voice[]>(MAX_PLAYERS)),
      reports_(std::make_unique<SlotReport[]>(MAX_PLAYERS)),
      active_(std::make_unique<int[]>(MAX_PLAYERS)),
      table_keys_(std::make_unique<int[]>(MAX_PLAYERS)),
      render_order_(std::make_unique<int[]>(MAX_PLAYERS)),
      fades_(std::make_unique<Fade[]>(MAX_FADES)),
      buffers_(std::make_unique<float[]>(size_t(MAX_BUSES) * 2 * MAX_BLOCK_FRAMES)),
      limiter_(float(SAMPLE_RATE)) {}

AudioGraph::~AudioGraph() = default;

// The listed flag keeps a slot from entering active_ twice, so the list cannot outgrow
// MAX_PLAYERS. Stopping a voice does not take it off; render_block does that.
void AudioGraph::list_voice(int slot) {
  Voice& v = voices_[slot];
  if (v.listed) return;
  v.listed = true;
  active_[active_count_++] = slot;
}

namespace {

// 60 dB over a damped fade: exp(-DAMPING) is a thousandth.
const float DAMPING = std::log(1000.0f);
// What the bare exponential still has left at the end of a fade; fade_part subtracts it so that
// the curve lands on zero.
const float DAMPED_FLOOR = std::exp(-DAMPING);

}  // namespace

// Copies the voice, so the caller may overwrite or stop the slot right afterwards, but not before:
// a voice that no longer plays gets no fade. The copy sounds at full gain for `hold` frames first.
void AudioGraph::fade_out(const Voice& voice, uint64_t command, int hold, int slot, int length) {
  // A voice still waiting for its start offset has not sounded yet: nothing to fade.
  if (!voice.playing || voice.paused || !(voice.stream || voice.feed) || voice.start_offset > 0)
    return;
  if (!voice.loop.in_joint()) {
    add_fade(voice, command, hold, slot, length);
    return;
  }
  // In a loop's joint both sounds fade from where the crossfade has brought them.
  float start_gain, tail_gain;
  joint_gains(voice.loop, start_gain, tail_gain);
  // One fade plays on from the current position, the other from the tail's. Neither wraps, since
  // render_sound ignores the loop.
  Voice part = voice;
  part.gain_target = voice.gain_target * start_gain;
  add_fade(part, command, hold, slot, length);
  part.position = voice.loop.tail_position;
  part.gain_target = voice.gain_target * tail_gain;
  add_fade(part, command, hold, slot, length);
}

// When all MAX_FADES entries are taken, no fade is added and the sound ends at once. Lengths below
// FADE_FRAMES are raised to it, and only longer ones follow the damped curve.
void AudioGraph::add_fade(const Voice& voice, uint64_t command, int hold, int slot, int length) {
  if (fade_count_ == MAX_FADES) return;
  Fade& fade = fades_[fade_count_++];
  fade.voice = voice;
  fade.hold = hold;
  fade.length = fade.frames_left = std::max(length, FADE_FRAMES);
  fade.damped = length > FADE_FRAMES;
  fade.from = 1.0f;
  fade.slot = slot;
  fade.command = command;
}

// Gain with `left` frames to go: `from` at the start and 0 at the end on both curves. Halfway from
// 1.0, a straight fade is at 0.5 and a damped one at about 0.031.
float AudioGraph::fade_part(const Fade& fade, int left) {
  if (!fade.damped) return fade.from * float(left) / float(fade.length);
  const float done = 1.0f - float(left) / float(fade.length);
  return fade.from * (std::exp(-DAMPING * done) - DAMPED_FLOOR) / (1.0f - DAMPED_FLOOR);
}

void AudioGraph::cut_damped_fades(int slot) {
  for (int i = 0; i < fade_count_; ++i) {
    Fade& fade = fades_[i];
    if (fade.slot != slot || !fade.damped || fade.frames_left <= FADE_FRAMES) continue;
    // The present level has to be taken before length and damped change, as fade_part reads both;
    // the short straight fade then goes on from it without a jump.
    fade.from = fade_part(fade, fade.frames_left);
    fade.length = fade.frames_left = FADE_FRAMES;
    fade.damped = false;
  }
}

// UINT64_MAX means that no fade is running, and AudioEngine then releases everything applied.
uint64_t AudioGraph::oldest_fading_command() const {
  uint64_t oldest = UINT64_MAX;
  for (int i = 0; i < fade_count_; ++i) oldest = std::min(oldest, fades_[i].command);
  return oldest;
}

void AudioGraph::apply(const Command& command, uint64_t number) {
  std::visit([&](const auto& c) { apply_one(c, number); }, command);
}

void AudioGraph::apply_one(const SetBusCount& c, uint64_t) {
  // At least one bus remains, because bus 0 is the output.
  bus_count_ = std::clamp(c.count, 1, MAX_BUSES);
  order_dirty_ = true;
}

void AudioGraph::apply_one(const SetBusSend& c, uint64_t) {
  buses_[c.bus].target = c.target;
  order_dirty_ = true;
}

void AudioGraph::apply_one(const SetBusVolume& c, uint64_t) {
  buses_[c.bus].gain_target = c.gain;
}

void AudioGraph::apply_one(const AddEffect& c, uint64_t) {
  Bus& bus = buses_[c.bus];
  bus.effects[c.position] = c.effect;
  bus.enabled[c.position] = c.enabled;
  // The count reaches to the highest position used; a null in between is passed over when the bus
  // renders.
  bus.effect_count = std::max(bus.effect_count, c.position + 1);
}

void AudioGraph::apply_one(const ClearEffects& c, uint64_t) {
  Bus& bus = buses_[c.bus];
  for (int i = 0; i < bus.effect_count; ++i) {
    bus.effects[i] = nullptr;
    bus.enabled[i] = false;
  }
  bus.effect_count = 0;
}

void AudioGraph::apply_one(const EnableEffect& c, uint64_t) {
  Bus& bus = buses_[c.bus];
  Effect* effect = bus.effects[c.position];
  if (!effect) return;
  if (c.on && !bus.enabled[c.position]) effect->reset();  // no stale tail from an earlier use
  bus.enabled[c.position] = c.on;
}

void AudioGraph::apply_one(const SetEffectParam& c, uint64_t) {
  if (Effect* effect = buses_[c.bus].effects[c.position]) effect->set_param(c.index, c.value);
}

void AudioGraph::apply_one(const StartVoice& c, uint64_t number) {
  Voice& v = voices_[c.slot];
  // A start_frame of 0 means that start_offset counts instead. Frame 48100 in a block starting at
  // 48000 gives 100, and a frame already past gives 0, so the voice starts at once. The cap keeps
  // a far-off frame within int.
  const int start_offset = c.start_frame == 0 ? std::max(c.start_offset, 0)
                           : c.start_frame > block_start_
                               ? int(std::min<uint64_t>(c.start_frame - block_start_, 1 << 24))
                               : 0;
  // A restart lets the old sound die away under the new one, from where the new one starts.
  fade_out(v, number, start_offset);
  v.stream = c.feed ? nullptr : c.stream;
  v.feed = c.feed;
  v.position = c.feed ? std::floor(c.position) : c.position;
  v.rate = c.feed ? 1.0 : c.rate;
  // Setting both gains makes the new sound begin at its own level rather than ramp from the old
  // one's.
  v.gain = v.gain_target = c.gain;
  v.bus = c.bus;
  v.start_offset = start_offset;
  if (start_offset > 0) offsets_pending_ = true;
  v.generation = c.generation;
  v.loop = {};
  v.playing = v.stream != nullptr || v.feed != nullptr;
  v.paused = false;
  // Position goes first: whoever acquires the new applied_generation then also sees the new
  // sound's position, not the old one's.
  reports_[c.slot].position.store(v.position, std::memory_order_relaxed);
  reports_[c.slot].applied_generation.store(c.generation, std::memory_order_release);
  if (v.playing) list_voice(c.slot);
}

void AudioGraph::apply_one(const StopVoice& c, uint64_t number) {
  // A short stop also hurries along the slot's earlier damped fades; a long one lets them run.
  if (c.fade_frames <= FADE_FRAMES) cut_damped_fades(c.slot);
  fade_out(voices_[c.slot], number, 0, c.slot, c.fade_frames);
  voices_[c.slot].playing = false;
}

void AudioGraph::apply_one(const PauseVoice& c, uint64_t) {
  voices_[c.slot].paused = c.paused;
}

void AudioGraph::apply_one(const SetVoiceRate& c, uint64_t) {
  if (!voices_[c.slot].feed) voices_[c.slot].rate = c.rate;  // a feed plays at its own rate
}

void AudioGraph::apply_one(const SetVoiceGain& c, uint64_t) {
  voices_[c.slot].gain_target = c.gain;
}

void AudioGraph::apply_one(const SetVoiceBus& c, uint64_t) {
  voices_[c.slot].bus = c.bus;
}

void AudioGraph::apply_one(const SetVoiceLoop& c, uint64_t) {
  Voice& v = voices_[c.slot];
  // A loop meant for a sound the slot no longer plays is dropped, and feeds do not loop.
  if (c.generation != v.generation || !v.stream) return;
  // A loop that ends mid-joint still finishes its crossfade.
  const double end = std::min(c.end, double(v.stream->frames()));
  // The negated test also turns the loop off for NaN. In a stream of 1000 frames, an end of 1200
  // becomes 1000, and a start of 1000 then leaves nothing to loop.
  if (!(c.start >= 0.0 && end > c.start)) {
    v.loop.end = 0.0;
    return;
  }
  v.loop.start = c.start;
  v.loop.end = end;
  v.loop.crossfade = std::max(c.crossfade_frames, 0);
}

void AudioGraph::apply_one(const SwitchCapture& c, uint64_t) {
  c.capture->switch_capture(c.on, c.generation, c.frame_limit);
}

void AudioGraph::update_order() {
  // Depth = sends on the way to bus 0; deeper buses run first. The main thread keeps the sends
  // free of loops; the walk is bounded all the same.
  int depth[MAX_BUSES];
  for (int b = 0; b < bus_count_; ++b) {
    int d = 0;
    // A target that is out of range or the bus itself counts as bus 0. With sends 3 to 2, 2 to 0
    // and 1 to 0, the depths of buses 0 to 3 are 0, 1, 1, 2 and the order is 3, 1, 2, 0. Every
    // other bus has a depth of at least 1, so bus 0 comes last.
    for (int at = b; at != 0 && d <= MAX_BUSES; ++d) {
      int next = buses_[at].target;
      at = (next >= 0 && next < bus_count_ && next != at) ? next : 0;
    }
    depth[b] = d;
  }
  for (int b = 0; b < bus_count_; ++b) order_[b] = b;
  std::sort(order_, order_ + bus_count_,
            [&](int x, int y) { return depth[x] != depth[y] ? depth[x] > depth[y] : x < y; });
  order_dirty_ = false;
}

// Returns the frames rendered; fewer than asked ends the fade. No starved flag is passed, so a
// feed that runs dry ends its fade too.
int AudioGraph::render_sound(const Voice& voice, VoiceBlock& block, float* left, float* right,
                             int frames) {
  if (voice.feed) return render_feed(*voice.feed, block, left, right, frames, nullptr);
  return render_voice(*voice.stream, block, left, right, frames);
}

// Adds the listed voices to their buses and returns whether one still waits for its start offset.
// The plain version ignores offsets, so it may run only when none is pending.
template <bool OFFSETS>
bool AudioGraph::render_voices(int frames) {
  bool pending = false;
  for (int i = 0; i < active_count_; ++i) {
    int slot = render_order_[i];
    Voice& v = voices_[slot];
    if (v.paused) {
      // The offset of a paused voice stands still, but must keep the offset loop in use.
      if constexpr (OFFSETS) pending |= v.start_offset > 0;
      continue;
    }
    int bus = v.bus >= 0 && v.bus < bus_count_ ? v.bus : 0;
    float* left = bus_left(bus);
    float* right = bus_right(bus);
    int n = frames;
    if constexpr (OFFSETS) {
      // In blocks of 256, an offset of 600 drops to 344, then 88, and the voice starts at frame 88
      // of the third block with 168 frames to render.
      if (v.start_offset >= frames) {  // starts in a later block
        v.start_offset -= frames;
        // Gain changes made while waiting take effect at once, so the start has no ramp.
        v.gain = v.gain_target;
        pending |= v.start_offset > 0;
        continue;
      }
      left += v.start_offset;
      right += v.start_offset;
      n -= v.start_offset;
      v.start_offset = 0;
    }
    VoiceBlock block{v.position, v.rate, v.gain, v.gain_target};
    bool starved = false;
    int done;
    if (v.feed) {
      done = render_feed(*v.feed, block, left, right, n, &starved);
      if (starved) v.feed->count_starved(n - done);  // the gap stays a gap: nothing is skipped
    } else {
      done = loop_in_block(v.loop, v.position, v.rate, n)
                 ? render_looping_voice(*v.stream, block, v.loop, left, right, n)
                 : render_voice(*v.stream, block, left, right, n);
    }
    v.position = block.position;
    v.gain = v.gain_target;
    if (v.feed) v.feed->release(int64_t(v.position));
    SlotReport& report = reports_[slot];
    report.position.store(v.position, std::memory_order_relaxed);
    const double end = v.feed ? double(v.feed->end()) : double(v.stream->frames());
    // A starved feed also falls short, yet stays listed to go on when data arrives. Otherwise a
    // short render means the end.
    if ((done < n && !starved) || v.position >= end) {  // played to its end
      v.playing = false;                                // leaves the list at the next block
      report.finished_generation.store(v.generation, std::memory_order_release);
    }
  }
  return pending;
}

void AudioGraph::render_block(float* out, int frames) {
  if (order_dirty_) update_order();
  for (int b = 0; b < bus_count_; ++b) {
    std::memset(bus_left(b), 0, sizeof(float) * size_t(frames));
    std::memset(bus_right(b), 0, sizeof(float) * size_t(frames));
  }

  // Voices that read the same interpolation table render one after another, so the table stays
  // in cache across them (a counting sort, stable, in the order they were listed).
  int bucket_start[SINC_TABLE_COUNT + 1] = {};
  for (int i = 0; i < active_count_;) {
    int slot = active_[i];
    Voice& v = voices_[slot];
    if (!v.playing) {  // stopped, or ran to its end: leave the list
      v.listed = false;
      // The last entry moves into the gap, so `i` stays put to look at it next.
      active_[i] = active_[--active_count_];
      continue;
    }
    // Paused voices and feeds read no table here, so key 0 merely gives them a place.
    int key = v.paused || v.feed ? 0 : voice_table_key(*v.stream, v.rate);
    table_keys_[i] = key;
    ++bucket_start[key + 1];
    ++i;
  }
  // Counts sit one place up, so the running sum turns bucket_start[k] into the first place for key
  // k. Keys 0, 2, 0 give starts 0, 2, 2 and the order first, third, second.
  for (int k = 0; k < SINC_TABLE_COUNT; ++k) bucket_start[k + 1] += bucket_start[k];
  for (int i = 0; i < active_count_; ++i)
    render_order_[bucket_start[table_keys_[i]]++] = active_[i];

  // Voices waiting for their start offset are rare: blocks without any run the plain loop.
  if (offsets_pending_)
    offsets_pending_ = render_voices<true>(frames);
  else
    render_voices<false>(frames);

  for (int i = 0; i < fade_count_;) {
    Fade& fade = fades_[i];
    Voice& v = fade.voice;
    int bus = v.bus >= 0 && v.bus < bus_count_ ? v.bus : 0;
    int at = 0;
    bool ended = false;
    // With a hold of 100 in a block of 256, the old sound keeps its full gain for 100 frames and
    // the fade begins at frame 100, where the new sound starts.
    if (fade.hold > 0) {
      int held = std::min(frames, fade.hold);
      VoiceBlock block{v.position, v.rate, v.gain_target, v.gain_target};
      ended = render_sound(v, block, bus_left(bus), bus_right(bus), held) < held;
      v.position = block.position;
      fade.hold -= held;
      at = held;
    }
    // A straight fade in one piece, a damped one along its curve.
    const int piece = fade.damped ? DAMPED_PIECE_FRAMES : frames;
    while (!ended && at < frames && fade.frames_left > 0) {
      const int n = std::min({frames - at, fade.frames_left, piece});
      // Each piece ramps between two points of the curve, and the next begins at the gain where
      // this one ended.
      const float from = v.gain_target * fade_part(fade, fade.frames_left);
      const float to = v.gain_target * fade_part(fade, fade.frames_left - n);
      VoiceBlock block{v.position, v.rate, from, to};
      ended = render_sound(v, block, bus_left(bus) + at, bus_right(bus) + at, n) < n;
      v.position = block.position;
      fade.frames_left -= n;
      at += n;
    }
    if (fade.frames_left <= 0 || ended) {
      fades_[i] = fades_[--fade_count_];
      continue;
    }
    ++i;
  }

  for (int k = 0; k < bus_count_; ++k) {
    int b = order_[k];
    Bus& bus = buses_[b];
    float* l = bus_left(b);
    float* r = bus_right(b);
    // Effects run by position and before the bus gain, so the volume also scales their tails.
    for (int e = 0; e < bus.effect_count; ++e)
      if (bus.enabled[e] && bus.effects[e]) bus.effects[e]->process(l, r, frames);
    float g = bus.gain;
    // The ramp uses i + 1, so the last frame reaches the target exactly where the next block takes
    // over: from 1.0 to 0.5 over 256 frames, frame 127 has 0.75.
    float step = (bus.gain_target - bus.gain) / float(frames);
    bus.gain = bus.gain_target;
    bool unity = step == 0.0f && g == 1.0f;
    // Bus 0 has no further bus to add to, so it is scaled in place for the limiter.
    if (b == 0) {
      if (!unity)
        for (int i = 0; i < frames; ++i) {
          float gi = g + step * float(i + 1);
          l[i] *= gi;
          r[i] *= gi;
        }
      continue;
    }
    // The same fallback as in update_order, so the signal goes where the order expects it.
    int target = bus.target >= 0 && bus.target < bus_count_ && bus.target != b ? bus.target : 0;
    float* tl = bus_left(target);
    float* tr = bus_right(target);
    if (unity) {
      for (int i = 0; i < frames; ++i) {
        tl[i] += l[i];
        tr[i] += r[i];
      }
    } else {
      for (int i = 0; i < frames; ++i) {
        float gi = g + step * float(i + 1);
        tl[i] += gi * l[i];
        tr[i] += gi * r[i];
      }
    }
  }

  float* l = bus_left(0);
  float* r = bus_right(0);
  limiter_.process(l, r, frames);
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = l[i];
    out[2 * i + 1] = r[i];
  }
}

}  // namespace tavrin::audio
