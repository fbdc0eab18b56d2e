/*
 * Measures the equalizer from outside. An impulse response read at single frequencies gives the
 * gain of a band, while flat bands are held to exact sample equality, both from the start and
 * after a band has been in use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

// About 1.5 s at 44.1 kHz, which leaves room for the slow ringing of the 32 Hz band.
constexpr int IR_FRAMES = 1 << 16;

struct BandCase {
  std::string_view param;
  double centre_hz;
  float gain_db;
};

TEST(Equalizer, EachBandReachesItsGainAtItsCentre) {
  const BandCase cases[] = {
      {"band_32hz_db", 32, 6.1f},       {"band_100hz_db", 100, 6.0f},
      {"band_320hz_db", 320, -12.0f},   {"band_1000hz_db", 1000, 9.0f},
      {"band_3200hz_db", 3200, -6.0f},  {"band_10000hz_db", 10000, 24.0f},
      {"band_1000hz_db", 1000, -60.0f},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(std::string(c.param) + " at " + std::to_string(c.gain_db) + " dB");
    auto eq = make_prepared("EQ", {{c.param, c.gain_db}});
    const Stereo out = render(*eq, mono(impulse(IR_FRAMES)));
    EXPECT_NEAR(response_db(out.left, c.centre_hz), c.gain_db, 0.5);
    EXPECT_NEAR(response_db(out.right, c.centre_hz), c.gain_db, 0.5);
    // Far away from a band of ordinary gain the sound is left alone.
    if (std::abs(c.gain_db) <= 12.0f) {
      // Low bands are probed above and high ones below, which stays under Nyquist: 320 Hz is
      // checked at 9600 Hz, 3200 Hz at about 107 Hz.
      const double far_hz = c.centre_hz < 1000 ? c.centre_hz * 30 : c.centre_hz / 30;
      EXPECT_NEAR(response_db(out.left, far_hz), 0.0, 0.5);
    }
  }
}

TEST(Equalizer, FlatBandsLeaveTheSoundBitForBitUnchanged) {
  auto eq = make_prepared("EQ");
  const Stereo in{white_noise(44100, 0.9f, 3), sine(440, 0.5f, 44100)};
  const Stereo out = render(*eq, in);
  EXPECT_EQ(out.left, in.left);
  EXPECT_EQ(out.right, in.right);
}

TEST(Equalizer, SettingABandBackToZeroReturnsToIdentity) {
  auto eq = make_prepared("EQ", {{"band_100hz_db", 12.0f}});
  render(*eq, mono(white_noise(44100)));
  set(*eq, "band_100hz_db", 0.0f);
  // Without this stretch, leftovers of the 12 dB setting would break the exact comparison below.
  render(*eq, mono(white_noise(44100 * 3, 1.0f, 7)));  // the band's state dies away
  const Stereo in = mono(white_noise(8192, 1.0f, 9));
  const Stereo out = render(*eq, in);
  EXPECT_EQ(out.left, in.left);
}

}  // namespace
}  // namespace tavrin::test
