#include "platform/audio/effects/effect_factory.h"

#include "platform/audio/effects/amplify.h"
#include "platform/audio/effects/chorus.h"
#include "platform/audio/effects/compressor.h"
#include "platform/audio/effects/delay.h"
#include "platform/audio/effects/equalizer.h"
#include "platform/audio/effects/limiter.h"
#include "platform/audio/effects/panner.h"
#include "platform/audio/effects/phaser.h"
#include "platform/audio/effects/resonant_lowpass.h"
#include "platform/audio/effects/reverb.h"
#include "platform/audio/effects/stereo_enhance.h"

namespace tavrin::audio {

std::unique_ptr<Effect> make_effect(std::string_view kind) {
  if (kind == "Amplify") return std::make_unique<Amplify>();
  if (kind == "Chorus") return std::make_unique<Chorus>();
  if (kind == "Compressor") return std::make_unique<Compressor>();
  if (kind == "Delay") return std::make_unique<Delay>();
  if (kind == "EQ") return std::make_unique<Equalizer>();
  if (kind == "Filter") return std::make_unique<ResonantLowpass>();
  if (kind == "Limiter") return std::make_unique<Limiter>();
  if (kind == "Panner") return std::make_unique<Panner>();
  if (kind == "Phaser") return std::make_unique<Phaser>();
  if (kind == "Reverb") return std::make_unique<Reverb>();
  if (kind == "StereoEnhance") return std::make_unique<StereoEnhance>();
  return nullptr;
}

int param_index(const Effect& effect, std::string_view name) {
  const auto params = effect.params();
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tavrin::audio
