#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

constexpr int FRAMES = 44100 * 2;

int ms_to_frames(double ms) {
  return static_cast<int>(std::lround(ms * 44.1));
}

// The echo's amplitude and pan angle, from both channels around one frame (a delay between two
// frames shares the echo between them).
struct Echo {
  double level_db;
  double pan;  // -1 .. 1 from the constant-power angle
};
Echo echo_at(const Stereo& out, int frame) {
  double l = 0.0, r = 0.0;
  for (int i = frame - 2; i <= frame + 2; ++i) {
    l += out.left[static_cast<size_t>(i)];
    r += out.right[static_cast<size_t>(i)];
  }
  const double theta = std::atan2(r, l);
  return {to_db(std::hypot(l, r)), theta * 4.0 / std::numbers::pi - 1.0};
}

struct TapCase {
  float tap1_ms, tap1_db, tap1_pan;
  float tap2_ms, tap2_db, tap2_pan;
};

TEST(Delay, TapsSoundAtTheirTimesLevelsAndPans) {
  const TapCase cases[] = {
      {250, -6, 0.2f, 500, -12, -0.4f},           // the reset values
      {750, -11.42f, 0.2f, 955, -16.94f, -0.4f},  // "Metal"
      {10, 0, -1.0f, 1500, -40, 1.0f},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE("taps at " + std::to_string(c.tap1_ms) + " and " + std::to_string(c.tap2_ms) +
                 " ms");
    auto delay = make_prepared("Delay", {{"tap1_delay_ms", c.tap1_ms},
                                         {"tap1_level_db", c.tap1_db},
                                         {"tap1_pan", c.tap1_pan},
                                         {"tap2_delay_ms", c.tap2_ms},
                                         {"tap2_level_db", c.tap2_db},
                                         {"tap2_pan", c.tap2_pan}});
    const Stereo out = render(*delay, mono(impulse(FRAMES)));
    EXPECT_FLOAT_EQ(out.left[0], 1.0f);  // dry 1
    const int t1 = ms_to_frames(c.tap1_ms), t2 = ms_to_frames(c.tap2_ms);
    EXPECT_EQ(peak_index(std::span(out.left).subspan(1, static_cast<size_t>(t1 + 5))) + 1, t1);
    const Echo e1 = echo_at(out, t1), e2 = echo_at(out, t2);
    EXPECT_NEAR(e1.level_db, c.tap1_db, 0.05);
    EXPECT_NEAR(e1.pan, c.tap1_pan, 0.01);
    EXPECT_NEAR(e2.level_db, c.tap2_db, 0.05);
    EXPECT_NEAR(e2.pan, c.tap2_pan, 0.01);
    // Nothing recirculates: the taps are heard once.
    std::vector<float> rest(out.left.begin() + t2 + 2, out.left.end());
    EXPECT_LT(peak(rest), 1e-6);
  }
}

TEST(Delay, TapsSwitchOnOnlyWhenActive) {
  for (const float active : {0.0f, 1.0f}) {
    auto delay = make_prepared("Delay", {{"tap1_active", active}, {"tap2_active", 0.0f}});
    const Stereo out = render(*delay, mono(impulse(FRAMES)));
    const double heard = peak(std::span(out.left).subspan(1));
    if (active == 1.0f) {
      EXPECT_GT(heard, 0.1);
    } else {
      EXPECT_EQ(heard, 0.0);
    }
  }
}

TEST(Delay, FeedbackEchoesRepeatAndDecayByTheirLevel) {
  struct Case {
    float ms, level_db, lowpass_hz;
  };
  // 2 ms is shorter than a block: each echo comes round within the block that made it; 0.5 ms
  // is a loop of a few frames.
  for (const Case c : {Case{300, -6, 16000}, Case{120, -3, 2000}, Case{716, -12, 16000},
                       Case{2, -6, 16000}, Case{0.5f, -6, 16000}}) {
    SCOPED_TRACE("feedback " + std::to_string(c.ms) + " ms at " + std::to_string(c.level_db) +
                 " dB");
    auto delay = make_prepared("Delay", {{"tap1_active", 0.0f},
                                         {"tap2_active", 0.0f},
                                         {"dry", 0.0f},
                                         {"feedback_active", 1.0f},
                                         {"feedback_delay_ms", c.ms},
                                         {"feedback_level_db", c.level_db},
                                         {"feedback_lowpass_hz", c.lowpass_hz}});
    const Stereo out = render(*delay, mono(impulse(44100 * 4)));
    const int period = ms_to_frames(c.ms);
    // The low-pass smears each echo but keeps its area (unity gain at DC).
    auto echo_area = [&](int k) {
      const auto start = out.left.begin() + k * period - std::min(50, period / 4);
      return std::accumulate(start, start + std::min(period, 2000), 0.0);
    };
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(to_db(echo_area(k)), c.level_db * k, 0.1) << "echo " << k;
    }
    // And the echoes are low-passed: the first one is darker than an impulse.
    if (c.lowpass_hz < 5000) {
      const auto first = std::span(out.left).subspan(static_cast<size_t>(period - 2), 2000);
      EXPECT_LT(response_db(first, 8000.0), c.level_db - 6.0);
    }
  }
}

}  // namespace
}  // namespace tavrin::test
