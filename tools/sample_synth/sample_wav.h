#pragma once

// A synthesized sound as the app's sample files hold it: mono 16-bit PCM at 44.1 kHz.

#include <vector>

#include "platform/audio/format/wav.h"

namespace tavrin::synth {

inline constexpr int SAMPLE_RATE = 44100;

audio::WavData sample_wav(const std::vector<float>& samples);

}  // namespace tavrin::synth
