/*
 * Lays out the app's buses and puts presets on the effect chains of the guitar and preset buses. A
 * reset fills a bus with one new effect of each kind, named after its kind, and applying a preset
 * then finds the effects by those names. Applying only sets parameters and switches effects on, so
 * a bus needs reset_bus_effects first if nothing of the preceding preset may remain.
 */
#include "scenes/global/effect_chain.h"

#include <cmath>
#include <string>

#include "platform/audio/effects/effect_factory.h"
#include "platform/audio/mixer.h"
#include "scenes/global/colour_buses.h"
#include "scenes/global/global.h"
#include "scenes/presets/preset_keys.h"

namespace tavrin::app {

namespace {

constexpr std::string_view DISTORTION = "Distortion";

bool is_chain_effect(std::string_view name) {
  for (std::string_view kind : audio::EFFECT_KINDS) {
    if (kind == name) return true;
  }
  return false;
}

}  // namespace

void setup_audio_buses(audio::Mixer& mixer) {
  audio::Mixer::Batch batch(mixer);
  // The count comes before the names and sends, which address buses by number up to click_bus(),
  // the last one.
  mixer.set_bus_count(app_bus_count());
  mixer.set_bus_name(Global::MASTER_BUS, "Master");
  mixer.set_bus_name(Global::PRESET_BUS, "Preset");
  mixer.set_bus_name(Global::RECORDING_BUS, "Recording");
  mixer.set_bus_name(Global::GUITAR_BUS, "Guitar");
  mixer.set_bus_name(Global::LOOPER_BUS, "Looper");
  mixer.set_bus_name(click_bus(), "Click");
  mixer.clear_bus_effects(Global::RECORDING_BUS);
  mixer.add_bus_capture(Global::RECORDING_BUS);
  // Master is left out, as it is the target of these sends. The colour buses are also absent,
  // because they send into their playing bus and reach Master through it.
  for (int bus : {Global::PRESET_BUS, Global::RECORDING_BUS, Global::GUITAR_BUS, Global::LOOPER_BUS,
                  click_bus()}) {
    mixer.set_bus_send(bus, "Master");
  }
  setup_colour_buses(mixer);
  reset_bus_effects(mixer, Global::PRESET_BUS);
  reset_bus_effects(mixer, Global::GUITAR_BUS);
}

void reset_bus_effects(audio::Mixer& mixer, int bus) {
  audio::Mixer::Batch batch(mixer);
  mixer.clear_bus_effects(bus);
  // New instances every time: no bus shares state with another, and none carries a tail.
  for (std::string_view kind : audio::EFFECT_KINDS) {
    // The order of EFFECT_KINDS is the order in which the effects are added to the bus.
    mixer.add_bus_effect(bus, audio::make_effect(kind), std::string(kind));
  }
}

std::vector<std::string> preset_problems(const Value& preset) {
  std::vector<std::string> problems;
  if (!preset.is_dict()) {
    problems.emplace_back("a preset is a dictionary from effect name to its parameters");
    return problems;
  }
  for (const auto& [effect, params] : preset.as_dict()) {
    // Unknown effect names, and unknown keys further down, are passed over without a problem, so
    // extra entries in a preset do not count against it.
    if (!is_chain_effect(effect)) continue;
    if (!params.is_dict()) {
      problems.push_back("\"" + effect + "\" holds no parameter dictionary");
      // One bad effect adds its problem and the check goes on, so the list covers the whole
      // preset.
      continue;
    }
    for (const auto& [key, value] : params.as_dict()) {
      if (!find_preset_key(effect, key)) continue;
      if (!value.is_number() || !std::isfinite(value.as_number())) {
        problems.push_back("\"" + effect + "\" / \"" + key + "\" is not a finite number");
      }
    }
  }
  return problems;
}

// Problems are reported but do not stop the work, except when the preset is no dictionary, which
// leaves the bus untouched. An effect with one good number and one text under known keys gets the
// number set, is switched on, and adds one problem.
PresetOutcome apply_preset_to_bus(audio::Mixer& mixer, int bus, const Value& preset) {
  PresetOutcome outcome;
  outcome.problems = preset_problems(preset);
  if (!preset.is_dict()) return outcome;
  audio::Mixer::Batch batch(mixer);
  const int count = mixer.get_bus_effect_count(bus);
  for (const auto& [effect, params] : preset.as_dict()) {
    // Tested before the chain lookup, so the caller learns of this entry while nothing on the bus
    // changes for it.
    if (effect == DISTORTION) {
      outcome.has_distortion = true;
      continue;
    }
    if (!is_chain_effect(effect)) continue;
    // Every effect of the bus that bears the name: the chain normally holds one.
    for (int pos = 0; pos < count; ++pos) {
      if (mixer.get_bus_effect_name(bus, pos) != effect) continue;
      if (params.is_dict()) {
        for (const auto& [key, value] : params.as_dict()) {
          const PresetKey* k = find_preset_key(effect, key);
          if (!k || !value.is_number()) continue;
          // The mixer clamps to the range and refuses a value that is not finite.
          mixer.set_bus_effect_param(bus, pos, k->param, preset_param_value(*k, value.as_number()));
        }
      }
      // Outside the dictionary check on purpose of the flow: an effect named with unusable
      // parameters is still switched on, with the values it already has.
      mixer.set_bus_effect_enabled(bus, pos, true);
    }
  }
  return outcome;
}

}  // namespace tavrin::app
