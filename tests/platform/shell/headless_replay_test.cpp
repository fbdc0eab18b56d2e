/*
 * Runs replay scripts through run_headless on a small scene and checks what the scene received,
 * frame by frame. App builds the tree and parses the script; Screen advances the frame counter in
 * the shared Log, and the controls append lines stamped with it. Input arrives before the screen's
 * _process, so an event due at time 0 is stamped 0, and the expected logs rest on that order.
 * Other tests check the returned status and error, the hooks, or the files written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/render/image.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/headless_run.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "tests/support/temp_dir.h"

namespace tavrin::shell {
namespace {

// The asset directory is used only if it holds the font; the system path is returned without a
// check.
std::filesystem::path font() {
  if (const char* dir = std::getenv("TAVRIN_ASSET_DIR")) {
    auto p = std::filesystem::path(dir) / "fonts" / "DejaVuSans.ttf";
    if (std::filesystem::exists(p)) return p;
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Binary mode keeps the bytes exact for comparing PNG files. A file that cannot be opened reads as
// an empty string.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What the scene saw, frame by frame.
struct Log {
  std::vector<std::string> lines;
  // Counts _process calls so far, so while input is delivered it is the index of the current
  // frame: 0.3 s stamps 18.
  long frames = 0;
  std::string joined() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

// Records every touch that reaches it, with the frame it arrived in.
class Pad : public ui::Control {
 public:
  Pad(std::string name, render::Rect r, Log& log) : Control(std::move(name), r), log_(log) {
    filter = scene::TouchFilter::Stop;
  }
  std::string_view type_name() const override { return "Pad"; }
  bool _touch_began(const input::TouchEvent& e) override {
    note("down", e);
    return true;
  }
  void _touch_followed(const input::TouchEvent& e) override {
    note(e.kind == input::TouchEvent::Kind::Up ? "up" : "move", e);
  }
  void draw(render::Canvas& c) override {
    c.fill_rounded_rect({0, 0, size.x, size.y}, 16, render::Color::hex(0x2A2F37));
  }

 private:
  // Positions are in frame coordinates, not the pad's own: the centre of close, at 600,100 inside
  // a dialog at 0,1000, logs as 650,1150.
  void note(const char* what, const input::TouchEvent& e) {
    std::ostringstream s;
    s << log_.frames << " " << name() << " " << what << " " << e.finger << " " << e.position.x
      << "," << e.position.y;
    log_.lines.push_back(s.str());
  }
  Log& log_;
};

class Screen : public scene::Node {
 public:
  explicit Screen(Log& log) : Node("main"), log_(log) {}
  void _process(double) override { ++log_.frames; }
  void _input(const input::InputEvent& e) override {
    if (std::holds_alternative<input::BackRequest>(e))
      log_.lines.push_back(std::to_string(log_.frames) + " back");
  }
  Log& log_;
};

// A screen with a pad, a button and a text field, and a dialog above every screen that shares
// the pad's name.
struct App {
  App() {
    tree.register_screen("scenes/main", [this] {
      auto s = std::make_unique<Screen>(log);
      s->add<Pad>("pad", render::Rect{100, 200, 200, 100}, log);
      auto* b = s->add<ui::Button>("btn_ok", "OK", render::Rect{400, 900, 200, 100});
      b->on_pressed = [this] { log.lines.push_back(std::to_string(log.frames) + " ok"); };
      // Covers exactly the pad's area, so a tap that ignored visibility would show up as a touch
      // on the pad.
      s->add<ui::Button>("btn_hidden", "Hidden", render::Rect{100, 200, 200, 100})
          ->set_visible(false);
      auto* field = s->add<ui::LineEdit>("name_edit", render::Rect{100, 500, 500, 96});
      field->use_on_screen_keyboard = false;
      field->on_text_changed = [this](const std::string& t) {
        log.lines.push_back(std::to_string(log.frames) + " text " + t);
      };
      return s;
    });
    auto* dialog = tree.root()->add<ui::Control>("dialog", render::Rect{0, 1000, 720, 280});
    dialog->add<Pad>("pad", render::Rect{10, 10, 100, 100}, log);
    dialog->add<Pad>("close", render::Rect{600, 100, 100, 100}, log);
    tree.change_scene("scenes/main");
    tree.flush();
  }
  // A script that does not parse returns status 2 without running. EXPECT is used because ASSERT
  // cannot appear in a function that returns a value.
  RunResult run(const std::string& text, HeadlessHooks hooks = {}) {
    std::string error;
    auto replay = parse_replay(text, &error);
    EXPECT_TRUE(replay) << error;
    if (!replay) return {2, error};
    return run_headless(tree, *replay, font(), hooks);
  }
  // Declared before tree, so it is destroyed after the nodes that hold references to it.
  Log log;
  scene::SceneTree tree;
};

// At 60 frames a second 0.1 s is frame 6, and a tap lifts one frame after it lands, hence 6 and 7
// for close. Finger 3 stays down from frame 18 to its release in frame 24, across the second tap
// on close.
TEST(HeadlessReplay, TapsAndPressesFindElementsOnTheScreenFirstThenAboveIt) {
  App app;
  auto r = app.run(
      "0 tap pad\n"           // the screen's pad, not the dialog's
      "0.1 tap close\n"       // only the dialog has it
      "0.2 tap dialog/pad\n"  // a longer path picks the dialog's
      "0.3 press 3 /root/main/pad\n"
      "0.3 tap close\n"  // finger 3 is down: the lowest free one is 0
      "0.4 release 3\n");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(app.log.joined(),
            "0 pad down 0 200,250\n"
            "1 pad up 0 200,250\n"
            "6 close down 0 650,1150\n"
            "7 close up 0 650,1150\n"
            "12 pad down 0 60,1060\n"
            "13 pad up 0 60,1060\n"
            "18 pad down 3 200,250\n"
            "18 close down 0 650,1150\n"
            "19 close up 0 650,1150\n"
            "24 pad up 3 200,250\n");
}

// The button fires on the lift, so a tap in frame 0 logs ok in frame 1. Typing changes the field
// once, with the trailing spaces kept.
TEST(HeadlessReplay, ButtonsPressByTapAndTextGoesToTheFieldTappedLast) {
  App app;
  auto r = app.run(
      "0 tap btn_ok\n"
      "0.5 tap name_edit\n"
      "0.6 type Solo #2  \n"
      "0.7 back\n");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(app.log.joined(), "1 ok\n36 text Solo #2  \n42 back\n");
}

// 0.01 s and 0.02 s are 0.6 and 1.2 frames and round up to frames 1 and 2. In frame 0 the move to
// 170,240 replaces the one to 160,230; in frame 2 the waiting move is delivered before the lift.
TEST(HeadlessReplay, DragsOfOneFingerInAFrameCollapseToTheLatest) {
  App app;
  auto r = app.run(
      "0 down 1 150 220\n"
      "0 move 1 160 230\n"
      "0 move 1 170 240\n"
      "0.01 move 1 180 250\n"
      "0.02 move 1 190 260\n"
      "0.02 up 1\n");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(app.log.joined(),
            "0 pad down 1 150,220\n"
            "0 pad move 1 170,240\n"
            "1 pad move 1 180,250\n"
            "2 pad move 1 190,260\n"
            "2 pad up 1 190,260\n");
}

TEST(HeadlessReplay, RunsOneSecondPastTheLastEventOrUntilQuit) {
  struct Case {
    const char* replay;
    long frames;
  };
  // An event at 0.5 s gives (0.5 + 1) * 60 = 90 frames. Quit at 0.5 s falls in frame 30, which is
  // still completed, so frames 0 to 30 make 31 and the back at 1 s is not reached.
  const Case cases[] = {
      {"", 60},
      {"# nothing but a comment\n", 60},
      {"0.5 back\n", 90},
      {"2 accel 3.5\n", 180},
      {"0.5 quit\n1 back\n", 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replay);
    App app;
    int audio_calls = 0, frames_asked = 0;
    HeadlessHooks hooks;
    hooks.render_audio = [&](int frames) {
      ++audio_calls;
      frames_asked = frames;
    };
    auto r = app.run(c.replay, hooks);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(app.log.frames, c.frames);
    EXPECT_EQ(audio_calls, c.frames);
    EXPECT_EQ(frames_asked, 735);
    EXPECT_NEAR(app.tree.time(), c.frames / 60.0, 1e-9);
  }
}

// 0.05 s is frame 3 and 0.1 s is frame 6, so frames 3 to 5 keep -2.5. The hook also runs for frame
// 12, where quit falls, which makes 13 samples.
TEST(HeadlessReplay, AccelerometerHoldsTheLastValue) {
  App app;
  std::vector<double> seen;
  HeadlessHooks hooks;
  hooks.after_frame = [&] { seen.push_back(app.tree.accelerometer().y()); };
  auto r = app.run("0.05 accel -2.5\n0.1 accel 9.81\n0.2 quit\n", hooks);
  ASSERT_EQ(r.status, 0) << r.error;
  ASSERT_EQ(seen.size(), 13u);
  EXPECT_EQ(seen[2], 0.0);
  EXPECT_EQ(seen[3], -2.5);
  EXPECT_EQ(seen[5], -2.5);
  EXPECT_EQ(seen[6], 9.81);
  EXPECT_EQ(seen[12], 9.81);
}

TEST(HeadlessReplay, EventsThatCannotApplyStopTheRunNamingLineAndPath) {
  struct Case {
    const char* replay;
    const char* error;
  };
  const Case cases[] = {
      {"0 back\n0.5 tap btn_missing\n", "line 2: tap: no element is named 'btn_missing'"},
      {"\n0 press 2 main/nothing/here\n", "line 2: press: no element is named 'main/nothing/here'"},
      {"0 type hello\n", "line 1: type: no text field has been tapped"},
      // over the pad: a tap on the hidden button must not reach the pad beneath
      {"0 tap btn_hidden\n", "line 1: tap: the element 'btn_hidden' is hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replay);
    App app;
    auto r = app.run(c.replay);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(HeadlessReplay, TreeDumpsAndShotsAreWrittenAfterTheFrame) {
  test::TempDir dir;
  App app;
  auto tree_file = dir.path() / "out" / "tree.tsv";
  auto shot_a = dir.path() / "a.png", shot_b = dir.path() / "b.png";
  // The press is not released, so the shots in frames 0 and 30 both show the pad with finger 0
  // down.
  auto r = app.run("0 press 0 pad\n0 tree " + tree_file.string() + "\n0 shot " + shot_a.string() +
                   "\n0.5 shot " + shot_b.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.error;
  std::string dump = read(tree_file);
  EXPECT_EQ(dump.rfind("/root\tRoot\t1\t0\t0\t0\t0\t\t0\t0\n", 0), 0u) << dump;
  // The four numbers before the text column are x, y, width and height; a pad has no text, which
  // leaves two tabs together.
  EXPECT_NE(dump.find("/root/main/pad\tPad\t1\t100\t200\t200\t100\t\t0\t0\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("/root/main/btn_ok\tButton\t1\t400\t900\t200\t100\tOK\t0\t0\n"),
            std::string::npos)
      << dump;
  auto img = render::load_image(shot_a);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 720);
  EXPECT_EQ(img->height, 1280);
  // The same frame drawn twice gives the same bytes.
  EXPECT_EQ(read(shot_a), read(shot_b));
  render::clear_image_cache();
}

TEST(HeadlessReplay, AShotThatCannotBeWrittenFailsTheRun) {
  test::TempDir dir;
  // A regular file stands where the shot's directory would be, so the PNG cannot be created. The
  // temporary stream closes at the end of this statement, before the run.
  std::ofstream(dir.path() / "file") << "x";
  App app;
  auto r = app.run("0 shot " + (dir.path() / "file" / "a.png").string() + "\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.error.rfind("line 1: shot: ", 0), 0u) << r.error;
}

}  // namespace
}  // namespace tavrin::shell
