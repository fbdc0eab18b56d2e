// The app killed at random moments of its saves and takes (the chord pad's among them), a few
// dozen times: after each kill the next start finds both documents whole and any take cut off
// offered and kept.

#include <gtest/gtest.h>

#include "tests/e2e/kill_runs.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

TEST(KillDuringWrites, EveryDocumentAndTakeSurvivesThirtyKillsOfTheApp) {
  TempDir dir;
  const KillCounts c = kill_runs(TAVRIN_EXE, dir.path() / "kills", 30, 20240611);
  std::printf("%s", describe(c).c_str());
  EXPECT_EQ(c.kills, 30);
  EXPECT_TRUE(c.problems.empty()) << describe(c);
  EXPECT_EQ(c.documents_lost, 0);
  EXPECT_EQ(c.documents_old + c.documents_new, 2 * c.kills);
  // The kills must reach into what they test.
  EXPECT_GT(c.during_take, 0);
  EXPECT_GT(c.documents_new, 0);
  EXPECT_GT(c.kills_in_pad_runs, 0);
}

}  // namespace
}  // namespace tavrin::test
