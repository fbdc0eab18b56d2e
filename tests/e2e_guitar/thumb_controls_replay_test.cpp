// The volume control and the effect pedal of the guitar screen in the built app: heard, and the
// volume again after a restart.

#include <string>

#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

constexpr const char* GUI = "/root/guitar/neck_setup/buttons/gui/";
// Where the volume control sits on the compact bar in the left-hand layout; each test checks it.
constexpr double VOLUME_X = 62, VOLUME_Y = 1111;

void expect_volume_at_its_place(const std::map<std::string, TreeRow>& tree) {
  const TreeRow& b = tree.at(std::string(GUI) + "btn_volume");
  EXPECT_NEAR(b.x + b.w / 2, VOLUME_X, 0.5);
  EXPECT_NEAR(b.y + b.h / 2, VOLUME_Y, 0.5);
}

// Holds the volume control and drags it `units` down (negative: up), in three moves.
std::string drag_volume(double at, double units) {
  auto line = [](double t, const std::string& what) {
    return std::to_string(t) + " " + what + "\n";
  };
  const std::string x = std::to_string(VOLUME_X) + " ";
  return line(at, "down 4 " + x + std::to_string(VOLUME_Y)) +
         line(at + 0.1, "move 4 " + x + std::to_string(VOLUME_Y + units / 2)) +
         line(at + 0.2, "move 4 " + x + std::to_string(VOLUME_Y + units)) +
         line(at + 0.25, "tree held.tsv") + line(at + 0.3, "up 4");
}

TEST(ThumbControlsReplay, DraggingTheVolumeDownToMinusSixHalvesTheGuitarAndARestartKeepsIt) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  const char* note = "press 0 neck/1/4/TouchButton\n";
  Played r = play_replay(dir, "0.3 tree start.tsv\n0.5 " + std::string(note) + "1.1 release 0\n" +
                                  drag_volume(1.5, 60) + "2.5 " + note + "3.1 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  expect_volume_at_its_place(read_tree(dir.path() / "start.tsv"));
  const auto held = read_tree(dir.path() / "held.tsv");
  EXPECT_TRUE(held.at(std::string(GUI) + "btn_volume/level").visible);
  EXPECT_EQ(held.at(std::string(GUI) + "btn_volume/level").text, "\u22126 dB");
  const double before = level_between(r, 0.6, 1.0);
  const double after = level_between(r, 2.6, 3.0);
  EXPECT_GT(before, -40.0);
  EXPECT_NEAR(after - before, -6.0, 0.3);

  // Stored when let go of, and the gain of the next start.
  Played again =
      play_replay(dir, "0.3 tree start.tsv\n0.5 " + std::string(note) + "1.1 release 0\n");
  ASSERT_EQ(again.ran.status, 0) << again.ran.err;
  EXPECT_FALSE(
      read_tree(dir.path() / "start.tsv").at(std::string(GUI) + "btn_volume/level").visible);
  EXPECT_NEAR(level_between(again, 0.6, 1.0) - before, -6.0, 0.3);
}

TEST(ThumbControlsReplay, WhileTheLooperPlaysTheVolumeDragSetsTheLoopAndLeavesTheGuitar) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  // A take saved as the loop: a held note, recorded.
  Played take = play_replay(dir,
                            "0.3 tap btn_record\n"
                            "2.0 press 0 neck/2/4/TouchButton\n"
                            "4.0 release 0\n"
                            "4.5 tap btn_neck_setup\n"
                            "5.0 tap rec_save_loop\n");
  ASSERT_EQ(take.ran.status, 0) << take.ran.err;
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "data/recorded_loop_sound.wav")) << take.ran.out;
  Played r = play_replay(dir, "0.3 tap looper\n" + drag_volume(0.6, 100) + "1.5 tap looper\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto held = read_tree(dir.path() / "held.tsv");
  EXPECT_EQ(held.at(std::string(GUI) + "btn_volume/level").text, "\u221210 dB");
  app::Global& g = app::create_global(app::GlobalOptions{dir.path() / "data", ""});
  EXPECT_EQ(g.appdata["settings"]["volume"]["looper"].as_number(), -10.0);
  EXPECT_EQ(g.appdata["settings"]["volume"]["guitar"].as_number(), 0.0);
  app::destroy_global();
}

TEST(ThumbControlsReplay, ThePedalOffLeavesTheDryGuitarAndOnBringsMetalsEchoBack) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir,
                         "0.5 tap switch_presset\n"  // Metal: distortion and a two-tap echo
                         "1.0 press 0 neck/1/4/TouchButton\n"
                         "1.2 release 0\n"
                         "2.5 tap btn_current_preset\n"
                         "2.7 tree off.tsv\n"
                         "3.0 press 0 neck/1/4/TouchButton\n"
                         "3.2 release 0\n"
                         "4.5 tap btn_current_preset\n"
                         "4.7 tree on.tsv\n"
                         "5.0 press 0 neck/1/4/TouchButton\n"
                         "5.2 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  EXPECT_NE(r.ran.out.find("notice Changed to Metal"), std::string::npos) << r.ran.out;
  const std::string pedal = std::string(GUI) + "btn_current_preset";
  EXPECT_FALSE(read_tree(dir.path() / "off.tsv").at(pedal).pressed);
  EXPECT_TRUE(read_tree(dir.path() / "on.tsv").at(pedal).pressed);
  // The echo's first tap comes 0.75 s after the note; the note itself ended at 0.2 s.
  for (double at : {1.0, 3.0, 5.0}) {
    SCOPED_TRACE(at);
    EXPECT_LT(level_between(r, at + 0.3, at + 0.7), -70.0);
  }
  EXPECT_GT(level_between(r, 1.77, 1.92), -50.0);
  EXPECT_LT(level_between(r, 3.77, 3.92), -70.0);
  EXPECT_GT(level_between(r, 5.77, 5.92), -50.0);
  // Off, the clean string plays; on, the distortion again.
  const std::vector<double> clean = starts_of(r, "clean/1.wav");
  const std::vector<double> dist = starts_of(r, "distortion/1.wav");
  EXPECT_NE(std::find(clean.begin(), clean.end(), 3.0), clean.end()) << r.ran.out;
  EXPECT_NE(std::find(dist.begin(), dist.end(), 1.0), dist.end()) << r.ran.out;
  EXPECT_NE(std::find(dist.begin(), dist.end(), 5.0), dist.end()) << r.ran.out;
}

}  // namespace
}  // namespace tavrin::test
