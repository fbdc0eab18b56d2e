/*
 * Builds effects from their kind names out of one compile-time table that pairs each name with a
 * function making that effect. The published list of names is copied from the same table, so
 * names, order and makers cannot drift apart. A query for a kind's parameters takes the same path:
 * it makes a temporary effect and asks it.
 */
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

namespace {

template <class E>
std::unique_ptr<Effect> make() {
  return std::make_unique<E>();
}

// A kind of effect: its name and how to make one, new and unprepared, at its defaults.
struct EffectKind {
  std::string_view kind;
  std::unique_ptr<Effect> (*make)();
};

// Every kind, in chain order.
constexpr auto EFFECT_TABLE = std::to_array<EffectKind>({
    {"Amplify", make<Amplify>},
    {"Chorus", make<Chorus>},
    {"Compressor", make<Compressor>},
    {"Delay", make<Delay>},
    {"EQ", make<Equalizer>},
    {"Filter", make<ResonantLowpass>},
    {"Limiter", make<Limiter>},
    {"Panner", make<Panner>},
    {"Phaser", make<Phaser>},
    {"Reverb", make<Reverb>},
    {"StereoEnhance", make<StereoEnhance>},
});
// A row added here without raising EFFECT_COUNT in the header stops the build; the name list below
// relies on the two being equal.
static_assert(EFFECT_TABLE.size() == EFFECT_COUNT);

}  // namespace

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it private to this source file.
constexpr std::array<std::string_view, EFFECT_COUNT> EFFECT_KINDS = [] {
  std::array<std::string_view, EFFECT_COUNT> names{};
  for (size_t i = 0; i < EFFECT_COUNT; ++i) names[i] = EFFECT_TABLE[i].kind;
  return names;
}();

std::unique_ptr<Effect> make_effect(std::string_view kind) {
  for (const EffectKind& k : EFFECT_TABLE) {
    if (k.kind == kind) return k.make();
  }
  return nullptr;
}

std::span<const ParamInfo> effect_params(std::string_view kind) {
  // The list belongs to the kind, so it stays readable once this effect is gone.
  const std::unique_ptr<Effect> effect = make_effect(kind);
  return effect ? effect->params() : std::span<const ParamInfo>{};
}

// The match is exact and case-sensitive, and the index is the position in the effect's own list.
int param_index(const Effect& effect, std::string_view name) {
  const auto params = effect.params();
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tavrin::audio
