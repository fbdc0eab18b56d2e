// A take survives the app being killed in the middle of it: the next start offers it and keeps
// it under a free name.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/audio/dsp/pcm.h"
#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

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

}  // namespace
}  // namespace tavrin::test
