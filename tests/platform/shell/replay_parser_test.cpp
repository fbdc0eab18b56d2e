/*
 * Checks how replay text becomes a list of timed events, how bad input is refused, and how event
 * times map to frames. parse_replay works on a string and reports errors by line; load_replay
 * reads a file and puts its path in the error. Both give a result that tests false on failure and
 * fill the error string passed in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/shell/replay.h"
#include "tests/support/temp_dir.h"

namespace tavrin::shell {
namespace {

using Kind = ReplayEvent::Kind;

TEST(ReplayParser, ReadsEveryEvent) {
  const char* text =
      "# a comment\n"
      "\n"
      "0 down 0 100.5 200\n"
      "0 move 0 110 -20\r\n"
      "   # an indented comment\n"
      "0.5 up 0\n"
      "0.5 tap neck_setup/buttons/btn_preset\n"
      "1 press 3 /root/guitar/senar_1\n"
      "1.25 release 3\n"
      "1.25 accel -4.5\n"
      "1.5 wheel 300 640.5 -2\n"
      "2 back\n"
      "2 type Metal  #1 \n"
      "2 type\n"
      "2 shot out/first.png\n"
      "2 tree tree.tsv\n"
      "3 quit\n";
  std::string error;
  auto r = parse_replay(text, &error);
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(r->events.size(), 14u);
  const auto& e = r->events;
  EXPECT_EQ(e[0].kind, Kind::Down);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[0].position, (Vec2{100.5, 200}));
  EXPECT_EQ(e[1].kind, Kind::Move);
  EXPECT_EQ(e[1].position, (Vec2{110, -20}));
  EXPECT_EQ(e[2].kind, Kind::Up);
  EXPECT_EQ(e[2].time, 0.5);
  EXPECT_EQ(e[3].kind, Kind::Tap);
  EXPECT_EQ(e[3].text, "neck_setup/buttons/btn_preset");
  EXPECT_EQ(e[4].kind, Kind::Press);
  EXPECT_EQ(e[4].finger, 3);
  EXPECT_EQ(e[4].text, "/root/guitar/senar_1");
  EXPECT_EQ(e[5].kind, Kind::Release);
  EXPECT_EQ(e[6].value, -4.5);
  EXPECT_EQ(e[7].kind, Kind::Wheel);
  EXPECT_EQ(e[7].position, (Vec2{300, 640.5}));
  EXPECT_EQ(e[7].value, -2);
  EXPECT_EQ(e[8].kind, Kind::Back);
  // The typed text keeps its spaces and '#'.
  EXPECT_EQ(e[9].text, "Metal  #1 ");
  EXPECT_EQ(e[10].kind, Kind::Type);
  // Type with nothing after it is valid and gives empty text, unlike tap or shot, which need an
  // argument.
  EXPECT_EQ(e[10].text, "");
  EXPECT_EQ(e[11].text, "out/first.png");
  EXPECT_EQ(e[12].kind, Kind::Tree);
  EXPECT_EQ(e[13].kind, Kind::Quit);
  EXPECT_EQ(e[13].line, 17);
  // The end is one second past the last event: 3 + 1.
  EXPECT_EQ(r->end_time(), 4.0);
}

TEST(ReplayParser, RefusesMalformedLinesNamingThem) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Event names are case-sensitive, and nan is refused as a time although it can be read as a
  // floating-point value. A wrong number of arguments is reported by what the event takes; with
  // the right number, the message quotes the value that did not fit, as with finger 20.
  const Case cases[] = {
      {"jump 1", "the time 'jump'"},
      {"-1 back", "the time '-1'"},
      {"nan back", "the time 'nan'"},
      {"1.5", "an event is missing"},
      {"1 jump", "unknown event 'jump'"},
      {"1 Down 0 1 2", "unknown event 'Down'"},
      {"1 down 0 1", "down takes a finger and a position"},
      {"1 down 0 1 2 3", "down takes a finger and a position"},
      {"1 down x 1 2", "the finger 'x'"},
      {"1 down -1 1 2", "the finger '-1'"},
      {"1 down 20 1 2", "the finger '20'"},
      {"1 move 0 1 y", "the position '1 y'"},
      {"1 up", "up takes a finger"},
      {"1 release 0 1", "release takes a finger"},
      {"1 tap", "tap takes an element path"},
      {"1 tap a b", "tap takes an element path"},
      {"1 press btn", "press takes a finger and an element path"},
      {"1 press 1.5 btn", "the finger '1.5'"},
      {"1 accel", "accel takes an acceleration"},
      {"1 accel up", "the acceleration 'up'"},
      {"1 wheel 10 20", "wheel takes a position and notches"},
      {"1 wheel 10 20 down", "the wheel '10 20 down' is not three numbers"},
      {"1 back now", "back takes nothing"},
      {"1 quit 0", "quit takes nothing"},
      {"1 shot", "shot takes a file name"},
      {"1 shot frame.jpg", "ending in .png"},
      {"1 tree", "tree takes a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = "# header\n0 back\n" + std::string(c.line) + "\n2 quit\n";
    std::string error;
    EXPECT_FALSE(parse_replay(text, &error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.line), std::string::npos) << error;  // the line itself is shown
  }
}

// Equal times are allowed, as several events may share a moment. A time is compared with the one
// before it: 1.5 after 2 fails, and the message names the 2 s it fell behind.
TEST(ReplayParser, RefusesTimesThatGoBack) {
  std::string error;
  EXPECT_TRUE(parse_replay("1 back\n1 back\n", &error));
  EXPECT_FALSE(parse_replay("1 back\n2 back\n1.5 back\n", &error));
  EXPECT_EQ(error.rfind("line 3: the time goes back", 0), 0u) << error;
  EXPECT_NE(error.find("at 2 s"), std::string::npos) << error;
}

TEST(ReplayParser, FileErrorsNameTheFileAndLine) {
  test::TempDir dir;
  auto path = dir.path() / "bad.replay";
  std::ofstream(path) << "0 back\n\n0.5 wave 1\n";
  std::string error;
  EXPECT_FALSE(load_replay(path, &error));
  EXPECT_EQ(error, path.string() + ":3: unknown event 'wave': 0.5 wave 1");
  EXPECT_FALSE(load_replay(dir.path() / "none.replay", &error));
  EXPECT_NE(error.find("none.replay"), std::string::npos);
}

TEST(ReplayFrames, EventsLandOnTheFirstFrameAtOrAfterTheirTime) {
  struct Row {
    double time;
    long frame;
  };
  // Times round up at 60 frames a second: 0.051 s is 3.06 frames and lands on 4. Exact multiples
  // such as 1.0 / 60 and 0.05 must stay on frames 1 and 3, not slip to the next.
  const Row rows[] = {{0, 0},     {0.001, 1}, {1.0 / 60, 1}, {0.05, 3},
                      {0.051, 4}, {1, 60},    {2.5, 150}};
  for (auto [time, frame] : rows) EXPECT_EQ(frame_at_or_after(time), frame) << time;
}

}  // namespace
}  // namespace tavrin::shell
