// The synthesizer as the page's sample workers call it: each worker asks for the sounds one at a
// time and gets each one's WAV bytes, the same bytes the desktop's sample_synth writes.

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio/format/wav.h"
#include "tools/sample_synth/sample_wav.h"
#include "tools/sample_synth/sound_catalogue.h"

namespace {

const std::vector<tavrin::synth::SoundAsset>& catalogue() {
  static const auto all = tavrin::synth::sound_catalogue();
  return all;
}

// The last sound made, until the next one is asked for.
std::vector<uint8_t> made;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tavrin_synth_count() { return int(catalogue().size()); }

// Its path under the asset folder, e.g. "sound/clean/1.wav".
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavrin_synth_path(int index) {
  return catalogue().at(index).path.c_str();
}

// Makes sound `index`; its bytes stay at tavrin_synth_bytes() until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE int tavrin_synth_make(int index) {
  made = tavrin::audio::encode_wav(tavrin::synth::sample_wav(catalogue().at(index).render()));
  return int(made.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* tavrin_synth_bytes() { return made.data(); }
