// A first start taken through every screen of the built app and back, by taps as a user makes
// them: each screen is drawn and laid out, every back request lands where a user expects, what
// was done on the way (a take, a loop, a strum, a chord of one's own) happened, and nothing
// reports an error.
//
// With TAVRIN_TOUR_DOCS_DIR set, four of the shots are also written there at half size: the
// README's pictures (scripts/tour_shots).

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/core/json.h"
#include "platform/core/value.h"
#include "tests/e2e/run_tavrin.h"
#include "tests/e2e_tour/screen_checks.h"
#include "tests/e2e_tour/tour.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

const std::string GUITAR = "scenes/guitar";
const std::string PAD = "scenes/chord_parts/chords_guitar";
const std::string PLAYLIST = "scenes/record_playlist";
const std::string PRESET_LIST = "scenes/prepare_preset";
const std::string PRESET_EDITOR = "scenes/preset_editor";
const std::string BROWSER = "scenes/chord_parts/chord_builder";
const std::string USER_CHORDS = "scenes/chord_parts/user_custom_chord_list";
const std::string CHORD_BUILDER = "scenes/chord_parts/custom_chords_builder";

// The README's pictures: the look and the file under docs/.
const std::vector<std::pair<std::string, std::string>> README_SHOTS = {
    {"guitar", "guitar.png"},
    {"chord_pad", "chord_pad.png"},
    {"chord_browser", "chord_browser.png"},
    {"recordings", "recordings.png"}};

// A screenshot of a drawn screen is anything but flat: even the plainest screen (a dark list
// with a few captions) has a luma variance in the hundreds, a blank frame has 0.
constexpr double DRAWN_VARIANCE = 50;

// The strum's height: the middle of the pad's top block of four (chord 1, C major).
constexpr int STRUM_Y = 655;

