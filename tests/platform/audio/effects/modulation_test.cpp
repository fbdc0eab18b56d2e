#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

constexpr int SNIPPET = 4096;

// Impulses at the given moments; the response to each is cut out as its own snippet, so a
// time-varying effect shows the filter it was at that moment.
std::vector<std::vector<float>> responses_at(audio::Effect& effect, const std::vector<int>& moments,
                                             int frames) {
  std::vector<float> x(static_cast<size_t>(frames), 0.0f);
  for (int m : moments) x[static_cast<size_t>(m)] = 1.0f;
  const Stereo out = render(effect, mono(x));
  std::vector<std::vector<float>> snippets;
  for (int m : moments) snippets.emplace_back(out.left.begin() + m, out.left.begin() + m + SNIPPET);
  return snippets;
}

TEST(Chorus, VoiceDelaySweepsSoItsCombNotchesMove) {
  // One voice: 15 ms +- 2 ms at 0.8 Hz, longest at 0.3125 s and shortest at 0.9375 s.
  auto chorus = make_prepared("Chorus", {{"voice_count", 1.0f}, {"dry", 1.0f}, {"wet", 1.0f}});
  const auto snippets = responses_at(*chorus, {13781, 41344}, 44100 * 2);
  const int longest = peak_index(std::span(snippets[0]).subspan(100)) + 100;
  const int shortest = peak_index(std::span(snippets[1]).subspan(100)) + 100;
  EXPECT_NEAR(longest / 44.1, 17.0, 0.2);
  EXPECT_NEAR(shortest / 44.1, 13.0, 0.2);
  // The comb notch of the long delay near 147 Hz is a peak of the short one.
  const double notch_hz = 2.5 / (longest / 44100.0);
  EXPECT_LT(response_db(snippets[0], notch_hz), -15.0);
  EXPECT_GT(response_db(snippets[1], notch_hz), 0.0);
}

TEST(Chorus, EveryVoiceSoundsAtItsDelayAndPan) {
  // Voice 2 (20 ms +- 3 ms, pan +0.5) starts at the longest point of its sweep, 23 ms.
  auto chorus = make_prepared("Chorus", {{"voice_count", 2.0f}, {"dry", 0.0f}, {"wet", 1.0f}});
  const Stereo out = render(*chorus, mono(impulse(4096)));
  const int voice2 = peak_index(std::span(out.right).subspan(900, 300)) + 900;
  EXPECT_NEAR(voice2 / 44.1, 23.0, 0.2);
  // Its impulse is spread by the voice low-pass but keeps its area: the pan gain of +0.5.
  double area = 0.0;
  for (int i = voice2 - 10; i < voice2 + 40; ++i) area += out.right[static_cast<size_t>(i)];
  EXPECT_NEAR(area, std::sin(3.0 * std::numbers::pi / 8.0), 0.02);
}

TEST(Chorus, VoiceCountAndWetLevelShapeTheWetSound) {
  auto silent = make_prepared("Chorus", {{"wet", 0.0f}});
  const Stereo in = mono(white_noise(8192));
  EXPECT_EQ(render(*silent, in).left, in.left);
  // More voices, more wet energy (dry off).
  double previous = 0.0;
  for (const float voices : {1.0f, 2.0f, 4.0f}) {
    auto chorus = make_prepared("Chorus", {{"voice_count", voices}, {"dry", 0.0f}, {"wet", 1.0f}});
    const Stereo out = render(*chorus, mono(white_noise(44100)));
    const double e = energy(out.left) + energy(out.right);
    EXPECT_GT(e, previous * 1.2) << voices << " voices";
    previous = e;
  }
}

TEST(Phaser, NotchesFollowTheSweepBetweenItsLimits) {
  // The sweep starts at its lower end and reaches the upper one after half a cycle (1 s).
  auto phaser = make_prepared("Phaser", {{"range_min_hz", 300.0f},
                                         {"range_max_hz", 3000.0f},
                                         {"rate_hz", 0.5f},
                                         {"feedback", 0.1f},
                                         {"depth", 1.0f}});
  const auto snippets = responses_at(*phaser, {0, 44100 - SNIPPET / 2}, 44100 + SNIPPET);
  // Six stages put a notch at the all-pass break frequency itself.
  EXPECT_LT(response_db(snippets[0], 300.0), -15.0);
  EXPECT_GT(response_db(snippets[1], 300.0), -6.0);
  EXPECT_LT(response_db(snippets[1], 3000.0), -15.0);
  EXPECT_GT(response_db(snippets[0], 3000.0), -6.0);
}

TEST(Phaser, WhiteNoiseSpectrumDiffersBetweenTwoMomentsOfTheSweep) {
  auto phaser = make_prepared("Phaser");
  const Stereo out = render(*phaser, mono(white_noise(44100 * 2, 0.5f)));
  const auto early = averaged_spectrum(std::span(out.left).subspan(0, 8192), 2048);
  const auto late = averaged_spectrum(std::span(out.left).subspan(44100 - 4096, 8192), 2048);
  double largest = 0.0;
  for (int k = frequency_bin(200, 2048); k < frequency_bin(4000, 2048); ++k) {
    largest = std::max(largest, std::abs(to_db(early[static_cast<size_t>(k)]) -
                                         to_db(late[static_cast<size_t>(k)])));
  }
  EXPECT_GT(largest, 10.0);
}

TEST(Reverb, TailGrowsWithRoomSize) {
  double previous = 0.0;
  for (const float room : {0.0f, 0.3f, 0.6f, 0.9f}) {
    SCOPED_TRACE("room " + std::to_string(room));
    auto reverb = make_prepared("Reverb", {{"room_size", room}, {"dry", 0.0f}, {"wet", 1.0f}});
    const Stereo out = render(*reverb, mono(impulse(44100 * 3)));
    const double tail =
        energy(std::span(out.left).subspan(22050)) + energy(std::span(out.right).subspan(22050));
    EXPECT_GT(tail, previous * 2.0);
    previous = tail;
  }
}

TEST(Reverb, DryAndWetMixAndTheHighPassThinsTheTail) {
  auto dry_only = make_prepared("Reverb", {{"wet", 0.0f}});
  const Stereo in{white_noise(8192, 1.0f, 3), white_noise(8192, 1.0f, 4)};
  EXPECT_EQ(render(*dry_only, in).left, in.left);

  auto full = make_prepared("Reverb", {{"dry", 0.0f}, {"wet", 1.0f}});
  auto thin = make_prepared("Reverb", {{"dry", 0.0f}, {"wet", 1.0f}, {"hi_pass", 1.0f}});
  const auto tone = mono(sine(100, 0.5f, 44100));
  const double full_low = goertzel_db(render(*full, tone).left, 100.0);
  const double thin_low = goertzel_db(render(*thin, tone).left, 100.0);
  EXPECT_LT(thin_low, full_low - 12.0);
}

}  // namespace
}  // namespace tavrin::test
