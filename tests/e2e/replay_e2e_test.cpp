/*
 * Runs the built program headless on small replay scripts and judges it from outside, by its exit
 * status, its two output streams and the files it leaves. Each test writes its script into a
 * temporary folder, runs the program there to its end, then reads back the screenshots, tree dumps
 * and recorded sound. Lengths are checked exactly in places, because a headless run advances in
 * frames of 1/60 s, each carrying 735 sound frames at 44 100 a second.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/e2e/run_tavrin.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

// Lines of a tree dump whose path ends with `suffix`.
std::vector<std::string> rows_ending(const std::string& dump, const std::string& suffix) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    // The path is the text before the first tab; a line with no tab counts as all path.
    auto path = line.substr(0, line.find('\t'));
    // The size test has to come first: the unsigned subtraction below would wrap for a path
    // shorter than the suffix.
    if (path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      rows.push_back(line);
  }
  return rows;
}

// A headless run in its own folder with a fresh user-data directory.
Ran headless(const TempDir& dir, const std::string& replay, const std::string& extra = {}) {
  // The names in the command can be relative because run_tavrin changes into the folder first.
  write_file(dir.path() / "run.replay", replay);
  return run_tavrin("--headless --replay run.replay --user-data-dir data " + extra, dir.path());
}

constexpr const char* OPEN_AND_CLOSE_EXIT_DIALOG =
    "# the first screen, its exit dialog (the back request), and back to playing\n"
    "0.1 shot start.png\n"
    "0.2 tree start.tsv\n"
    "0.5 back\n"
    "1.0 shot dialog.png\n"
    "1.0 tree dialog.tsv\n"
    "1.2 tap bt_cancel\n"
    "2.0 tree closed.tsv\n";

TEST(Replays, TheSameReplayGivesTheSameBytesTwice) {
  // The first start's notes answered, then a note rings into the dialog, so the recorded
  // sound has something to differ in.
  const std::string replay =
      "0.1 tap msg_dialog/dialog/btn_ok\n"
      "0.3 tap latency_note/card/btn_ok\n"
      "0.5 shot start.png\n"
      "0.5 tree start.tsv\n"
      "0.6 press 0 neck/2/4/TouchButton\n"
      "0.9 release 0\n"
      "1.0 back\n"
      "1.5 shot dialog.png\n"
      "1.5 tree dialog.tsv\n"
      "1.7 tap bt_cancel\n"
      "2.0 tree closed.tsv\n";
  TempDir a, b;
  // Separate folders keep the second run from starting with documents the first one saved.
  for (const TempDir* d : {&a, &b}) {
    Ran r = headless(*d, replay, "--record-output out.wav");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  for (const char* f : {"out.wav", "start.png", "dialog.png", "start.tsv", "dialog.tsv"}) {
    SCOPED_TRACE(f);
    std::string first = read_file(a.path() / f);
    // read_file gives an empty string for a missing file, so two missing files would compare equal
    // without this.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, read_file(b.path() / f));
  }
  // One second past the last event at 44 100 frames a second, 16-bit stereo, after a 44-byte
  // header.
  const std::string wav = read_file(a.path() / "out.wav");
  // The last event is at 2.0 s, so the run lasts 3 s: 180 frames of 735 sound frames, 4 bytes
  // each, 529 244 bytes with the header.
  EXPECT_EQ(wav.size(), 44u + 180 * 735 * 4);
  // The search starts past the header, so only a sample that is not zero satisfies it.
  EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the note was heard";
  EXPECT_NE(read_file(a.path() / "start.png"), read_file(a.path() / "dialog.png"));
}

TEST(Replays, TapsFindElementsOfTheDialogOnTopOfTheScreen) {
  TempDir d;
  Ran r = headless(d, OPEN_AND_CLOSE_EXIT_DIALOG);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string start = read_file(d.path() / "start.tsv");
  std::string dialog = read_file(d.path() / "dialog.tsv");
  std::string closed = read_file(d.path() / "closed.tsv");
  EXPECT_TRUE(rows_ending(start, "/exit_dialog").empty());
  ASSERT_EQ(rows_ending(dialog, "/exit_dialog").size(), 1u) << dialog;
  // "bt_cancel" is no element of the screen itself: the dialog above it was found and tapped.
  auto cancel = rows_ending(dialog, "/bt_cancel");
  ASSERT_EQ(cancel.size(), 1u) << dialog;
  // The type is the second field of a row and a 0 or 1 flag follows it.
  EXPECT_NE(cancel[0].find("\tButton\t1\t"), std::string::npos) << cancel[0];
  EXPECT_TRUE(rows_ending(closed, "/exit_dialog").empty()) << closed;
}

TEST(Replays, TreeDumpsHaveTenTabSeparatedFieldsPerNode) {
  TempDir d;
  Ran r = headless(d, "0 tree t.tsv\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string dump = read_file(d.path() / "t.tsv");
  std::istringstream in(dump);
  // Path, type, a flag, four numbers, free text that may be empty, and two flags: ten fields.
  std::regex row(
      R"(^/root(/[^\t/]+)*\t[A-Za-z]\w*\t[01](\t-?[0-9]+(\.[0-9]+)?){4}\t[^\t\n]*\t[01]\t[01]$)");
  int rows = 0;
  for (std::string line; std::getline(in, line); ++rows)
    EXPECT_TRUE(std::regex_match(line, row)) << line;
  // An empty dump would pass the loop above without a single check.
  EXPECT_GT(rows, 3);
  EXPECT_EQ(dump.rfind("/root\t", 0), 0u);
}

TEST(Replays, QuitEndsTheRunAndTheTraceTimesEachLine) {
  TempDir d;
  Ran r = headless(d, "0.25 shot a.png\n0.5 quit\n3 back\n", "--record-output out.wav --trace");
  ASSERT_EQ(r.status, 0) << r.err;
  // Quit at 0.5 s falls on frame 30, and frames 0 to 30 make 31: there is no extra second, and the
  // event at 3 s is not reached.
  EXPECT_EQ(read_file(d.path() / "out.wav").size(), 44u + 31 * 735 * 4);
  EXPECT_NE(r.out.find("0.000 screen scenes/"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0.250 file a.png\n"), std::string::npos) << r.out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(^[0-9]+\.[0-9]{3} [a-z]+ .+$)"))) << line;
}

TEST(Replays, TheExitButtonEndsTheApp) {
  TempDir d;
  Ran r = headless(d, "0 back\n0.5 tap bt_exit\n5 shot never.png\n", "--record-output out.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(d.path() / "never.png"));
  // Under 2 s of sound, where playing on to the shot at 5 s would have recorded far more.
  EXPECT_LT(read_file(d.path() / "out.wav").size(), 44u + 120 * 735 * 4);
}

TEST(Replays, BadReplaysAreRefusedWithStatusTwo) {
  struct Case {
    const char* replay;
    const char* message;
  };
  const Case cases[] = {
      {"0 back\n0.5 hop 1\n", "run.replay:2: unknown event 'hop'"},
      {"1 back\n0.5 back\n", "run.replay:2: the time goes back"},
      {"0 back\n\n0.5 tap nothing_here\n",
       "run.replay: line 3: tap: no element is named 'nothing_here'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replay);
    TempDir d;
    Ran r = headless(d, c.replay);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  TempDir d;
  // Called directly, since headless() would write a replay file first.
  EXPECT_EQ(run_tavrin("--headless --replay missing.replay", d.path()).status, 2);
}

TEST(Replays, TheFirstStartWritesBothDocumentsWithOrWithoutAReplay) {
  for (bool with_replay : {true, false}) {
    SCOPED_TRACE(with_replay ? "with a replay" : "headless alone");
    TempDir d;
    Ran r = with_replay ? headless(d, "0 back\n")
                        : run_tavrin("--headless --user-data-dir data --trace", d.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(std::filesystem::exists(d.path() / "data" / "qolmex2.bin"));
    EXPECT_TRUE(std::filesystem::exists(d.path() / "data" / "qolmexchrds.bin"));
    if (!with_replay) {
      EXPECT_NE(r.out.find(" screen scenes/"), std::string::npos) << r.out;
    }
    // The fields the first start adds are in the saved document.
    Ran dump = run_tavrin("--dump-document qolmex2.bin --user-data-dir data", d.path());
    // A second process reads the document back, so this checks what reached the disk.
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"button_fret_pos\""), std::string::npos);
  }
}

TEST(Replays, AStillScreenDrawsNoFrameWhateverTheRunsLength) {
  // The same play, once ending a second after it and once eight seconds later: --verbose counts
  // the frames run and those a window would draw.
  const std::string play =
      "0.1 tap msg_dialog/dialog/btn_ok\n"
      "0.3 tap latency_note/card/btn_ok\n"
      "0.5 press 0 neck/2/4/TouchButton\n"
      "0.8 release 0\n";
  auto counts = [&](const std::string& tail) {
    TempDir d;
    Ran r = headless(d, play + tail, "--verbose");
    EXPECT_EQ(r.status, 0) << r.err;
    // The matches point into r.err, so the numbers are taken out before the lambda returns.
    std::smatch m;
    std::regex line("tavrin: ([0-9]+) frames run, ([0-9]+) frames drawn");
    EXPECT_TRUE(std::regex_search(r.err, m, line)) << r.err;
    // A match holds the whole line and two groups, three in all; a failed search leaves none and
    // gives zeros.
    return m.size() == 3 ? std::make_pair(std::stol(m[1]), std::stol(m[2]))
                         : std::make_pair(0L, 0L);
  };
  const auto short_run = counts("");
  const auto long_run = counts("9.0 accel 0\n");
  // The last events are at 0.8 s and 9.0 s, so the runs differ by 8.2 s, or 492 frames, give or
  // take 2.
  EXPECT_NEAR(long_run.first - short_run.first, 8.2 * 60, 2);
  // Keeps the equality below from passing on two counts of zero.
  EXPECT_GT(short_run.second, 0);
  EXPECT_EQ(long_run.second, short_run.second);
}

}  // namespace
}  // namespace tavrin::test