Tour first_start_tour() {
  Tour t;
  const double S = Tour::SETTLE;

  // A fresh user-data directory: the note on multi-touch, then the one on sound delay.
  t.act("tap msg_dialog/dialog/btn_ok");
  t.act("tap latency_note/card/btn_ok");
  t.look("guitar", GUITAR, true);
  t.back("guitar", GUITAR, Landing::ExitDialog);
  t.look("exit_dialog", GUITAR);
  t.act("tap exit_dialog/dialog/bt_cancel");

  // The settings panel: the fret spacing widened by a drag down the neck, then closed by the back
  // request.
  t.act("tap neck_setup/buttons/gui/btn_neck_setup");
  t.act("tap neck_setup/setup/btn_fretboard");
  t.act("tap neck_setup/setup/btn_fret_range");
  t.act("down 0 695 300", 0.1);
  t.act("move 0 695 330", 0.1);
  t.act("move 0 695 348", 0.1);
  t.act("up 0");
  t.look("neck_setup", GUITAR);
  t.back("neck_setup", GUITAR, Landing::PanelClosed, "neck_setup/setup");

  // A take kept by name, then a second one kept as the loop, and the looper started and stopped.
  t.act("tap btn_record", 2.0);  // past the count-in
  t.act("press 0 neck/2/4/TouchButton", 1.0);
  t.look("recording", GUITAR, true);
  t.act("release 0", 0.2);
  t.act("tap btn_neck_setup", S);  // the settings toggle is the stop button during a take
  t.look("save_popup", GUITAR);
  t.act("tap rec_name", 0.1);
  t.act("type take one", 0.2);
  t.act("tap rec_save", S);
  t.act("tap btn_record", 2.0);
  t.act("press 0 neck/3/4/TouchButton", 1.0);
  t.act("release 0", 0.2);
  t.act("tap btn_neck_setup", S);
  t.act("tap rec_save_loop", S);
  t.act("tap neck_setup/buttons/gui/looper", 1.0);
  t.look("looper", GUITAR, true);
  t.act("tap neck_setup/buttons/gui/looper");

  // The recordings list, its take played.
  t.act("tap btn_neck_setup");
  t.act("tap btn_playlist", S);
  t.act("tap scroll/list/1", S);
  t.look("recordings", PLAYLIST);
  t.back("recordings", PLAYLIST, Landing::Screen, GUITAR);

  // The preset panel, the preset list and a new preset's editor, which ignores the back request.
  t.act("tap neck_setup/buttons/gui/btn_preset");
  t.look("preset_panel", GUITAR);
  t.back("preset_panel", GUITAR, Landing::PanelClosed, "neck_setup/preset_container");
  t.act("tap neck_setup/buttons/gui/btn_preset");
  t.act("tap neck_setup/btn_prepare_preset", S);
  t.look("preset_list", PRESET_LIST);
  t.act("tap btn_new_preset", S);
  t.look("preset_editor", PRESET_EDITOR);
  t.back("preset_editor", PRESET_EDITOR, Landing::Ignored);
  t.act("tap exit", S);
  t.back("preset_list", PRESET_LIST, Landing::Screen, GUITAR);
  // Metal chosen in the panel, which closes: it is still in force, and marked, after the screens
  // below.
  t.act("tap neck_setup/buttons/gui/btn_preset");
  t.act("tap neck_setup/preset_container/list/preset_1");

  // The settings panel's screens.
  for (const auto& [button, screen] :
       std::vector<std::pair<std::string, std::string>>{{"btn_app_setup", "scenes/setting"},
                                                        {"btn_guide", "scenes/guide_setting"},
                                                        {"btn_help", "scenes/help"}}) {
    const std::string name = screen.substr(screen.rfind('/') + 1);
    t.act("tap btn_neck_setup");
    t.act("tap " + button, S);
    t.look(name, screen);
    t.back(name, screen, Landing::Screen, GUITAR);
  }

  t.act("tap neck_setup/buttons/gui/btn_preset");
  t.look("preset_panel_kept", GUITAR);
  t.back("preset_panel_kept", GUITAR, Landing::PanelClosed, "neck_setup/preset_container");

  // Fingerstyle through the exit dialog, with its percussion setup.
  t.back("guitar_to_fingerstyle", GUITAR, Landing::ExitDialog);
  t.act("tap fingerstyle_mode", 1.0);
  t.look("guitar_fingerstyle", GUITAR, true);
  t.act("tap btn_neck_setup");
  t.act("tap btn_percussion_setting", S);
  t.look("percussion_setting", "scenes/percussion_setting");
  t.back("percussion_setting", "scenes/percussion_setting", Landing::Screen, GUITAR);

  // Acoustic: the chord pad, strummed from string 6 to string 1 of its first chord.
  t.back("guitar_to_acoustic", GUITAR, Landing::ExitDialog);
  t.act("tap akustik_mode", 1.5);
  t.act("press 0 chords/chord_block_0/blocks/6", 0.02);
  for (int x : {320, 410, 500, 590, 680})
    t.act("move 0 " + std::to_string(x) + " " + std::to_string(STRUM_Y), 0.02);
  t.act("release 0", 0.5);
  t.look("chord_pad", PAD, true);
  t.back("chord_pad", PAD, Landing::ExitDialog);
  t.act("tap exit_dialog/dialog/bt_cancel");
  // A take on the pad, its timer in the bar, stopped by the record button and discarded.
  t.act("tap btn_record", 2.0);
  t.look("chord_pad_recording", PAD, true);
  t.act("tap btn_record", S);
  t.act("tap rec_discard", S);

  // A block's delete asks first; the back request answers no.
  t.act("tap btn_menu_edit");
  t.act("tap btn_edit_chord");
  t.act("tap chords/chord_block_0/btn_delete_chord", 0.5);
  t.look("pad_delete_question", PAD);
  t.back("pad_delete_question", PAD, Landing::PanelClosed, "dialog");
  t.act("tap btn_menu_edit", 0.5);

  // The chord browser from the add menu.
  t.act("tap btn_menu_edit");
  t.act("tap btn_add_chord");
  t.act("tap add_standar_chord", S);
  t.look("chord_browser", BROWSER);
  t.act("tap keys/container/A");
  t.act("tap suffixes/container/minor");
  t.look("chord_browser_minor", BROWSER);
  t.back("chord_browser", BROWSER, Landing::Screen, PAD);

  // The user chord list and the builder, which ignores the back request, with a chord saved.
  t.act("tap btn_menu_edit");
  t.act("tap btn_add_chord");
  t.act("tap add_user_chord", S);
  t.look("user_chords", USER_CHORDS);
  t.act("tap btn_add", S);
  t.look("custom_chord_builder", CHORD_BUILDER);
  t.back("custom_chord_builder", CHORD_BUILDER, Landing::Ignored);
  t.act("tap board/btn_black_hole8");
  t.act("tap chord_name", 0.1);
  t.act("type Am_open", 0.2);
  t.act("tap btn_save", S);
  t.look("user_chords_saved", USER_CHORDS);
  t.back("user_chords", USER_CHORDS, Landing::Screen, PAD);

  // The pad's settings button; leaving the settings comes back to the pad through the guitar
  // screen's hand-over.
  t.act("tap btn_setting", S);
  t.back("pad_settings", "scenes/setting", Landing::Screen, PAD);

  // Back to the electric guitar through the pad's exit dialog.
  t.back("pad_to_electric", PAD, Landing::ExitDialog);
  t.act("tap elektrik_mode", 1.0);
  t.look("guitar_electric", GUITAR, true);
  t.back("guitar_electric", GUITAR, Landing::ExitDialog);
  // The app quits with a note ringing.
  t.act("tap exit_dialog/dialog/bt_cancel");
  t.act("press 0 neck/1/3/TouchButton", 0.5);
  return t;
}

