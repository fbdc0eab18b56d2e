// The loop's layers as files: takes kept as whole cycles, the mix every layer repeats into, the
// undo that gives back the mix as it was, and a run killed between a layer and its mix.

#include "scenes/recorder/loop_layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/format/wav.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

using app::LoopCycle;
using app::LoopLayers;

constexpr double START = 0.06, TRANSITION = 0.2;
constexpr int64_t HEAD = 2646, TAIL = 8820, CYCLE = 22050;

// Stereo frames, silent but for a mark of `level` on the left at each of `marks`.
audio::WavData marked(int64_t frames, const std::vector<int64_t>& marks, int16_t level) {
  audio::WavData w;
  w.samples.assign(size_t(2 * frames), 0);
  for (int64_t m : marks) w.samples[size_t(2 * m)] = level;
  return w;
}

std::vector<int64_t> marks_in(const audio::WavData& w) {
  std::vector<int64_t> at;
  for (size_t f = 0; f < w.frames(); ++f)
    if (w.samples[2 * f] != 0) at.push_back(int64_t(f));
  return at;
}

std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Files compared whole, reported by their sizes.
#define EXPECT_SAME_BYTES(a, b) \
  EXPECT_TRUE((a) == (b)) << (a).size() << " bytes against " << (b).size()

class LoopLayersTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path loop = dir.path() / "recorded_loop_sound.wav";
  std::filesystem::path take = dir.path() / "take.wav";
  LoopLayers layers{loop, START};
  audio::StreamPtr playing;

  // A first loop of one cycle with its mark 1000 frames in, as the looper holds it.
  void SetUp() override {
    const audio::WavData first = marked(HEAD + CYCLE + TAIL, {HEAD + 1000}, 1000);
    std::string error;
    ASSERT_TRUE(audio::write_wav(loop, first, &error)) << error;
    playing = std::make_shared<const audio::Stream>(first.samples, 2);
  }
  void add_take(int64_t frames, std::vector<int64_t> marks, int16_t level) {
    std::string error;
    ASSERT_TRUE(audio::write_wav(take, marked(frames, marks, level), &error)) << error;
    ASSERT_TRUE(layers.add(*playing, take, TRANSITION, &error)) << error;
  }
  audio::WavData mix() {
    std::string error;
    auto w = audio::read_wav(loop, &error);
    EXPECT_TRUE(w) << error;
    return w ? *w : audio::WavData{};
  }
};

TEST(LoopCycle, TheCycleIsWhatTheLooperPlaysAndATakeKeepsWholeCycles) {
  const LoopCycle c = app::loop_cycle(HEAD + CYCLE + TAIL, START, TRANSITION);
  EXPECT_EQ(c.head, HEAD);
  EXPECT_EQ(c.cycle, CYCLE);
  EXPECT_EQ(c.tail, TAIL);
  // A loop shorter than its transition plays whole.
  EXPECT_EQ(app::loop_cycle(6000, START, TRANSITION).cycle, 6000 - HEAD);

  struct Case {
    double cycles;  // the take's length
    int64_t kept;
  };
  for (const Case& k : {Case{0.1, 1}, Case{1.0, 1}, Case{1.2, 1}, Case{1.3, 2}, Case{1.9, 2},
                        Case{2.0, 2}, Case{2.24, 2}, Case{2.26, 3}})
    EXPECT_EQ(app::layer_cycles(int64_t(k.cycles * CYCLE), CYCLE), k.kept) << k.cycles;
}

