/*
 * Passes test signals through the Panner and StereoEnhance effects and measures what comes out:
 * loudness per side, the ratio of side to mid, or where an impulse lands. make_prepared builds an
 * effect by its name with some parameters overridden, and render returns the processed stereo
 * sound. Each pan or pull-out value gets a new effect, so no state carries over from one value to
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

TEST(Panner, PowerStaysConstantAcrossThePan) {
  const auto tone = sine(440, 0.5f, 44100 / 2);
  // Mean square of both input sides added up: a sine of amplitude 0.5 has 0.125 per side, so 0.25
  // here.
  const double in_power = 2.0 * rms(tone) * rms(tone);
  // Larger than any level here, so the first pan passes the falling check.
  double previous_left = 1e9;
  for (const float pan : {-1.0f, -0.6f, -0.2f, 0.0f, 0.3f, 0.7f, 1.0f}) {
    SCOPED_TRACE("pan " + std::to_string(pan));
    auto panner = make_prepared("Panner", {{"pan", pan}});
    const Stereo out = render(*panner, mono(tone));
    const double l = rms(out.left), r = rms(out.right);
    EXPECT_NEAR(l * l + r * r, in_power, in_power * 1e-4);
    EXPECT_LT(l, previous_left);  // moving right takes sound from the left
    previous_left = l;
    if (pan == -1.0f) {
      EXPECT_LT(r, 1e-6);
    }
    if (pan == 1.0f) {
      EXPECT_LT(l, 1e-6);
    }
  }
}

TEST(Panner, CentreLeavesTheSoundUnchanged) {
  auto panner = make_prepared("Panner");
  const Stereo in{white_noise(4096, 1.0f, 1), white_noise(4096, 1.0f, 2)};
  const Stereo out = render(*panner, in);
  // Exact equality needs a centre gain of exactly one; the two noises differ, so swapped or
  // blended sides would show as well.
  EXPECT_EQ(out.left, in.left);
  EXPECT_EQ(out.right, in.right);
}

// Side over mid, as an amplitude ratio.
double width(const Stereo& s) {
  // For left a + b and right a - b the mid is a and the side is b. The mid must not be silent, as
  // it is the divisor.
  std::vector<float> mid(s.left.size()), side(s.left.size());
  for (size_t i = 0; i < mid.size(); ++i) {
    mid[i] = 0.5f * (s.left[i] + s.right[i]);
    side[i] = 0.5f * (s.left[i] - s.right[i]);
  }
  return rms(side) / rms(mid);
}

TEST(StereoEnhance, SideOverMidScalesWithThePanPullOut) {
  // A stereo source: the same tone with a quieter counter-phase part.
  const auto a = white_noise(44100, 0.5f, 4), b = white_noise(44100, 0.2f, 5);
  Stereo in{a, a};
  for (size_t i = 0; i < a.size(); ++i) {
    in.left[i] += b[i];
    in.right[i] -= b[i];
  }
  const double source = width(in);
  for (const float pull : {0.0f, 0.5f, 1.0f, 2.0f, 4.0f}) {
    SCOPED_TRACE("pan pull-out " + std::to_string(pull));
    auto enhancer = make_prepared("StereoEnhance", {{"pan_pull_out", pull}});
    const Stereo out = render(*enhancer, in);
    // The slack is 1% of the source's width, not of the result, so at pull-out 4 it is only 0.25%
    // of the expected value.
    EXPECT_NEAR(width(out), source * pull, source * 0.01 + 1e-6);
    if (pull == 0.0f) {
      EXPECT_EQ(out.left, out.right);
    }
  }
}

TEST(StereoEnhance, TimePullOutDelaysTheRightSide) {
  auto enhancer = make_prepared("StereoEnhance", {{"time_pull_out_ms", 20.0f}});
  const Stereo out = render(*enhancer, mono(impulse(8192, 10)));
  EXPECT_EQ(peak_index(out.left), 10);
  // 20 ms at 44100 Hz is 882 frames.
  EXPECT_EQ(peak_index(out.right), 10 + 882);
}

}  // namespace
}  // namespace tavrin::test
