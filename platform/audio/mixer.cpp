#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/engine/capture_effect.h"
#include "platform/audio/mixer_impl.h"
#include "platform/audio/sample_player.h"

namespace tavrin::audio {
namespace {

double db_to_gain(double db) {
  return db <= -200.0 ? 0.0 : std::pow(10.0, db / 20.0);
}

}  // namespace

MixerImpl::MixerImpl() {
  buses.push_back(BusEntry{"Master", "", 0.0, 0, {}});
  players.assign(MAX_PLAYERS, nullptr);
  generations.assign(MAX_PLAYERS, 0);
  audio_streams.resize(MAX_PLAYERS);
  is_watched.assign(MAX_PLAYERS, 0);
  free_slots.reserve(MAX_PLAYERS);
  for (int s = MAX_PLAYERS - 1; s >= 0; --s) free_slots.push_back(s);
}

void MixerImpl::send(const Command& command) {
  ++sent;
  if (batch_depth > 0) {
    batch.push_back(command);
    return;
  }
  if (overflow.empty() && engine.try_send({&command, 1})) return;
  // The audio thread is behind: keep the order, never block.
  if (overflow.empty() || overflow.back().size() >= 4096) overflow.emplace_back();
  overflow.back().push_back(command);
}

void MixerImpl::flush_overflow() {
  while (!overflow.empty() && engine.try_send(overflow.front())) overflow.pop_front();
}

void MixerImpl::retire(Retired item) {
  item.after = sent;
  retired.push_back(std::move(item));
}

void MixerImpl::free_retired() {
  uint64_t done = engine.released_commands();
  while (!retired.empty() && retired.front().after <= done) {
    if (retired.front().free_slot >= 0) free_slots.push_back(retired.front().free_slot);
    retired.pop_front();
  }
}

void MixerImpl::update_routing() {
  int count = int(buses.size());
  std::vector<int> wanted(count, 0);
  for (int b = 1; b < count; ++b) {
    int t = -1;
    for (int i = 0; i < count; ++i)
      if (buses[i].name == buses[b].send) {
        t = i;
        break;
      }
    wanted[b] = (t < 0 || t == b) ? 0 : t;
  }
  // Sends that stand keep their place; a changed send that would close a loop goes to
  // "Master" instead. Adding one loop-free send at a time keeps the whole graph loop-free.
  std::vector<int> target(count, 0);
  for (int b = 1; b < count; ++b)
    if (wanted[b] == buses[b].target) target[b] = wanted[b];
  for (int b = 1; b < count; ++b) {
    if (wanted[b] == buses[b].target) continue;
    bool loops = false;
    for (int at = wanted[b], steps = 0; at != 0; at = target[at], ++steps)
      if (at == b || steps > count) {
        loops = true;
        break;
      }
    target[b] = loops ? 0 : wanted[b];
  }
  for (int b = 1; b < count; ++b) {
    if (buses[b].target == target[b]) continue;
    buses[b].target = target[b];
    send(Command{CommandType::bus_send, b, target[b]});
  }
}

int MixerImpl::acquire_slot(SamplePlayer* player) {
  free_retired();
  if (free_slots.empty()) return -1;
  int slot = free_slots.back();
  free_slots.pop_back();
  players[slot] = player;
  return slot;
}

void MixerImpl::release_slot(int slot) {
  send(Command{CommandType::voice_stop, slot});
  players[slot] = nullptr;
  Retired item;
  item.stream = std::move(audio_streams[slot]);
  item.free_slot = slot;
  retire(std::move(item));
}

void MixerImpl::watch(int slot) {
  if (is_watched[slot]) return;
  is_watched[slot] = 1;
  watched.push_back(slot);
}

Mixer::Mixer() : impl_(std::make_unique<MixerImpl>()) {}

Mixer::~Mixer() {
  // Players and captures that outlive the mixer must not reach back into it.
  for (SamplePlayer*& player : impl_->players)
    if (player) player->slot_ = -1;
}

void Mixer::set_bus_count(int count) {
  count = std::clamp(count, 1, MAX_BUSES);
  auto& m = *impl_;
  begin_batch();
  while (int(m.buses.size()) > count) {
    clear_bus_effects(int(m.buses.size()) - 1);
    m.buses.pop_back();
  }
  while (int(m.buses.size()) < count) {
    int b = int(m.buses.size());
    m.buses.push_back(MixerImpl::BusEntry{"Bus " + std::to_string(b), "Master", 0.0, 0, {}});
    m.send(Command{CommandType::bus_volume, b, 0, 0, 0, 0.0f, 1.0});
    m.send(Command{CommandType::bus_send, b, 0});
  }
  m.send(Command{CommandType::bus_count, count});
  m.update_routing();
  end_batch();
}

int Mixer::get_bus_count() const {
  return int(impl_->buses.size());
}

void Mixer::set_bus_name(int bus, std::string name) {
  if (bus < 0 || bus >= get_bus_count()) return;
  impl_->buses[bus].name = std::move(name);
  begin_batch();
  impl_->update_routing();
  end_batch();
}

std::string Mixer::get_bus_name(int bus) const {
  return bus >= 0 && bus < get_bus_count() ? impl_->buses[bus].name : std::string();
}

int Mixer::get_bus_index(std::string_view name) const {
  for (int b = 0; b < get_bus_count(); ++b)
    if (impl_->buses[b].name == name) return b;
  return -1;
}

void Mixer::set_bus_send(int bus, std::string_view target_name) {
  if (bus <= 0 || bus >= get_bus_count()) return;
  impl_->buses[bus].send = std::string(target_name);
  begin_batch();
  impl_->update_routing();
  end_batch();
}

std::string Mixer::get_bus_send(int bus) const {
  return bus >= 0 && bus < get_bus_count() ? impl_->buses[bus].send : std::string();
}

void Mixer::set_bus_volume_db(int bus, double db) {
  if (bus < 0 || bus >= get_bus_count() || std::isnan(db)) return;
  db = std::min(db, 24.0);
  impl_->buses[bus].volume_db = db;
  impl_->send(Command{CommandType::bus_volume, bus, 0, 0, 0, 0.0f, db_to_gain(db)});
}

double Mixer::get_bus_volume_db(int bus) const {
  return bus >= 0 && bus < get_bus_count() ? impl_->buses[bus].volume_db : 0.0;
}

void Mixer::clear_bus_effects(int bus) {
  if (bus < 0 || bus >= get_bus_count()) return;
  auto& m = *impl_;
  auto& effects = m.buses[bus].effects;
  m.send(Command{CommandType::effects_clear, bus});
  for (auto& entry : effects) {
    if (entry.capture) {  // the handle stays valid for the mixer's life, so its effect does too
      m.kept_effects.push_back(std::move(entry.effect));
      continue;
    }
    MixerImpl::Retired item;
    item.effect = std::move(entry.effect);
    m.retire(std::move(item));
  }
  effects.clear();
}

int Mixer::add_bus_effect(int bus, std::unique_ptr<Effect> effect, std::string name) {
  if (!effect || bus < 0 || bus >= get_bus_count()) return -1;
  auto& effects = impl_->buses[bus].effects;
  if (int(effects.size()) >= MAX_BUS_EFFECTS) return -1;
  effect->prepare(float(SAMPLE_RATE), MAX_BLOCK_FRAMES);
  MixerImpl::EffectEntry entry;
  for (const ParamInfo& info : effect->params()) entry.params.push_back(info.default_value);
  entry.name = std::move(name);
  Effect* raw = effect.get();
  entry.effect = std::move(effect);
  int pos = int(effects.size());
  effects.push_back(std::move(entry));
  impl_->send(Command{CommandType::effect_add, bus, pos, 0, 0, 0.0f, 0.0, 0.0, raw});
  return pos;
}

int Mixer::get_bus_effect_count(int bus) const {
  return bus >= 0 && bus < get_bus_count() ? int(impl_->buses[bus].effects.size()) : 0;
}

std::string Mixer::get_bus_effect_name(int bus, int pos) const {
  return impl_->valid_effect(bus, pos) ? impl_->buses[bus].effects[pos].name : std::string();
}

std::string_view Mixer::get_bus_effect_kind(int bus, int pos) const {
  return impl_->valid_effect(bus, pos) ? impl_->buses[bus].effects[pos].effect->kind()
                                       : std::string_view();
}

void Mixer::set_bus_effect_enabled(int bus, int pos, bool on) {
  if (!impl_->valid_effect(bus, pos)) return;
  impl_->buses[bus].effects[pos].enabled = on;
  impl_->send(Command{CommandType::effect_enable, bus, pos, on ? 1 : 0});
}

bool Mixer::is_bus_effect_enabled(int bus, int pos) const {
  return impl_->valid_effect(bus, pos) && impl_->buses[bus].effects[pos].enabled;
}

bool Mixer::set_bus_effect_param(int bus, int pos, std::string_view param, double value) {
  if (!impl_->valid_effect(bus, pos) || !std::isfinite(value)) return false;
  auto& entry = impl_->buses[bus].effects[pos];
  auto infos = entry.effect->params();
  for (size_t i = 0; i < infos.size(); ++i) {
    if (infos[i].name != param) continue;
    double clamped = std::clamp(value, double(infos[i].min), double(infos[i].max));
    entry.params[i] = clamped;
    impl_->send(Command{CommandType::effect_param, bus, pos, int(i), 0, 0.0f, clamped});
    return true;
  }
  return false;
}

double Mixer::get_bus_effect_param(int bus, int pos, std::string_view param) const {
  if (!impl_->valid_effect(bus, pos)) return std::nan("");
  const auto& entry = impl_->buses[bus].effects[pos];
  auto infos = entry.effect->params();
  for (size_t i = 0; i < infos.size(); ++i)
    if (infos[i].name == param) return entry.params[i];
  return std::nan("");
}

void Mixer::begin_batch() {
  ++impl_->batch_depth;
}

void Mixer::end_batch() {
  auto& m = *impl_;
  if (m.batch_depth == 0 || --m.batch_depth > 0) return;
  if (m.batch.empty()) return;
  if (m.overflow.empty() && m.engine.try_send(m.batch)) {
    m.batch.clear();
    return;
  }
  if (m.batch.size() > AudioEngine::QUEUE_SIZE / 2) {
    // Too large to ever fit at once: it goes in order, over a few blocks.
    for (size_t i = 0; i < m.batch.size(); i += 4096)
      m.overflow.emplace_back(m.batch.begin() + i,
                              m.batch.begin() + std::min(m.batch.size(), i + 4096));
    m.batch.clear();
    m.flush_overflow();
    return;
  }
  // Kept whole, so it still lands in one block once there is room.
  m.overflow.push_back(std::move(m.batch));
  m.batch = {};
  m.flush_overflow();
}

int Mixer::add_bus_capture(int bus) {
  if (bus < 0 || bus >= get_bus_count()) return -1;
  auto& effects = impl_->buses[bus].effects;
  if (int(effects.size()) >= MAX_BUS_EFFECTS) return -1;
  auto effect = std::make_unique<CaptureEffect>();
  CaptureEffect* raw = effect.get();
  impl_->captures.push_back(std::make_unique<Capture>(*this, raw));
  MixerImpl::EffectEntry entry;
  entry.name = "Capture";
  entry.enabled = true;
  entry.capture = impl_->captures.back().get();
  entry.effect = std::move(effect);
  int pos = int(effects.size());
  effects.push_back(std::move(entry));
  impl_->send(Command{CommandType::effect_add, bus, pos, 1, 0, 0.0f, 0.0, 0.0, raw});
  return pos;
}

Capture* Mixer::get_bus_capture(int bus, int pos) {
  return impl_->valid_effect(bus, pos) ? impl_->buses[bus].effects[pos].capture : nullptr;
}

void Mixer::process_main_thread() {
  auto& m = *impl_;
  m.flush_overflow();
  // Finished players; a call-back may start, stop or delete players, so work on a copy.
  m.watch_scratch.clear();
  m.watch_scratch.swap(m.watched);
  for (int slot : m.watch_scratch) m.is_watched[slot] = 0;
  for (int slot : m.watch_scratch) {
    SamplePlayer* player = m.players[slot];
    if (!player || !player->playing_) continue;
    uint32_t finished = m.engine.report(slot).finished_generation.load(std::memory_order_acquire);
    if (finished == m.generations[slot]) {
      player->finished_by_audio();
    } else {
      m.watch(slot);
    }
  }
  for (auto& capture : m.captures) capture->process_main_thread();
  m.free_retired();
}

void Mixer::render(float* interleaved_stereo, int frames) {
  impl_->engine.render(interleaved_stereo, frames);
}

void Mixer::set_trace(std::function<void(const std::string&)> trace) {
  impl_->trace = std::move(trace);
}

uint64_t Mixer::get_rendered_frames() const {
  return impl_->engine.rendered_frames();
}

}  // namespace tavrin::audio
