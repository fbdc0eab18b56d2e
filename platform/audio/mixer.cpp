/*
 * Keeps the main thread's own picture of the buses (names, wanted sends, volumes, effect chains)
 * and sends the audio engine the commands that make it match, so bus and effect getters answer
 * without asking the audio thread. A command joins the open batch, goes straight to the engine's
 * queue, or waits in overflow blocks when the queue is full, and order is kept throughout. Effects
 * the audio thread may still use are retired under the count of commands sent so far and freed
 * from process_main_thread(), which has to keep being called for that.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/decibels.h"
#include "platform/audio/engine/capture_effect.h"
#include "platform/audio/interpolation_tables.h"
#include "platform/audio/mixer_impl.h"

namespace tavrin::audio {

MixerImpl::MixerImpl() {
  buses.push_back(BusEntry{"Master", "", 0.0, 0, {}});
}

// `sent` also counts commands still held in a batch or in overflow, so something retired meanwhile
// waits until those have gone through too. A command may go straight to the engine only while
// overflow is empty; otherwise it would overtake older ones.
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

// Stops at the first block the queue has no room for, since sending a later, smaller one would
// break the order.
void MixerImpl::flush_overflow() {
  while (!overflow.empty() && engine.try_send(overflow.front())) overflow.pop_front();
}

void MixerImpl::begin_batch() {
  ++batch_depth;
}

void MixerImpl::end_batch() {
  // An end without a begin is ignored, and an inner end only lowers the depth: the outermost one
  // sends.
  if (batch_depth == 0 || --batch_depth > 0) return;
  if (batch.empty()) return;
  if (overflow.empty() && engine.try_send(batch)) {
    batch.clear();
    return;
  }
  // Past half the queue the batch gives up landing in one block: 10000 commands would be cut into
  // 4096, 4096 and 1808.
  if (batch.size() > AudioEngine::QUEUE_SIZE / 2) {
    // Too large to ever fit at once: it goes in order, over a few blocks.
    for (size_t i = 0; i < batch.size(); i += 4096)
      overflow.emplace_back(batch.begin() + i, batch.begin() + std::min(batch.size(), i + 4096));
    batch.clear();
    flush_overflow();
    return;
  }
  // Kept whole, so it still lands in one block once there is room.
  overflow.push_back(std::move(batch));
  // A moved-from vector has no promised contents, so the next batch starts from a fresh one.
  batch = {};
  flush_overflow();
}

// Call this after sending the command that makes the engine drop the item. If that command was
// number 12, `after` is at least 12 and the item stays until the engine has released 12 commands.
void MixerImpl::retire(Retired item) {
  item.after = sent;
  retired.push_back(std::move(item));
}

void MixerImpl::free_retired() {
  uint64_t done = engine.released_commands();
  // `sent` only grows, so the queue is ordered by `after` and the first item not yet released ends
  // the search.
  while (!retired.empty() && retired.front().after <= done) {
    if (retired.front().free_slot >= 0) voices.free_slot(retired.front().free_slot);
    retired.pop_front();
  }
}

// Turns the send names into bus indices and sends only the targets that changed. Among buses with
// the same name the lowest index wins; an unknown name or the bus's own gives 0. The wanted name
// is kept even when a loop forces "Master", so each later call tries it again.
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
    // Follows the sends placed so far until "Master" or `b` itself is reached. With 1 sending to
    // 2, a new send from 2 to 1 visits 1, then 2, which is `b`, so bus 2 goes to "Master". Changed
    // sends not placed yet still read 0 and end the walk.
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
    send(SetBusSend{b, target[b]});
  }
}

Mixer::Mixer() : impl_(std::make_unique<MixerImpl>()) {
  prepare_tables();  // their pages, here rather than on the audio thread
}

Mixer::~Mixer() = default;

void Mixer::set_bus_count(int count) {
  count = std::clamp(count, 1, MAX_BUSES);
  auto& m = *impl_;
  begin_batch();
  while (int(m.buses.size()) > count) {
    // The effects go while the bus still exists, because clear_bus_effects() ignores an index out
    // of range.
    clear_bus_effects(int(m.buses.size()) - 1);
    m.buses.pop_back();
  }
  while (int(m.buses.size()) < count) {
    int b = int(m.buses.size());
    m.buses.push_back(MixerImpl::BusEntry{"Bus " + std::to_string(b), "Master", 0.0, 0, {}});
    // Volume and send are set explicitly, as an earlier bus with this index may have left others
    // behind.
    m.send(SetBusVolume{b, 1.0f});
    m.send(SetBusSend{b, 0});
  }
  m.send(SetBusCount{count});
  // Sends to a removed bus fall back to "Master", and a new "Bus 3" picks up sends that named it
  // before it existed.
  m.update_routing();
  end_batch();
}

int Mixer::get_bus_count() const {
  return int(impl_->buses.size());
}

// Sends are stored by name, so a rename can redirect other buses: those sending to the old name
// lose it, and those already asking for the new one gain it.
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

// The name asked for, which differs from where the bus really plays while update_routing() has it
// fall back to "Master".
std::string Mixer::get_bus_send(int bus) const {
  return bus >= 0 && bus < get_bus_count() ? impl_->buses[bus].send : std::string();
}

void Mixer::set_bus_volume_db(int bus, double db) {
  // NaN has to be caught here: std::min(NaN, 24.0) returns NaN, which would be stored and sent on.
  if (bus < 0 || bus >= get_bus_count() || std::isnan(db)) return;
  db = std::min(db, 24.0);
  impl_->buses[bus].volume_db = db;
  impl_->send(SetBusVolume{bus, volume_db_to_gain(db)});
}

double Mixer::get_bus_volume_db(int bus) const {
  return bus >= 0 && bus < get_bus_count() ? impl_->buses[bus].volume_db : 0.0;
}

void Mixer::clear_bus_effects(int bus) {
  if (bus < 0 || bus >= get_bus_count()) return;
  auto& m = *impl_;
  auto& effects = m.buses[bus].effects;
  // Sent before the effects are retired, so that their stamp covers this command and none is freed
  // while the engine can still reach it.
  m.send(ClearEffects{bus});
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
  // Done before the engine gets the pointer, so the preparation runs on the main thread.
  effect->prepare(float(SAMPLE_RATE), MAX_BLOCK_FRAMES);
  MixerImpl::EffectEntry entry;
  for (const ParamInfo& info : effect->params()) entry.params.push_back(info.default_value);
  entry.name = std::move(name);
  Effect* raw = effect.get();
  entry.effect = std::move(effect);
  int pos = int(effects.size());
  effects.push_back(std::move(entry));
  // The engine borrows the raw pointer while the entry owns the effect. The position names the
  // effect in later commands and stays valid because chains are only appended to or cleared whole.
  impl_->send(AddEffect{bus, pos, raw, false});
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
  impl_->send(EnableEffect{bus, pos, on});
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
    // In a range of 0 to 1, a value of 1.5 is stored and sent as 1, so the getter reports the
    // clamped value.
    double clamped = std::clamp(value, double(infos[i].min), double(infos[i].max));
    entry.params[i] = clamped;
    impl_->send(SetEffectParam{bus, pos, int(i), float(clamped)});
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
  impl_->begin_batch();
}

void Mixer::end_batch() {
  impl_->end_batch();
}

int Mixer::add_bus_capture(int bus) {
  if (bus < 0 || bus >= get_bus_count()) return -1;
  auto& effects = impl_->buses[bus].effects;
  if (int(effects.size()) >= MAX_BUS_EFFECTS) return -1;
  auto effect = std::make_unique<CaptureEffect>();
  CaptureEffect* raw = effect.get();
  // Each Capture is allocated on its own, so the pointer kept in the entry survives growth of
  // `captures`.
  impl_->captures.push_back(std::make_unique<Capture>(*this, raw));
  MixerImpl::EffectEntry entry;
  entry.name = "Capture";
  entry.enabled = true;
  entry.capture = impl_->captures.back().get();
  entry.effect = std::move(effect);
  int pos = int(effects.size());
  effects.push_back(std::move(entry));
  impl_->send(AddEffect{bus, pos, raw, true});
  return pos;
}

Capture* Mixer::get_bus_capture(int bus, int pos) {
  return impl_->valid_effect(bus, pos) ? impl_->buses[bus].effects[pos].capture : nullptr;
}

void Mixer::process_main_thread() {
  auto& m = *impl_;
  // Waiting commands go first; if that empties the overflow, commands sent by the steps below can
  // go straight to the queue.
  m.flush_overflow();
  m.voices.feed_players();
  m.voices.deliver_finished();
  for (auto& capture : m.captures) capture->process_main_thread();
  m.free_retired();
}

bool Mixer::awaits_reports() const {
  const auto& m = *impl_;
  if (m.voices.any_watched() || m.voices.any_fed() || !m.overflow.empty() || !m.retired.empty())
    return true;
  // Includes captures whose chain was cleared, since their handles stay in `captures`.
  return std::any_of(m.captures.begin(), m.captures.end(),
                     [](const auto& c) { return c->is_recording_active(); });
}

void Mixer::render(float* interleaved_stereo, int frames) {
  impl_->engine.render(interleaved_stereo, frames);
}

void Mixer::set_trace(std::function<void(const std::string&)> trace) {
  impl_->voices.set_trace(std::move(trace));
}

uint64_t Mixer::get_rendered_frames() const {
  return impl_->engine.rendered_frames();
}

Voices& Mixer::voices() {
  return impl_->voices;
}

}  // namespace tavrin::audio
