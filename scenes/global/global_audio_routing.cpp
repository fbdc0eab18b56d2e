/*
 * Carries preset changes and recording routes to the mixer. A preset switch resets the bus, loads
 * the settings again and applies the named preset; on the guitar bus the playing screen reloads
 * its samples through effect_hooks at the reset, and again when the preset names distortion.
 * Recording moves bus sends and switches the tap with them.
 */
#include "platform/audio/capture.h"
#include "platform/audio/mixer.h"
#include "scenes/global/colour_buses.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/effect_hooks.h"
#include "scenes/global/global.h"

namespace tavrin::app {

void reset_and_apply_preset(Global& g, int bus, std::string_view preset_name) {
  if (!g.mixer) return;
  audio::Mixer::Batch batch(*g.mixer);
  // The reset must come first: run after the preset, it would remove the effects just configured.
  g.reset_audio_bus_effect(bus);
  g.set_audio_effect(bus, preset_name);
}

void AudioRouting::reset_audio_bus_effect(int bus) {
  if (bus == GUITAR_BUS && effect_hooks) {
    // Dropping a distortion sound left by an earlier preset.
    effect_hooks->guitar_prepare_app_type(false);
    effect_hooks->grips_prepare_app_type();
  }
  if (mixer) reset_bus_effects(*mixer, bus);
}

void Global::set_audio_effect(int bus, std::string_view preset_name) {
  if (!mixer) return;
  // When the file opens, its content replaces the document in memory, so unsaved changes are lost;
  // apply_stored_preset keeps them.
  load_appdata();
  apply_stored_preset(bus, preset_name);
}

void Global::apply_stored_preset(int bus, std::string_view preset_name) {
  if (!mixer) return;
  const Value* presets = appdata.find("presets");
  const Value* preset = presets ? presets->find(preset_name) : nullptr;
  // A name the document lacks applies nothing: the bus stays reset.
  if (!preset) return;
  const PresetOutcome outcome = apply_preset_to_bus(*mixer, bus, *preset);
  if (outcome.has_distortion && bus == GUITAR_BUS && effect_hooks) {
    effect_hooks->guitar_prepare_app_type(true);
    effect_hooks->grips_prepare_app_type();
  }
}

void AudioRouting::start_recording(TakeSources sources) {
  if (!mixer) return;
  audio::Mixer::Batch batch(*mixer);
  mixer->set_bus_send(GUITAR_BUS, "Recording");
  // A looper or click left out of the take goes straight to "Master", past the capture on
  // "Recording".
  mixer->set_bus_send(LOOPER_BUS, sources.looper ? "Recording" : "Master");
  mixer->set_bus_send(click_bus(), sources.click ? "Recording" : "Master");
  if (record_effect_in_bus) record_effect_in_bus->set_recording_active(true);
}

void AudioRouting::stop_recording() {
  if (!mixer) return;
  audio::Mixer::Batch batch(*mixer);
  mixer->set_bus_send(GUITAR_BUS, "Master");
  mixer->set_bus_send(LOOPER_BUS, "Master");
  mixer->set_bus_send(click_bus(), "Master");
  if (record_effect_in_bus) record_effect_in_bus->set_recording_active(false);
}

void AudioRouting::take_record_tap() {
  // Index 0 relies on the capture being the first effect of that bus.
  record_effect_in_bus = mixer ? mixer->get_bus_capture(RECORDING_BUS, 0) : nullptr;
}

}  // namespace tavrin::app
