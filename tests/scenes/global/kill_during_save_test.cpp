// A run killed at any moment of a save: the document's file always opens, holding one whole
// version, and the next start clears what the killed save left behind.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/scenes/global/global_fixture.h"
#include "tests/support/watchdog.h"

namespace tavrin::app::test {
namespace {

// A settings document large enough that a save takes a while: many presets of the user's own.
Value document_with_presets(int count, double wet) {
  Value doc = defaults_after_first_start();
  for (int i = 0; i < count; ++i)
    doc["presets"]["Preset " + std::to_string(i)] = Dict{{"Reverb", Dict{{"reverb_wet", wet}}}};
  return doc;
}

TEST_F(GlobalTest, KillsDuringSavesNeverLeaveADocumentThatDoesNotOpen) {
  const Value a = document_with_presets(3000, 0.25);
  const Value b = document_with_presets(3000, 0.75);
  start();  // the key is derived before the first fork, as in a run that has started
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(200, 20000);
  int kills = 0;
  tavrin::test::Watchdog watchdog("36 kills during saves", std::chrono::seconds(60));
  for (int k = 0; k < 36; ++k) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        global().appdata = i % 2 ? a : b;
        global().save_appdata();
      }
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    kills += WIFSIGNALED(status) ? 1 : 0;
    SCOPED_TRACE("kill " + std::to_string(k));
    const Value now = on_disk("qolmex2.bin");
    EXPECT_TRUE(now == a || now == b || now == defaults_after_first_start());
  }
  EXPECT_EQ(kills, 36);
  std::printf("[   case   ] 36 kills during saves: %.3f s\n", watchdog.seconds());

  Global& g = start();
  EXPECT_TRUE(g.appdata == a || g.appdata == b);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace tavrin::app::test
