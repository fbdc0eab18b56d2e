// A take survives the app being killed in the middle of it: the next start offers it and keeps
// it under a free name. A take whose screen is left (the preset list opened, the guitar type
// switched) ends there and waits in the save popup of the next playing screen.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/audio/dsp/pcm.h"
#include "scenes/recorder/recorder.h"
#include "tests/e2e_guitar/guitar_replay.h"
#include "tests/support/sound_measures.h"
#include "tests/support/tree_dump.h"

namespace tavrin::test {
namespace {

using app::Global;

// Starts tavrin headless on dir/run.replay; its pid.
pid_t start_tavrin(const TempDir& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(TAVRIN_EXE, "tavrin", "--headless", "--replay", "run.replay", "--user-data-dir", "data",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(RecorderReplay, ATakeKilledMidwayIsOfferedAtTheNextStartAndKept) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  // A long take of a held D4 (string 2, cell 2): the app is killed well before its end.
  write_file(dir.path() / "run.replay",
             "0.5 tap btn_record\n"
             "1.0 press 1 neck/2/2/TouchButton\n"
             "600 release 1\n");
  const std::filesystem::path take = dir.path() / "data" / "recording_in_progress.take";
  const pid_t pid = start_tavrin(dir);
  ASSERT_GT(pid, 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::error_code ec;
  // Two seconds of sound on the disk, then the kill.
  while (
      std::chrono::steady_clock::now() < give_up &&
      !(std::filesystem::exists(take, ec) && std::filesystem::file_size(take, ec) > 44 + 4 * 88200))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const uint64_t on_disk = std::filesystem::file_size(take, ec);
  ASSERT_GT(on_disk, 44u + 4 * 88200);

  Played r = play_replay(dir,
                         "0.3 tree offer.tsv\n"
                         "0.5 tap recover_take/card/btn_keep\n"
                         "0.8 tree after.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto offer = read_tree(dir.path() / "offer.tsv");
  EXPECT_TRUE(offer.at("/root/guitar/recover_take").visible);
  EXPECT_NE(r.ran.out.find("notice Recording has been saved as take recovered 1."),
            std::string::npos)
      << r.ran.out;
  EXPECT_FALSE(read_tree(dir.path() / "after.tsv").at("/root/guitar/recover_take").visible);
  EXPECT_FALSE(std::filesystem::exists(take));

  std::string error;
  auto wav = audio::read_wav(dir.path() / "data" / "take recovered 1.wav", &error);
  ASSERT_TRUE(wav) << error;
  // Every whole frame that reached the disk is kept.
  EXPECT_EQ(wav->frames(), (on_disk - 44) / 4);
  std::vector<float> left;
  for (size_t i = 44100; i < wav->frames(); ++i)
    left.push_back(audio::pcm16_to_float(wav->samples[2 * i]));
  EXPECT_NEAR(cents_between(median_pitch(left, 1024), 293.665), 0.0, 15.0);
}

TEST(RecorderReplay, ARunStartedWhileAnotherRecordsLeavesTheLiveTakeAlone) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  write_file(dir.path() / "run.replay",
             "0.5 tap btn_record\n"
             "1.0 press 1 neck/2/2/TouchButton\n"
             "600 release 1\n");
  const std::filesystem::path data = dir.path() / "data";
  const std::filesystem::path take = data / "recording_in_progress.take";
  const pid_t pid = start_tavrin(dir);
  ASSERT_GT(pid, 0);
  const auto size_of_take = [&] {
    std::error_code ec;
    const auto n = std::filesystem::file_size(take, ec);
    return ec ? uint64_t{0} : uint64_t(n);
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < give_up && size_of_take() < 44 + 4 * 44100)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GE(size_of_take(), 44u + 4 * 44100);

  // The second run would offer the live take as left over, and keep or discard it.
  write_file(dir.path() / "second.replay", "0.5 tap recover_take/card/btn_discard\n");
  const Ran second =
      run_tavrin("--headless --replay second.replay --user-data-dir data --trace", dir.path());
  const uint64_t after_second = size_of_take();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const uint64_t later = size_of_take();
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);

  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("Tavrin is already running with this folder: " + data.string()),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out.find("recover"), std::string::npos) << second.out;
  // The first run's take went on growing under its own name.
  EXPECT_GT(after_second, 44u + 4 * 44100);
  EXPECT_GT(later, after_second);
  EXPECT_FALSE(std::filesystem::exists(data / "take recovered 1.wav"));
}

// Leaving the screen during a take, either way a player can: the take ends, the next playing
// screen brings up the save popup with a notice saying why (never the card of a crash), and the
// take saved there holds what was played until the screen was left.
TEST(RecorderReplay, ATakeWhoseScreenIsLeftWaitsInTheNextScreensSavePopup) {
  struct Case {
    const char* name;
    int type;
    const char* play;   // a note during the take, which starts at 2.0 s
    const char* leave;  // from 3.6 s; the playing screen is back by 5.0 s
    const char* back_on;
    double left_at;  // the take ends here
  };
  const Case cases[] = {
      {"the preset list from the FX panel", Global::GITAR_LISTRIK,
       "2.5 press 0 neck/2/2/TouchButton\n3.5 release 0\n",
       "3.6 tap neck_setup/buttons/gui/btn_preset\n3.9 tap neck_setup/btn_prepare_preset\n"
       "4.4 back\n",
       "/root/guitar", 3.9},
      {"the chord pad switched to the electric guitar", Global::GITAR_AKUSTIK,
       "2.5 press 0 chords/chord_block_0/blocks/3\n3.5 release 0\n",
       "3.6 back\n3.9 tap elektrik_mode\n", "/root/guitar", 3.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    store_document(dir, [&](Value& d) {
      d["settings"]["app_mode"] = c.type;
      d["flags"]["show_chord_guide_anim"] = false;
    });
    Played r = play_replay(dir, std::string("0.5 tap btn_record\n") + c.play + c.leave +
                                    "5.0 tree back.tsv\n"
                                    "5.1 tap rec_name\n"
                                    "5.2 type left take\n"
                                    "5.4 tap rec_save\n"
                                    "5.8 tree saved.tsv\n");
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    const auto back = read_tree(dir.path() / "back.tsv");
    const std::string screen = c.back_on;
    EXPECT_TRUE(back.at(screen + "/record_popup/popup").visible);
    EXPECT_FALSE(back.at(screen + "/recover_take").visible);
    EXPECT_NE(
        r.ran.out.find(std::string("notice ") + app::Recorder::NOTICE_TAKE_STOPPED_BY_LEAVING),
        std::string::npos)
        << r.ran.out;
    EXPECT_EQ(r.ran.out.find("The app closed before"), std::string::npos);
    EXPECT_NE(r.ran.out.find("notice Recording has been saved."), std::string::npos) << r.ran.out;
    EXPECT_FALSE(read_tree(dir.path() / "saved.tsv").at(screen + "/record_popup/popup").visible);
    std::string error;
    auto wav = audio::read_wav(dir.path() / "data" / "left take.wav", &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_NEAR(double(wav->frames()) / 44100, c.left_at - 2.0, 0.1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "recording_in_progress.take"));
  }
}

// The loop card as a replay reaches it: a tempo tapped in, the click at that tempo on its own
// frames, then a first loop and a layer over it, kept beside the loop.
TEST(RecorderReplay, TheLoopCardTakesATappedTempoAndALayerByTaps) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir,
                         "0.5 tap btn_loop_card\n"
                         "1.0 tap loop_card/btn_tap_tempo\n"
                         "1.5 tap loop_card/btn_tap_tempo\n"
                         "2.0 tap loop_card/btn_tap_tempo\n"
                         "2.5 tap loop_card/btn_metronome\n"
                         "5.0 tree card.tsv\n"
                         "5.1 tap loop_card/btn_metronome\n"
                         "5.5 tap btn_loop_card\n"
                         "6.0 tap btn_record\n"
                         "7.6 press 1 neck/3/4/TouchButton\n"
                         "8.0 release 1\n"
                         "9.5 tap btn_neck_setup\n"
                         "10.0 tap rec_save_loop\n"
                         "10.5 tap looper\n"
                         "11.0 tap btn_record\n"
                         "13.0 press 1 neck/1/2/TouchButton\n"
                         "13.3 release 1\n"
                         "15.0 tap btn_neck_setup\n"
                         "15.5 tap rec_save_loop\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto tree = read_tree(dir.path() / "card.tsv");
  const std::string card = "/root/guitar/loop_card/";
  EXPECT_EQ(tree.at(card + "tempo").text, "120 BPM");
  EXPECT_TRUE(tree.at(card + "btn_metronome").pressed);
  EXPECT_TRUE(tree.at(card + "slider_loop_level").visible);

  // Clicks half a second apart to the frame, from the frame the click was switched on.
  const std::vector<int64_t> clicks = onsets(between(r, 2.4, 5.2), 0.05f);
  ASSERT_GE(clicks.size(), 5u);
  EXPECT_NEAR(double(clicks[0]), 0.1 * 44100, 2 * 735.0);
  for (size_t k = 1; k < clicks.size(); ++k)
    EXPECT_NEAR(double(clicks[k] - clicks[0]), double(k * 22050), 44.0) << k;

  EXPECT_NE(r.ran.out.find("notice Layer has been added to the loop."), std::string::npos)
      << r.ran.out;
  for (const char* f :
       {"recorded_loop_sound.wav", "recorded_loop_layer_1.layer", "recorded_loop_layer_2.layer"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / f)) << f;
}

}  // namespace
}  // namespace tavrin::test