struct TraceLine {
  double time = 0;
  std::string kind;
  std::string rest;
};

std::vector<TraceLine> read_trace(const std::string& out) {
  std::vector<TraceLine> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    TraceLine l;
    if (!(words >> l.time >> l.kind)) continue;
    std::getline(words >> std::ws, l.rest);
    lines.push_back(std::move(l));
  }
  return lines;
}

// The node path of a screen's root: "scenes/chord_parts/chords_guitar" is /root/chords_guitar.
std::string root_of(const std::string& screen) {
  return "/root/" + screen.substr(screen.rfind('/') + 1);
}

// The tour, run once per test program and only when a test asks for it.
struct TourRun {
  TempDir dir;
  Tour tour = first_start_tour();
  Ran ran;
  std::vector<TraceLine> trace;

  TourRun() {
    fs::create_directories(dir.path() / "tour");
    write_file(dir.path() / "tour.replay", tour.replay());
    ran = run_tavrin("--headless --replay tour.replay --user-data-dir data --trace", dir.path());
    trace = read_trace(ran.out);
  }
};

class TourReplay : public ::testing::Test {
 protected:
  static const TourRun& run() {
    static const TourRun tour_run;
    return tour_run;
  }
  static const Tour& tour() { return run().tour; }
  static const std::vector<TraceLine>& trace() { return run().trace; }
  static fs::path file(const std::string& name) { return run().dir.path() / "tour" / name; }

  // The screens opened in (from, to].
  static std::vector<std::string> screens_between(double from, double to) {
    std::vector<std::string> screens;
    for (const TraceLine& l : trace())
      if (l.kind == "screen" && l.time > from + 1e-9 && l.time <= to + 1e-9)
        screens.push_back(l.rest);
    return screens;
  }
  static std::string screen_at(double time) {
    std::string screen;
    for (const TraceLine& l : trace())
      if (l.kind == "screen" && l.time <= time + 1e-9) screen = l.rest;
    return screen;
  }
  static std::vector<TraceLine> lines_of(const std::string& kind, double from, double to) {
    std::vector<TraceLine> lines;
    for (const TraceLine& l : trace())
      if (l.kind == kind && l.time >= from && l.time <= to) lines.push_back(l);
    return lines;
  }
  static double time_of(const std::string& look) {
    for (const Look& l : tour().looks())
      if (l.name == look) return l.time;
    ADD_FAILURE() << "no look named " << look;
    return 0;
  }
};

