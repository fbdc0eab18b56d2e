// Preset files given to --apply-preset --preset-file: any text is a preset or refused with a
// reason, and whatever a preset sets (huge numbers, values out of range, wrong types), the
// chain it configures plays a loud take into finite output within the master ceiling. The
// master limiter silences a sample that is not finite, so each effect the preset names is also
// played alone: none may make a NaN or an infinity, which would be heard as a dropout.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/effects/effect_factory.h"
#include "platform/audio/engine/safety_limiter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "platform/audio/stream.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/presets/preset_file.h"
#include "scenes/presets/preset_keys.h"

using namespace tavrin;

namespace {

constexpr int RENDER_FRAMES = 4 * audio::MAX_BLOCK_FRAMES;

// A full-scale take that jumps between the rails and silence, the hardest a chain is fed.
const audio::StreamPtr& loud_take() {
  static const audio::StreamPtr take = [] {
    std::vector<int16_t> frames;
    for (int i = 0; i < RENDER_FRAMES; ++i) {
      const int16_t s = (i / 37) % 3 == 0 ? 32767 : (i / 37) % 3 == 1 ? -32768 : 0;
      frames.push_back(s);
      frames.push_back(static_cast<int16_t>(-s / 2));
    }
    return std::make_shared<const audio::Stream>(frames, 2);
  }();
  return take;
}

// Each effect the preset names, alone, at the preset's values clamped as the mixer clamps them.
void play_each_effect_alone(const Value& preset) {
  std::vector<float> left(audio::MAX_BLOCK_FRAMES), right(audio::MAX_BLOCK_FRAMES);
  for (const auto& [name, params] : preset.as_dict()) {
    std::unique_ptr<audio::Effect> effect = audio::make_effect(name);
    if (!effect || !params.is_dict()) continue;
    effect->prepare(float(audio::SAMPLE_RATE), audio::MAX_BLOCK_FRAMES);
    effect->reset();
    for (const auto& [key, value] : params.as_dict()) {
      const app::PresetKey* k = app::find_preset_key(name, key);
      const int index = k ? audio::param_index(*effect, k->param) : -1;
      if (index < 0 || !value.is_number() || !std::isfinite(value.as_number())) continue;
      const audio::ParamInfo& info = effect->params()[static_cast<size_t>(index)];
      const double v = app::preset_param_value(*k, value.as_number());
      effect->set_param(index, float(std::clamp(v, double(info.min), double(info.max))));
    }
    for (int done = 0; done < RENDER_FRAMES; done += audio::MAX_BLOCK_FRAMES) {
      for (int i = 0; i < audio::MAX_BLOCK_FRAMES; ++i) {
        left[size_t(i)] = loud_take()->sample(0, done + i);
        right[size_t(i)] = loud_take()->sample(1, done + i);
      }
      effect->process(left.data(), right.data(), audio::MAX_BLOCK_FRAMES);
      for (int i = 0; i < audio::MAX_BLOCK_FRAMES; ++i) {
        if (!std::isfinite(left[size_t(i)]) || !std::isfinite(right[size_t(i)])) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<Value> preset = app::parse_preset_text(text, "fuzz.json", &error);
  if (!preset) {
    if (error.empty()) std::abort();
    return 0;
  }
  // The command refuses a preset with problems; the app applies the rest of it, so this does.
  (void)app::preset_problems(*preset);

  audio::Mixer mixer;
  app::setup_audio_buses(mixer);
  app::reset_bus_effects(mixer, app::Global::PRESET_BUS);
  (void)app::apply_preset_to_bus(mixer, app::Global::PRESET_BUS, *preset);
  audio::SamplePlayer player(mixer);
  player.set_stream(loud_take());
  player.set_bus(app::Global::PRESET_BUS);
  player.play(0.0);

  const float ceiling = std::pow(10.0f, audio::SafetyLimiter::CEILING_DBFS / 20.0f);
  std::vector<float> block(static_cast<size_t>(audio::MAX_BLOCK_FRAMES) * 2);
  for (int done = 0; done < RENDER_FRAMES; done += audio::MAX_BLOCK_FRAMES) {
    mixer.render(block.data(), audio::MAX_BLOCK_FRAMES);
    mixer.process_main_thread();
    for (float s : block) {
      if (!std::isfinite(s) || std::fabs(s) > ceiling) std::abort();
    }
  }
  play_each_effect_alone(*preset);
  return 0;
}
