// The chord screens in the built app, opened with --start-screen and tapped by replays: a library
// chord added from the browser, one refused, and a chord of the player's own built, saved, added
// and deleted, each seen in the screens the trace reports, its notices and the saved chord-pad
// document as --dump-document prints it.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/json.h"
#include "platform/core/value.h"
#include "tests/e2e/run_tavrin.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

constexpr const char* PAD = "scenes/chord_parts/chords_guitar";

class ChordScreensReplay : public ::testing::Test {
 protected:
  // Runs the replay on `screen`; the trace.
  std::string play_on(const std::string& screen, const std::string& replay) {
    write_file(dir.path() / "run.replay", replay);
    Ran r = run_tavrin("--headless --start-screen " + quoted(screen) +
                           " --replay run.replay --user-data-dir data --trace",
                       dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  Value chord_document() {
    Ran r = run_tavrin("--user-data-dir data --dump-document qolmexchrds.bin", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::string error;
    auto v = parse_json(r.out, &error);
    EXPECT_TRUE(v) << error;
    return v ? *v : Value();
  }
  static bool has(const std::string& trace, const std::string& line) {
    return trace.find(line) != std::string::npos;
  }
  TempDir dir;
};

TEST_F(ChordScreensReplay, FSharpFromTheBrowserGoesOnThePadAndATakenKeyIsRefused) {
  std::string trace = play_on("scenes/chord_parts/chord_builder",
                              "0.2 tap keys/container/Fsharp\n"
                              "0.5 tap chords/container/visual_chord1\n");
  EXPECT_TRUE(has(trace, "screen " + std::string(PAD))) << trace;
  const Value pad = chord_document()["current_active_chords"];
  ASSERT_TRUE(pad.as_dict().contains("Fsharpmajor_1")) << to_json(pad);
  EXPECT_EQ(pad["Fsharpmajor_1"]["key"].as_text(), "Fsharp");
  EXPECT_EQ(pad["Fsharpmajor_1"]["suffix"].as_text(), "major");

  // C major's first position is on every new pad already.
  trace = play_on("scenes/chord_parts/chord_builder",
                  "0.2 tap chords/container/visual_chord1\n"
                  "0.5 back\n");
  EXPECT_TRUE(has(trace, "notice This chords is available, please select other chord.")) << trace;
  EXPECT_TRUE(has(trace, "screen " + std::string(PAD))) << trace;
  EXPECT_EQ(chord_document()["current_active_chords"], pad);
}

TEST_F(ChordScreensReplay, ThePadsAddMenuLeadsToTheBrowserAndTheNewBlockReadsFSharp) {
  const std::string trace = play_on(PAD,
                                    "0.3 tap btn_menu_edit\n"
                                    "0.6 tap btn_add_chord\n"
                                    "0.9 tap add_standar_chord\n"
                                    "1.2 tap keys/container/Fsharp\n"
                                    "1.5 tap chords/container/visual_chord1\n"
                                    "2.0 tree pad.tsv\n");
  EXPECT_TRUE(has(trace, "screen scenes/chord_parts/chord_builder")) << trace;
  // The library's key is "Fsharp"; only the pad's block spells it as a player reads it.
  const std::string tree = read_file(dir.path() / "pad.tsv");
  size_t blocks_reading_fsharp = 0;
  for (size_t at = tree.find("/chord_name\t"); at != std::string::npos;
       at = tree.find("/chord_name\t", at + 1)) {
    const size_t line_end = tree.find('\n', at);
    const std::string line = tree.substr(at, line_end - at);
    if (line.find("\tF#\t") != std::string::npos) ++blocks_reading_fsharp;
  }
  EXPECT_EQ(blocks_reading_fsharp, 1u) << tree;
}

TEST_F(ChordScreensReplay, AChordOfOnesOwnIsBuiltAddedAndDeleted) {
  // Cell 8 twice: string 5 on the second row with finger 2; the base fret up to 3.
  std::string trace = play_on("scenes/chord_parts/custom_chords_builder",
                              "0.2 tap btn_save\n"
                              "0.4 tap board/btn_black_hole8\n"
                              "0.6 tap board/btn_black_hole8\n"
                              "0.8 tap base_fret/plus\n"
                              "1.0 tap base_fret/plus\n"
                              "1.2 tap chord_name\n"
                              "1.3 type Am_open\n"
                              "1.5 back\n"
                              "1.7 tap btn_save\n"
                              "2.0 tap chords/container/visual_chord\n");
  EXPECT_TRUE(has(trace, "notice Please insert chord name first")) << trace;
  EXPECT_TRUE(has(trace, "screen scenes/chord_parts/user_custom_chord_list")) << trace;
  EXPECT_TRUE(has(trace, "screen " + std::string(PAD))) << trace;
  Value doc = chord_document();
  const Value expected = parse_json(
                             R"({"key": "", "suffix": "", "frets": [-1, 2, -1, -1, -1, -1],
                                 "fingers": [0, 2, 0, 0, 0, 0], "base_fret": 3, "barres": [],
                                 "capo": false})")
                             .value();
  EXPECT_EQ(doc["user_custom_chord"]["Am_open"], expected) << to_json(doc);
  EXPECT_EQ(doc["current_active_chords"]["Am_open"], expected) << to_json(doc);

  // Deleted in the list, then the app is closed: the next start still lacks it; the pad's copy
  // stays.
  trace = play_on("scenes/chord_parts/user_custom_chord_list",
                  "0.2 tap btn_delete\n"
                  "0.4 tap chords/container/visual_chord\n"
                  "0.8 tap dialog/dlg/btn_delete\n"
                  "1.0 tree after.tree\n");
  EXPECT_EQ(read_file(dir.path() / "after.tree").find("visual_chord"), std::string::npos);
  doc = chord_document();
  EXPECT_TRUE(doc["user_custom_chord"].as_dict().empty()) << to_json(doc);
  EXPECT_EQ(doc["current_active_chords"]["Am_open"], expected);
}

TEST_F(ChordScreensReplay, AnUnknownStartScreenIsAnError) {
  Ran r = run_tavrin("--headless --start-screen scenes/nowhere --user-data-dir data", dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("scenes/nowhere"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tavrin::test