TEST_F(TourReplay, RunsToItsEndWithoutAnError) {
  EXPECT_EQ(run().ran.status, 0) << run().ran.err;
  EXPECT_EQ(run().ran.err, "");
  ASSERT_FALSE(trace().empty());
  EXPECT_EQ(trace().front().kind, "file") << "the first start makes the documents";
  for (size_t i = 1; i < trace().size(); ++i)
    EXPECT_GE(trace()[i].time, trace()[i - 1].time)
        << "trace line " << i << " goes back in time: " << trace()[i].kind << " "
        << trace()[i].rest;
}

TEST_F(TourReplay, EveryScreenIsDrawnAndLaidOutInTheFrame) {
  for (const Look& look : tour().looks()) {
    SCOPED_TRACE(look.name);
    EXPECT_EQ(screen_at(look.time), look.screen);
    const Tree tree = read_tree(file(look.name + ".tsv"));
    EXPECT_TRUE(shows(tree, root_of(look.screen))) << "the screen's root is not drawn";
    for (const std::string& out : nodes_outside_frame(tree)) ADD_FAILURE() << "outside: " << out;
    std::string error;
    const double variance = luma_variance(file(look.name + ".png"), &error);
    EXPECT_GT(variance, DRAWN_VARIANCE) << error;
  }
}

TEST_F(TourReplay, NoButtonLiesOverACellWhereTheScreenIsPlayed) {
  int played = 0;
  for (const Look& look : tour().looks()) {
    if (!look.played) continue;
    SCOPED_TRACE(look.name);
    ++played;
    for (const std::string& over : buttons_over_cells(read_tree(file(look.name + ".tsv"))))
      ADD_FAILURE() << "over a cell: " << over;
  }
  EXPECT_GT(played, 0);
}

TEST_F(TourReplay, EveryBackRequestLandsWhereAUserExpects) {
  for (const BackCheck& b : tour().backs()) {
    SCOPED_TRACE(b.name + " on " + b.from);
    EXPECT_EQ(screen_at(b.time), b.from);
    const std::vector<std::string> opened = screens_between(b.time, b.time + Tour::SETTLE);
    const Tree after = read_tree(file(b.name + ".back.tsv"));
    const std::string dialog = root_of(b.from) + "/exit_dialog";
    switch (b.landing) {
      case Landing::Screen:
        ASSERT_FALSE(opened.empty()) << "no screen opened";
        EXPECT_EQ(opened.back(), b.to);
        EXPECT_TRUE(shows(after, root_of(b.to)));
        break;
      case Landing::ExitDialog:
        EXPECT_TRUE(opened.empty()) << opened.front();
        EXPECT_TRUE(shows(after, dialog));
        break;
      case Landing::Ignored:
        EXPECT_TRUE(opened.empty()) << opened.front();
        EXPECT_TRUE(shows(after, root_of(b.from)));
        EXPECT_FALSE(shows(after, dialog));
        break;
      case Landing::PanelClosed: {
        EXPECT_TRUE(opened.empty()) << opened.front();
        EXPECT_FALSE(shows(after, root_of(b.from) + "/" + b.to)) << "the panel stays open";
        EXPECT_FALSE(shows(after, dialog));
        const Tree before = read_tree(file(b.name + ".tsv"));
        EXPECT_TRUE(shows(before, root_of(b.from) + "/" + b.to)) << "the panel was not open";
        break;
      }
    }
  }
}

