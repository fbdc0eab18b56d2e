// The tone colour's filter chain: each section as the cookbook designs it, sections adding up in
// series, and the bus effect that runs one chain per channel, rests in silence and starts afresh
// after a reset.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/dsp/filter_chain.h"
#include "platform/audio/effects/filter_chain_effect.h"
#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

using audio::FilterChainDesign;
using audio::FilterShape;

constexpr int IR_FRAMES = 1 << 15;

std::vector<float> response_of(const FilterChainDesign& design) {
  audio::FilterChain chain;
  chain.set(design, 44100.0);
  std::vector<float> x = impulse(IR_FRAMES);
  chain.process(x.data(), int(x.size()));
  return x;
}

TEST(FilterChain, EachSectionShapesAsTheCookbookSaysAndSectionsAddUpInSeries) {
  const struct {
    const char* what;
    audio::FilterSection section;
    double hz, db;  // the response at hz, within 0.3 dB
  } cases[] = {
      {"high-pass at its corner", {FilterShape::HIGH_PASS, 1000.0, 0.7071}, 1000.0, -3.01},
      {"high-pass two octaves under", {FilterShape::HIGH_PASS, 1000.0, 0.7071}, 250.0, -24.1},
      {"high-pass far above", {FilterShape::HIGH_PASS, 1000.0, 0.7071}, 12000.0, 0.0},
      {"low-pass at its corner", {FilterShape::LOW_PASS, 1000.0, 0.7071}, 1000.0, -3.01},
      {"low-pass far under", {FilterShape::LOW_PASS, 1000.0, 0.7071}, 40.0, 0.0},
      {"resonant low-pass at its corner", {FilterShape::LOW_PASS, 1000.0, 2.0}, 1000.0, 6.02},
      {"peak at its centre", {FilterShape::PEAK, 1000.0, 1.0, 6.0}, 1000.0, 6.0},
      {"cut at its centre", {FilterShape::PEAK, 300.0, 3.0, -9.0}, 300.0, -9.0},
      {"peak far away", {FilterShape::PEAK, 1000.0, 1.0, 6.0}, 20.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(response_db(response_of({1, {{c.section}}}), c.hz), c.db, 0.3);
  }
  // In series the responses add in dB, at every frequency.
  const audio::FilterSection a{FilterShape::HIGH_PASS, 100.0, 0.9};
  const audio::FilterSection b{FilterShape::PEAK, 2500.0, 0.8, 4.0};
  const audio::FilterSection c{FilterShape::LOW_PASS, 6000.0, 0.7};
  const auto both = response_of({3, {{a, b, c}}});
  for (double hz : {60.0, 100.0, 400.0, 2500.0, 7000.0, 12000.0}) {
    SCOPED_TRACE(hz);
    const double sum = response_db(response_of({1, {{a}}}), hz) +
                       response_db(response_of({1, {{b}}}), hz) +
                       response_db(response_of({1, {{c}}}), hz);
    EXPECT_NEAR(response_db(both, hz), sum, 0.05);
  }
}

TEST(FilterChainEffect, BothChannelsAlikeSilenceStaysExactAndAResetStartsAfresh) {
  const FilterChainDesign design = {3,
                                    {{{FilterShape::HIGH_PASS, 100.0, 0.541},
                                      {FilterShape::PEAK, 98.0, 6.0, 7.0},
                                      {FilterShape::LOW_PASS, 4500.0, 1.2}}}};
  audio::FilterChainEffect effect(design);
  effect.prepare(44100.0f, BLOCK);
  EXPECT_EQ(effect.kind(), "FilterChain");
  EXPECT_TRUE(effect.params().empty());

  // A burst, then four seconds of nothing.
  std::vector<float> x = white_noise(4410, 0.5f, 3);
  x.resize(44100 * 4, 0.0f);
  const Stereo out = render(effect, mono(x));
  EXPECT_EQ(out.left, out.right);
  // The same as one channel's chain run on its own.
  audio::FilterChain alone;
  alone.set(design, 44100.0);
  std::vector<float> expected = x;
  alone.process(expected.data(), 44100);
  for (size_t i = 0; i < 44100; ++i) ASSERT_NEAR(out.left[i], expected[i], 1e-6f) << i;
  // The tail dies away into exact silence and stays there.
  for (size_t i = 44100 * 3; i < out.left.size(); ++i) ASSERT_EQ(out.left[i], 0.0f) << i;

  // Reset in the middle of a sound: the next run is the first one again.
  Stereo again = mono(x);
  effect.process(again.left.data(), again.right.data(), 1000);
  effect.reset();
  EXPECT_EQ(render(effect, mono(x)).left, out.left);

  // A chain of no sections leaves the sound as it is.
  audio::FilterChainEffect none({});
  none.prepare(44100.0f, BLOCK);
  const std::vector<float> noise = white_noise(2048, 0.5f, 4);
  EXPECT_EQ(render(none, mono(noise)).left, noise);
}

}  // namespace
}  // namespace tavrin::test
