#include "platform/audio/engine/audio_graph.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/engine/capture_effect.h"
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

void AudioGraph::list_voice(int slot) {
  Voice& v = voices_[slot];
  if (v.listed) return;
  v.listed = true;
  active_[active_count_++] = slot;
}

void AudioGraph::fade_out(const Voice& voice, uint64_t command) {
  if (!voice.playing || voice.paused || !voice.stream || fade_count_ == MAX_FADES) return;
  Fade& fade = fades_[fade_count_++];
  fade.voice = voice;
  fade.frames_left = FADE_FRAMES;
  fade.command = command;
}

uint64_t AudioGraph::oldest_fading_command() const {
  uint64_t oldest = UINT64_MAX;
  for (int i = 0; i < fade_count_; ++i) oldest = std::min(oldest, fades_[i].command);
  return oldest;
}

void AudioGraph::apply(const Command& cmd, uint64_t number) {
  switch (cmd.type) {
    case CommandType::bus_count:
      bus_count_ = std::clamp(cmd.a, 1, MAX_BUSES);
      order_dirty_ = true;
      break;
    case CommandType::bus_send:
      buses_[cmd.a].target = cmd.b;
      order_dirty_ = true;
      break;
    case CommandType::bus_volume:
      buses_[cmd.a].gain_target = float(cmd.x);
      break;
    case CommandType::effect_add: {
      Bus& bus = buses_[cmd.a];
      bus.effects[cmd.b] = static_cast<Effect*>(const_cast<void*>(cmd.p));
      bus.enabled[cmd.b] = cmd.c != 0;
      bus.effect_count = std::max(bus.effect_count, cmd.b + 1);
      break;
    }
    case CommandType::effects_clear: {
      Bus& bus = buses_[cmd.a];
      for (int i = 0; i < bus.effect_count; ++i) {
        bus.effects[i] = nullptr;
        bus.enabled[i] = false;
      }
      bus.effect_count = 0;
      break;
    }
    case CommandType::effect_enable: {
      Bus& bus = buses_[cmd.a];
      Effect* effect = bus.effects[cmd.b];
      if (!effect) break;
      bool on = cmd.c != 0;
      if (on && !bus.enabled[cmd.b]) effect->reset();  // no stale tail from an earlier use
      bus.enabled[cmd.b] = on;
      break;
    }
    case CommandType::effect_param:
      if (Effect* effect = buses_[cmd.a].effects[cmd.b]) effect->set_param(cmd.c, float(cmd.x));
      break;
    case CommandType::voice_play: {
      Voice& v = voices_[cmd.a];
      fade_out(v, number);  // a restart lets the old sound die away under the new one
      v.stream = static_cast<const Stream*>(cmd.p);
      v.position = cmd.x;
      v.rate = cmd.y;
      v.gain = v.gain_target = cmd.z;
      v.bus = cmd.b;
      v.generation = cmd.gen;
      v.playing = v.stream != nullptr;
      v.paused = false;
      reports_[cmd.a].position.store(v.position, std::memory_order_relaxed);
      reports_[cmd.a].applied_generation.store(cmd.gen, std::memory_order_release);
      if (v.playing) list_voice(cmd.a);
      break;
    }
    case CommandType::voice_stop:
      fade_out(voices_[cmd.a], number);
      voices_[cmd.a].playing = false;
      break;
    case CommandType::voice_pause:
      voices_[cmd.a].paused = cmd.c != 0;
      break;
    case CommandType::voice_rate:
      voices_[cmd.a].rate = cmd.y;
      break;
    case CommandType::voice_gain:
      voices_[cmd.a].gain_target = cmd.z;
      break;
    case CommandType::voice_bus:
      voices_[cmd.a].bus = cmd.b;
      break;
    case CommandType::capture_switch:
      static_cast<CaptureEffect*>(const_cast<void*>(cmd.p))
          ->switch_capture(cmd.c != 0, cmd.gen, uint64_t(cmd.x));
      break;
  }
}

void AudioGraph::update_order() {
  // Depth = sends on the way to bus 0; deeper buses run first. The main thread keeps the sends
  // free of loops; the walk is bounded all the same.
  int depth[MAX_BUSES];
  for (int b = 0; b < bus_count_; ++b) {
    int d = 0;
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
      active_[i] = active_[--active_count_];
      continue;
    }
    int key = v.paused ? 0 : voice_table_key(*v.stream, v.rate);
    table_keys_[i] = key;
    ++bucket_start[key + 1];
    ++i;
  }
  for (int k = 0; k < SINC_TABLE_COUNT; ++k) bucket_start[k + 1] += bucket_start[k];
  for (int i = 0; i < active_count_; ++i)
    render_order_[bucket_start[table_keys_[i]]++] = active_[i];

  for (int i = 0; i < active_count_; ++i) {
    int slot = render_order_[i];
    Voice& v = voices_[slot];
    if (v.paused) continue;
    int bus = v.bus >= 0 && v.bus < bus_count_ ? v.bus : 0;
    VoiceBlock block{v.position, v.rate, v.gain, v.gain_target};
    int done = render_voice(*v.stream, block, bus_left(bus), bus_right(bus), frames);
    v.position = block.position;
    v.gain = v.gain_target;
    SlotReport& report = reports_[slot];
    report.position.store(v.position, std::memory_order_relaxed);
    if (done < frames || v.position >= double(v.stream->frames())) {  // played to its end
      v.playing = false;  // leaves the list at the next block
      report.finished_generation.store(v.generation, std::memory_order_release);
    }
  }

  for (int i = 0; i < fade_count_;) {
    Fade& fade = fades_[i];
    Voice& v = fade.voice;
    int n = std::min(frames, fade.frames_left);
    int bus = v.bus >= 0 && v.bus < bus_count_ ? v.bus : 0;
    float from = v.gain_target * float(fade.frames_left) / FADE_FRAMES;
    float to = v.gain_target * float(fade.frames_left - n) / FADE_FRAMES;
    VoiceBlock block{v.position, v.rate, from, to};
    int done = render_voice(*v.stream, block, bus_left(bus), bus_right(bus), n);
    v.position = block.position;
    fade.frames_left -= n;
    if (fade.frames_left <= 0 || done < n) {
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
    for (int e = 0; e < bus.effect_count; ++e)
      if (bus.enabled[e] && bus.effects[e]) bus.effects[e]->process(l, r, frames);
    float g = bus.gain;
    float step = (bus.gain_target - bus.gain) / float(frames);
    bus.gain = bus.gain_target;
    bool unity = step == 0.0f && g == 1.0f;
    if (b == 0) {
      if (!unity)
        for (int i = 0; i < frames; ++i) {
          float gi = g + step * float(i + 1);
          l[i] *= gi;
          r[i] *= gi;
        }
      continue;
    }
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