TEST_F(TourReplay, WhatTheUserDidOnTheWayHappened) {
  const fs::path data = run().dir.path() / "data";
  // The drag moved the fret-spacing slider.
  const Tree panel = read_tree(file("neck_setup.tsv"));
  ASSERT_TRUE(panel.count("/root/guitar/neck_setup/setup/fret_range"));
  EXPECT_NE(panel.at("/root/guitar/neck_setup/setup/fret_range").text, "0");

  // The take and the loop were saved, each with its notice; the looper played the loop.
  EXPECT_TRUE(fs::exists(data / "take one.wav"));
  EXPECT_TRUE(fs::exists(data / "recorded_loop_sound.wav"));
  std::string notices;
  for (const TraceLine& l : lines_of("notice", 0, 1e9)) notices += l.rest + "\n";
  EXPECT_NE(notices.find("Recording has been saved.\n"), std::string::npos) << notices;
  EXPECT_NE(notices.find("Loop has been saved.\n"), std::string::npos) << notices;
  auto started = [&](const std::string& sample, double from, double to) {
    for (const TraceLine& l : lines_of("sample", from, to))
      if (l.rest.rfind("start ", 0) == 0 && l.rest.find(sample) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(started("/recorded_loop_sound.wav", time_of("save_popup"), time_of("looper")));
  EXPECT_TRUE(started("/take one.wav", time_of("looper"), time_of("recordings")));

  // The fingerstyle guitar has its percussion pads, the electric its hold buttons.
  EXPECT_TRUE(shows(read_tree(file("guitar_fingerstyle.tsv")),
                    "/root/guitar/neck_setup/buttons/percussion/perc_1"));
  EXPECT_TRUE(shows(read_tree(file("guitar_electric.tsv")),
                    "/root/guitar/neck_setup/buttons/additional/muted_mode"));

  // The strum sounded C major's five played strings, string 5 first, string 6 (muted) never.
  std::vector<std::string> strummed;
  for (const TraceLine& l :
       lines_of("sample", time_of("percussion_setting") + 1, time_of("chord_pad")))
    if (l.rest.rfind("start ", 0) == 0) {
      const size_t wav = l.rest.find(".wav");
      ASSERT_NE(wav, std::string::npos) << l.rest;
      strummed.push_back(
          l.rest.substr(l.rest.rfind('/', wav) + 1, wav - l.rest.rfind('/', wav) - 1));
    }
  EXPECT_EQ(strummed, (std::vector<std::string>{"5", "4", "3", "2", "1"}));

  // The preset chosen is marked after the settings, guide and help screens; none was before.
  const std::string choice = "/root/guitar/neck_setup/preset_container/list/preset_1";
  EXPECT_FALSE(read_tree(file("preset_panel.tsv")).at(choice).pressed);
  const Tree kept = read_tree(file("preset_panel_kept.tsv"));
  EXPECT_EQ(kept.at(choice).text, "Metal");
  EXPECT_TRUE(kept.at(choice).pressed);

  // The chord type chosen is lit with its key; the pad kept all four chords through the question.
  const Tree browser = read_tree(file("chord_browser_minor.tsv"));
  EXPECT_TRUE(browser.at("/root/chord_builder/suffixes/container/minor").pressed);
  EXPECT_TRUE(browser.at("/root/chord_builder/keys/container/A").pressed);
  EXPECT_TRUE(shows(read_tree(file("pad_delete_question.back.tsv")),
                    "/root/chords_guitar/chords/chord_block_3"));

  // The chord of one's own is kept.
  Ran doc = run_tavrin("--user-data-dir data --dump-document qolmexchrds.bin", run().dir.path());
  ASSERT_EQ(doc.status, 0) << doc.err;
  std::string error;
  const auto chords = parse_json(doc.out, &error);
  ASSERT_TRUE(chords) << error;
  EXPECT_TRUE((*chords)["user_custom_chord"].as_dict().contains("Am_open")) << doc.out;
}

// Not a check: the README's pictures, written when asked for.
TEST_F(TourReplay, WritesTheReadmePicturesWhenAsked) {
  const char* docs = std::getenv("TAVRIN_TOUR_DOCS_DIR");
  if (!docs) GTEST_SKIP() << "TAVRIN_TOUR_DOCS_DIR is not set";
  for (const auto& [look, name] : README_SHOTS) {
    std::string error;
    const fs::path to = fs::path(docs) / name;
    ASSERT_TRUE(write_half_size(file(look + ".png"), to, &error)) << error;
    EXPECT_LT(fs::file_size(to), 100u * 1024) << to;
  }
}

}  // namespace
}  // namespace tavrin::test
