#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

// The mixer hands an effect blocks of any length up to the one it was prepared for (a device
// may ask for 1000 frames, an offline render for a few); the sound must not depend on how the
// stream is cut. Effects work in chunks of eight frames and more, so odd lengths and lengths
// above the chunk are where a frame could be lost, repeated or read from the wrong place.
constexpr int PREPARED_BLOCK = 1024;

Stereo render_in_pieces(audio::Effect& effect, Stereo in, const std::vector<int>& lengths) {
  const int frames = static_cast<int>(in.left.size());
  size_t next = 0;
  for (int start = 0; start < frames;) {
    const int n = std::min(lengths[next++ % lengths.size()], frames - start);
    effect.process(in.left.data() + start, in.right.data() + start, n);
    start += n;
  }
  return in;
}

double difference_db(const Stereo& a, const Stereo& b) {
  std::vector<float> d(a.left.size() * 2);
  std::vector<float> both(d.size());
  for (size_t i = 0; i < a.left.size(); ++i) {
    d[2 * i] = a.left[i] - b.left[i];
    d[2 * i + 1] = a.right[i] - b.right[i];
    both[2 * i] = a.left[i];
    both[2 * i + 1] = a.right[i];
  }
  return to_db(rms(d) / rms(both));
}

TEST(EveryEffect, SoundsTheSameHoweverTheStreamIsCutIntoBlocks) {
  // Each kind at its reset values and at settings that take every path: all stages, feedback
  // shorter than a block, delayed and surround sides, the input high-pass.
  const std::vector<std::pair<std::string_view, Settings>> cases = {
      {"Amplify", {{"volume_db", 3}}},
      {"Chorus", {}},
      {"Chorus", {{"voice_count", 4}}},
      {"Compressor", {{"threshold_db", -30}, {"attack_us", 500}}},
      {"Delay", {}},
      {"Delay", {{"feedback_delay_ms", 0.3f}}},
      {"Delay", {{"feedback_active", 1}, {"feedback_delay_ms", 0.3f}}},
      {"Delay",
       {{"feedback_active", 1},
        {"feedback_delay_ms", 3},
        {"tap1_delay_ms", 0},
        {"tap2_delay_ms", 7}}},
      {"EQ",
       {{"band_32hz_db", 3},
        {"band_100hz_db", -3},
        {"band_320hz_db", 3},
        {"band_1000hz_db", -3},
        {"band_3200hz_db", 3},
        {"band_10000hz_db", -3}}},
      {"Filter", {}},
      {"Filter", {{"slope", 3}, {"resonance", 0.5f}}},
      {"Filter", {{"slope", 2}, {"cutoff_hz", 300}}},
      {"Limiter", {{"threshold_db", -12}}},
      {"Panner", {{"pan", 0.3f}}},
      {"Phaser", {{"rate_hz", 3}}},
      {"Reverb", {}},
      {"Reverb", {{"hi_pass", 0.5f}, {"spread", 0.3f}, {"damping", 0.0f}}},
      {"StereoEnhance", {}},
      {"StereoEnhance", {{"pan_pull_out", 2}, {"time_pull_out_ms", 10.3f}, {"surround", 0.5f}}},
  };
  const Stereo in{white_noise(44100, 0.5f, 21), white_noise(44100, 0.5f, 22)};
  const std::vector<std::vector<int>> cuts = {
      {1, 7, 8, 9, 13}, {100, 333, 31}, {PREPARED_BLOCK}, {255, 257, 1000}};
  for (const auto& [kind, settings] : cases) {
    SCOPED_TRACE(std::string(kind) + (settings.empty() ? " at its reset values" : " busy"));
    auto make = [&] {
      auto effect = audio::make_effect(kind);
      effect->prepare(44100.0f, PREPARED_BLOCK);
      for (const auto& [name, value] : settings) set(*effect, name, value);
      return effect;
    };
    auto reference = make();
    const Stereo expected = render(*reference, in, BLOCK);
    for (const auto& lengths : cuts) {
      SCOPED_TRACE("first block " + std::to_string(lengths[0]) + " frames");
      auto effect = make();
      const Stereo out = render_in_pieces(*effect, in, lengths);
      // Rounding may differ (a recursion worked in eights or frame by frame); a lost or
      // misplaced frame would not hide 80 dB down.
      EXPECT_LT(difference_db(out, expected), -80.0);
    }
  }
}

}  // namespace
}  // namespace tavrin::test
