// A take recorded in the real window while busy loops take every core: it holds what was played
// for as long as it ran. Neither the audio thread running late nor the main thread stalling (its
// frames come late, the timer counts on) may make it gain or lose time: through a sound server's
// null sink where PulseAudio is installed, else on the silent clock of a machine without sound.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/audio/format/wav.h"
#include "tests/e2e/run_tavrin.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_dump.h"

namespace tavrin::test {
namespace {

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Busy loops on every core for as long as it lives.
class EveryCoreBusy {
 public:
  EveryCoreBusy() {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      loops_.emplace_back([this] {
        volatile uint64_t x = 0;
        while (running_.load(std::memory_order_relaxed)) x = x + 1;
      });
  }
  ~EveryCoreBusy() {
    running_ = false;
    for (std::thread& t : loops_) t.join();
  }

 private:
  std::atomic<bool> running_{true};
  std::vector<std::thread> loops_;
};

// The time of the first trace line that ends with `what`.
std::optional<double> traced_at(const std::string& out, const std::string& what) {
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.size() > what.size() && line.ends_with(" " + what)) return std::stod(line);
  return std::nullopt;
}

// The seconds "MM:SS" reads.
int seconds_of(const std::string& mm_ss) {
  return std::stoi(mm_ss.substr(0, 2)) * 60 + std::stoi(mm_ss.substr(3, 2));
}

TEST(TakeUnderLoad, ATenSecondTakeInTheWindowLastsTheTimeItRanWithEveryCoreBusy) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  struct Sound {
    const char* name;
    std::string env;      // for SDL
    std::string wrapper;  // before xvfb-run
  };
  // One run, so that the load lasts no longer than it must: the sound server where there is one
  // (SDL's dummy driver is tested without load in tests/e2e).
  const Sound sound = have("pulseaudio") ? Sound{"a PulseAudio null sink", "-u SDL_AUDIODRIVER",
                                                 "sh " NULL_SINK_SCRIPT}
                                         : Sound{"the silent clock", "SDL_AUDIODRIVER=dummy", ""};
  {
    SCOPED_TRACE(sound.name);
    TempDir d;
    write_file(d.path() / "notes.replay",
               "0.1 tap msg_dialog/dialog/btn_ok\n"
               "0.3 tap latency_note/card/btn_dont_show\n");
    Ran notes = run_tavrin("--headless --replay notes.replay --user-data-dir data", d.path());
    ASSERT_EQ(notes.status, 0) << notes.err;
    // The count-in ends at 2.0 s; notes at the start and the end of the take; stopped by the
    // record button at 12.0 s, then saved by name.
    write_file(d.path() / "take.replay",
               "0.5 tap btn_record\n"
               "2.5 press 0 neck/3/2/TouchButton\n"
               "3.0 release 0\n"
               "11.0 press 0 neck/2/2/TouchButton\n"
               "11.5 release 0\n"
               "11.9 tree before_stop.tsv\n"
               "12.0 tap btn_record\n"
               "13.0 tap rec_name\n"
               "13.1 type under load\n"
               "13.3 tap rec_save\n"
               "14.5 quit\n");
    Ran r;
    {
      EveryCoreBusy load;
      r = run_tavrin("--replay take.replay --user-data-dir data --trace", d.path(),
                     sound.env + " SDL_VIDEODRIVER=x11",
                     "timeout 90 " + sound.wrapper + " xvfb-run -a -s '-screen 0 1024x900x24'");
    }
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto started = traced_at(r.out, "recorder take started");
    const auto stopped = traced_at(r.out, "recorder take stopped");
    ASSERT_TRUE(started && stopped) << r.out;
    ASSERT_NE(r.out.find("notice Recording has been saved."), std::string::npos) << r.out;
    std::string error;
    auto wav = audio::read_wav(d.path() / "data" / "under load.wav", &error);
    ASSERT_TRUE(wav) << error;
    const double length = double(wav->frames()) / wav->sample_rate;
    const double ran = *stopped - *started;
    EXPECT_NEAR(ran, 10.0, 1.0) << "the replay's stop came far from its time";
    EXPECT_NEAR(length, ran, 0.1) << "the take ran " << ran << " s";
    // The timer read the take's whole seconds just before the stop.
    const auto tree = read_tree(d.path() / "before_stop.tsv");
    const auto dumped = traced_at(r.out, "file before_stop.tsv");
    ASSERT_TRUE(dumped.has_value());
    const int shown = seconds_of(tree.at("/root/guitar/record_popup/rec_timer/rec_time").text);
    EXPECT_NEAR(shown, std::floor(*dumped - *started), 1.0);
  }
}

}  // namespace
}  // namespace tavrin::test