TEST_F(LoopLayersTest, EachLayerRepeatsIntoTheMixAtItsPlaceInTheCycle) {
  // A take of 1.1 cycles is cut to one; its mark past the cycle goes with the cut.
  add_take(CYCLE + CYCLE / 10, {500, CYCLE + 100}, 2000);
  EXPECT_EQ(layers.count(), 1);
  audio::WavData w = mix();
  EXPECT_EQ(int64_t(w.frames()), HEAD + CYCLE + TAIL);
  EXPECT_EQ(marks_in(w), (std::vector<int64_t>{HEAD + 500, HEAD + 1000, HEAD + CYCLE + 500}));
  EXPECT_EQ(w.samples[size_t(2 * (HEAD + 500))], 2000);
  EXPECT_EQ(w.samples[size_t(2 * (HEAD + 1000))], 1000);

  // Two cycles over it: the mix is two cycles long, the first loop and the first layer twice.
  add_take(CYCLE + CYCLE / 2, {CYCLE + 3000}, 3000);
  w = mix();
  EXPECT_EQ(int64_t(w.frames()), HEAD + 2 * CYCLE + TAIL);
  EXPECT_EQ(marks_in(w),
            (std::vector<int64_t>{HEAD + 500, HEAD + 1000, HEAD + CYCLE + 500, HEAD + CYCLE + 1000,
                                  HEAD + CYCLE + 3000, HEAD + 2 * CYCLE + 500}));
  // Three cycles with two: all end together after six.
  add_take(3 * CYCLE, {10}, 100);
  EXPECT_EQ(int64_t(mix().frames()), HEAD + 6 * CYCLE + TAIL);

  // Marks that meet add up, and the sum saturates instead of wrapping.
  add_take(CYCLE, {1000}, 32000);
  w = mix();
  EXPECT_EQ(w.samples[size_t(2 * (HEAD + 1000))], 32767);
}

TEST_F(LoopLayersTest, UndoGivesBackTheMixAsItWasAndClearLeavesNoLayer) {
  const std::string alone = bytes_of(loop);
  add_take(CYCLE, {700}, 1500);
  const std::string one = bytes_of(loop);
  add_take(2 * CYCLE, {900}, 1500);
  std::string error;
  ASSERT_TRUE(layers.undo(TRANSITION, &error)) << error;
  EXPECT_SAME_BYTES(bytes_of(loop), one);
  ASSERT_TRUE(layers.undo(TRANSITION, &error)) << error;
  EXPECT_SAME_BYTES(bytes_of(loop), alone);
  EXPECT_EQ(layers.count(), 0);
  EXPECT_FALSE(layers.undo(TRANSITION, &error));

  add_take(CYCLE, {700}, 1500);
  layers.clear();
  EXPECT_EQ(layers.count(), 0);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().extension(), ".wav") << e.path();
}

TEST_F(LoopLayersTest, AMixLeftBehindByAKillIsWrittenAgainFromItsLayers) {
  add_take(CYCLE, {700}, 1500);
  const std::string one = bytes_of(loop);
  add_take(CYCLE, {900}, 1500);
  const std::string two = bytes_of(loop);
  std::string error;

  // Killed after the layer was written, before the mix: the mix is one layer behind.
  std::ofstream(loop, std::ios::binary) << one;
  std::filesystem::last_write_time(
      loop, std::filesystem::last_write_time(layers.layer_path(3)) - std::chrono::seconds(5));
  ASSERT_TRUE(layers.mend(TRANSITION, &error)) << error;
  EXPECT_SAME_BYTES(bytes_of(loop), two);

  // Killed in an undo, the layer set aside and the mix not yet written: the undo is finished.
  std::filesystem::rename(layers.layer_path(3), layers.layer_path(3).string() + ".undone");
  ASSERT_TRUE(layers.mend(TRANSITION, &error)) << error;
  EXPECT_SAME_BYTES(bytes_of(loop), one);
  EXPECT_EQ(layers.count(), 1);
  // A mix that is up to date is left alone.
  const auto written = std::filesystem::last_write_time(loop);
  ASSERT_TRUE(layers.mend(TRANSITION, &error)) << error;
  EXPECT_EQ(std::filesystem::last_write_time(loop), written);
}

}  // namespace
}  // namespace tavrin::test
