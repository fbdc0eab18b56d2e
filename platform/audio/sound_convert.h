#pragma once

// Sounds read from files brought to the mixer's format: stereo at SAMPLE_RATE. Mono is doubled
// to both sides; another rate is resampled with a Kaiser-windowed sinc (the cut-off at the lower
// of the two Nyquist frequencies). Main thread; allocates.

#include "platform/audio/format/wav.h"

namespace tavrin::audio {

WavData to_mixer_format(const WavData& sound);

}  // namespace tavrin::audio
