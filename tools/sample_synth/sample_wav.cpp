/*
 * Packs float samples into a one-channel WAV structure, converting each to 16-bit PCM in order;
 * empty input leaves no samples.
 */
#include "tools/sample_synth/sample_wav.h"

#include "platform/audio/dsp/pcm.h"

namespace tavrin::synth {

audio::WavData sample_wav(const std::vector<float>& samples) {
  audio::WavData wav;
  wav.channels = 1;
  wav.sample_rate = SAMPLE_RATE;
  wav.samples.reserve(samples.size());
  for (float v : samples) wav.samples.push_back(audio::float_to_pcm16(v));
  return wav;
}

}  // namespace tavrin::synth
