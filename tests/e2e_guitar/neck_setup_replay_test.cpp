// The neck setup end to end: drags that set the fret spacing, the zoom and the position, what OK
// and reset store (read back from the saved document), the scroll button, the fret-position
// buttons A to D and their editor, and the cell under a finger after every change.

#include <cmath>
#include <optional>

#include "platform/core/json.h"
#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

constexpr const char* UI = "/root/guitar/neck_setup/";
// A spot on the settings panel's right margin that holds no control: drags there only set the
// neck.
constexpr double FREE_X = 695;
const std::string OPEN_FRETBOARD =
    "0.5 tap btn_neck_setup\n"
    "0.6 tap neck_setup/setup/btn_fretboard\n";
const std::string SCROLL = "neck_setup/buttons/btn_change_camera_posy";

// A standard-tuned open string's pitch, by string number.
double open_hz(int senar) {
  static const double hz[] = {329.628, 246.942, 195.998, 146.832, 110.0, 82.407};
  return hz[senar - 1];
}

Value stored_document(const TempDir& dir) {
  Ran dump = run_tavrin("--dump-document qolmex2.bin --user-data-dir data", dir.path());
  EXPECT_EQ(dump.status, 0) << dump.err;
  std::string error;
  std::optional<Value> doc = parse_json(dump.out, &error);
  EXPECT_TRUE(doc) << error;
  return doc ? *doc : Value();
}

const Value& neck_setup(const Value& doc) {
  return doc["settings"]["neck_setup"];
}

double slider(const std::map<std::string, TreeRow>& tree, const std::string& name) {
  return std::stod(tree.at(std::string(UI) + "setup/" + name).text);
}

bool shown(const std::map<std::string, TreeRow>& tree, const std::string& path) {
  auto it = tree.find(path);
  return it != tree.end() && it->second.visible;
}

// Fret numbers shown, and the cells of the sixth string on screen (the others are below the bar).
int fret_numbers_shown(const std::map<std::string, TreeRow>& tree) {
  int n = 0;
  for (int k = 0; k < 25; ++k)
    n += shown(tree, "/root/guitar/neck/6/" + std::to_string(k) + "/Label");
  return n;
}
int cells_shown(const std::map<std::string, TreeRow>& tree) {
  int n = 0;
  for (int k = 0; k < 25; ++k) n += shown(tree, "/root/guitar/neck/6/" + std::to_string(k));
  return n;
}

TEST(NeckSetupReplay, DragsSetSpacingZoomAndPositionAndOkStoresThemForTheNextStart) {
  TempDir dir;
  Played r = play(dir, OPEN_FRETBOARD +
                           // Down 48 widens the frets by 48; up 512 zooms by 1 (z by 0.2); left
                           // 60 moves the view 60 to the right.
                           "0.8 tap neck_setup/setup/btn_fret_range\n"
                           "0.9 down 0 695 300\n1.0 move 0 695 330\n1.1 move 0 695 348\n"
                           "1.2 up 0\n"
                           "1.3 tap neck_setup/setup/btn_camera_zoom\n"
                           "1.4 down 0 695 800\n1.5 move 0 695 288\n1.6 up 0\n"
                           "1.7 tap neck_setup/setup/btn_camera_posx\n"
                           "1.8 down 0 400 150\n1.9 move 0 340 150\n2.0 up 0\n"
                           "2.1 tree set.tsv\n"
                           "2.2 tap neck_setup/setup/btn_setup_neck_ok\n"
                           "2.4 tree ok.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto set = read_tree(dir.path() / "set.tsv");
  EXPECT_DOUBLE_EQ(slider(set, "fret_range"), 48);
  EXPECT_DOUBLE_EQ(slider(set, "camera_zoom"), 1);
  EXPECT_DOUBLE_EQ(slider(set, "camera_posx"), 420);
  // The panel shows each value as it is.
  EXPECT_EQ(set.at(std::string(UI) + "setup/fret_range_value").text, "125%");
  EXPECT_EQ(set.at(std::string(UI) + "setup/camera_zoom_value").text, "\u00d71.20");
  EXPECT_EQ(set.at(std::string(UI) + "setup/camera_posx_value").text, "+60");
  const auto ok = read_tree(dir.path() / "ok.tsv");
  EXPECT_FALSE(shown(ok, std::string(UI) + "setup"));

  const Value neck = neck_setup(stored_document(dir));
  EXPECT_DOUBLE_EQ(neck["frets_range"].as_number(), 48);
  EXPECT_DOUBLE_EQ(neck["neck_zoom"].as_number(), 1);
  EXPECT_EQ(neck["neck_position"].as_vec2(), Vec2(420, 640));

  // The next start: as set, the scroll at the layout's place. The first wire lies 240 below the
  // nut and the view, zoomed to 1.2, has its top at the nut (1 unit below it).
  Played again = play_replay(dir, "0.5 tree again.tsv\n");
  ASSERT_EQ(again.ran.status, 0) << again.ran.err;
  const auto next = read_tree(dir.path() / "again.tsv");
  EXPECT_DOUBLE_EQ(slider(next, "fret_range"), 48);
  EXPECT_DOUBLE_EQ(slider(next, "camera_zoom"), 1);
  EXPECT_DOUBLE_EQ(slider(next, "camera_posx"), 420);
  EXPECT_DOUBLE_EQ(slider(next, "camera_posy"), 640);
  EXPECT_NEAR(next.at("/root/guitar/frets/1").y, (240 - 1) / 1.2, 1e-6);
  EXPECT_NEAR(next.at("/root/guitar/senar/1").x, (660 - 420) / 1.2 + 360, 1e-6);
}

TEST(NeckSetupReplay, ResetStoresAndShowsTheLayoutValues) {
  TempDir dir;
  store_settings(dir, [](Value& s) {
    s["neck_setup"]["frets_range"] = 80.0;
    s["neck_setup"]["neck_zoom"] = 2.0;
    s["neck_setup"]["neck_position"] = Vec2(200, 1500);
  });
  Played r = play_replay(dir, "0.4 tree before.tsv\n" + OPEN_FRETBOARD +
                                  "0.8 tap neck_setup/setup/btn_setup_neck_reset\n"
                                  "1.0 tree after.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto before = read_tree(dir.path() / "before.tsv");
  EXPECT_DOUBLE_EQ(slider(before, "fret_range"), 80);
  const auto after = read_tree(dir.path() / "after.tsv");
  EXPECT_DOUBLE_EQ(slider(after, "fret_range"), 0);
  EXPECT_DOUBLE_EQ(slider(after, "camera_zoom"), 0);
  EXPECT_DOUBLE_EQ(slider(after, "camera_posx"), 360);
  EXPECT_FALSE(shown(after, std::string(UI) + "setup"));
  EXPECT_DOUBLE_EQ(after.at("/root/guitar/frets/1").y, 192);
  const Value neck = neck_setup(stored_document(dir));
  EXPECT_DOUBLE_EQ(neck["frets_range"].as_number(), 0);
  EXPECT_DOUBLE_EQ(neck["neck_zoom"].as_number(), 0);
  EXPECT_EQ(neck["neck_position"].as_vec2(), Vec2(360, 640));
}

TEST(NeckSetupReplay, TheHintGoesAtTheFirstDragAndCellsStaySilentWhileSettingUp) {
  TempDir dir;
  Played r = play(dir, OPEN_FRETBOARD +
                           "0.8 tap neck_setup/setup/btn_camera_zoom\n"
                           "0.9 tree hint.tsv\n"
                           // Cell 0 of string 1 lies above the panel.
                           "1.0 press 0 neck/1/0/TouchButton\n"
                           "1.1 move 0 661 80\n"
                           "1.2 tree dragged.tsv\n"
                           "1.3 release 0\n"
                           "1.4 tap btn_neck_setup\n"
                           // Holding the scroll button, a cell is silent as well.
                           "1.5 press 3 " +
                           SCROLL +
                           "\n"
                           "1.6 press 0 neck/2/0/TouchButton\n"
                           "1.8 release 0\n"
                           "1.9 release 3\n"
                           // Back to playing: the same cell sounds.
                           "2.2 press 0 neck/2/0/TouchButton\n"
                           "2.5 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto hint = read_tree(dir.path() / "hint.tsv");
  EXPECT_TRUE(shown(hint, std::string(UI) + "setup_guide"));
  const auto dragged = read_tree(dir.path() / "dragged.tsv");
  EXPECT_FALSE(shown(dragged, std::string(UI) + "setup_guide"));
  EXPECT_TRUE(starts_of(r, "clean/1.wav").empty());
  const std::vector<double> second = starts_of(r, "clean/2.wav");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NEAR(second[0], 2.2, 0.05);
  EXPECT_LT(level_between(r, 1.0, 2.1), -80.0);
}

TEST(NeckSetupReplay, TheScrollButtonScrollsSidewaysShowsFretNumbersWhileHeldAndStoresY) {
  TempDir dir;
  Played r = play(dir, "0.5 press 3 " + SCROLL +
                           "\n"
                           // The button's centre is at (658, 1104): 100 to the left is 200 on.
                           "0.6 move 3 608 1104\n0.7 move 3 558 1104\n"
                           "0.8 tree held.tsv\n"
                           "0.9 release 3\n"
                           "1.0 tree released.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto held = read_tree(dir.path() / "held.tsv");
  EXPECT_DOUBLE_EQ(slider(held, "camera_posy"), 840);
  EXPECT_GE(cells_shown(held), 6);
  EXPECT_EQ(fret_numbers_shown(held), cells_shown(held));
  EXPECT_TRUE(shown(held, std::string(UI) + "buttons/fretpos_shortcut"));
  // Fret numbers sit inside the frame, each in its own fret's space.
  const auto& three = held.at("/root/guitar/neck/6/2/Label");
  EXPECT_EQ(three.text, "3");
  EXPECT_GE(three.x, 0.0);
  EXPECT_GT(three.y, held.at("/root/guitar/frets/2").y);
  EXPECT_LT(three.y + three.h, held.at("/root/guitar/frets/3").y);
  const auto released = read_tree(dir.path() / "released.tsv");
  EXPECT_EQ(fret_numbers_shown(released), 0);
  EXPECT_FALSE(shown(released, std::string(UI) + "buttons/fretpos_shortcut"));
  EXPECT_EQ(neck_setup(stored_document(dir))["neck_position"].as_vec2(), Vec2(360, 840));
}

TEST(NeckSetupReplay, BGlidesToItsStoredPositionInAFewFramesThenTheButtonsGo) {
  TempDir dir;
  Played r = play(dir, "0.5 press 3 " + SCROLL +
                           "\n"
                           "0.7 tap neck_setup/buttons/fretpos_shortcut/button_1\n"
                           // 0.15 s from 640 to 1812: about half way after 0.075 s.
                           "0.775 tree mid.tsv\n"
                           "1.0 tree end.tsv\n"
                           "1.2 release 3\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const double mid = slider(read_tree(dir.path() / "mid.tsv"), "camera_posy");
  EXPECT_GT(mid, 640 + 0.3 * (1812 - 640));
  EXPECT_LT(mid, 640 + 0.7 * (1812 - 640));
  const auto end = read_tree(dir.path() / "end.tsv");
  EXPECT_DOUBLE_EQ(slider(end, "camera_posy"), 1812);
  EXPECT_FALSE(shown(end, std::string(UI) + "buttons/fretpos_shortcut"));
  // The neck is drawn there: the view's top lies 1812 - 640 below the nut.
  EXPECT_NEAR(end.at("/root/guitar/frets/7").y, 7 * 192 - (1812 - 640), 1e-6);
}

TEST(NeckSetupReplay, EditingAButtonStoresTheScrollPositionWithItsNotice) {
  TempDir dir;
  Played r = play(dir, "0.5 press 3 " + SCROLL +
                           "\n"
                           "0.7 tap neck_setup/buttons/fretpos_shortcut/button_fretpos_setting\n"
                           "0.9 release 3\n"
                           "1.1 tap neck_setup/buttons/fretpos_shortcut/button_1\n"
                           "1.2 tree editor.tsv\n"
                           "1.3 down 0 360 600\n1.4 move 0 260 600\n1.5 up 0\n"
                           "1.7 tap neck_setup/buttons/edtor/btn_ok\n"
                           "1.9 tree saved.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto editor = read_tree(dir.path() / "editor.tsv");
  EXPECT_TRUE(shown(editor, std::string(UI) + "buttons/edtor"));
  EXPECT_TRUE(shown(editor, std::string(UI) + "fretpos_setup_guide"));
  EXPECT_FALSE(shown(editor, std::string(UI) + "buttons/fretpos_shortcut"));
  EXPECT_NE(r.ran.out.find("notice Saved to [ B ] button.."), std::string::npos) << r.ran.out;
  const auto saved = read_tree(dir.path() / "saved.tsv");
  EXPECT_FALSE(shown(saved, std::string(UI) + "buttons/edtor"));
  EXPECT_TRUE(shown(saved, std::string(UI) + "buttons/fretpos_shortcut"));
  EXPECT_TRUE(shown(saved, std::string(UI) + "buttons/fretpos_shortcut/button_1/edit"));
  const Value stored = neck_setup(stored_document(dir))["button_fret_pos"];
  EXPECT_DOUBLE_EQ(stored["button_1"].as_number(), 840);
  EXPECT_DOUBLE_EQ(stored["button_0"].as_number(), 1400);
}

// The fret space drawn a third of the way down the neck on screen, on string `senar`: the point
// in its middle, and the fret it is (its lower wire's number).
struct DrawnSpace {
  Vec2 point;
  int fret = 0;
};

DrawnSpace drawn_space(const std::map<std::string, TreeRow>& tree, int senar) {
  DrawnSpace s;
  s.point.x = tree.at("/root/guitar/senar/" + std::to_string(senar)).x;
  for (int i = 0; i < 25; ++i) {
    const double upper = tree.at("/root/guitar/frets/" + std::to_string(i)).y;
    const double lower = tree.at("/root/guitar/frets/" + std::to_string(i + 1)).y;
    if (upper >= 1280.0 / 3) {
      s.point.y = (upper + lower) / 2;
      s.fret = i + 1;
      break;
    }
  }
  return s;
}

TEST(NeckSetupReplay, AfterEveryChangeTheCellUnderAFingerIsTheFretDrawnThere) {
  struct Case {
    const char* name;
    std::string setup;
    int senar;
  };
  const Case cases[] = {
      {"zoomed by a drag",
       OPEN_FRETBOARD + "0.8 tap neck_setup/setup/btn_camera_zoom\n"
                        "0.9 down 0 695 800\n1.0 move 0 695 288\n1.1 up 0\n"
                        "1.2 tap neck_setup/setup/btn_setup_neck_ok\n",
       1},
      {"scrolled by the button", "0.5 press 3 " + SCROLL + "\n0.6 move 3 358 1104\n0.7 release 3\n",
       1},
      // The panel's sliders, each to its middle, the scroll last.
      {"the panel's sliders",
       OPEN_FRETBOARD + "0.8 tap neck_setup/setup/fret_range\n"
                        "0.9 tap neck_setup/setup/camera_zoom\n"
                        "1.0 tap neck_setup/setup/camera_posy\n"
                        "1.1 tap btn_neck_setup\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir look;
    Played seen = play(look, c.setup + "1.5 tree neck.tsv\n");
    ASSERT_EQ(seen.ran.status, 0) << seen.ran.err;
    const DrawnSpace space = drawn_space(read_tree(look.path() / "neck.tsv"), c.senar);
    ASSERT_GT(space.fret, 1);
    TempDir dir;
    Played r = play(dir, c.setup + "1.5 down 0 " + std::to_string(space.point.x) + " " +
                             std::to_string(space.point.y) + "\n2.3 up 0\n");
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    const double want = open_hz(c.senar) * std::pow(2.0, space.fret / 12.0);
    EXPECT_NEAR(cents_between(pitch_between(r, 1.7, 2.2), want), 0.0, 10.0)
        << "fret " << space.fret;
  }
}

TEST(NeckSetupReplay, TheFretMarkerNamesTheLowestFretInViewWhereverTheNeckIs) {
  const struct {
    const char* where;
    std::string replay;
  } cases[] = {
      {"at the nut", ""},
      {"at B", "0.5 press 3 " + SCROLL + "\n0.7 tap neck_setup/buttons/fretpos_shortcut/button_1\n"},
      {"at D", "0.5 press 3 " + SCROLL + "\n0.7 tap neck_setup/buttons/fretpos_shortcut/button_3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TempDir dir;
    Played r = play(dir, c.replay + "1.2 tree end.tsv\n1.3 release 3\n");
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    const auto tree = read_tree(dir.path() / "end.tsv");
    // The lowest fret in view is the first whose far wire lies below the view's top.
    int lowest = 0;
    for (int n = 1; n <= 25 && lowest == 0; ++n)
      if (tree.at("/root/guitar/frets/" + std::to_string(n)).y > 0) lowest = n;
    const TreeRow& marker = tree.at("/root/guitar/fret_marker/Label");
    EXPECT_TRUE(marker.visible);
    EXPECT_EQ(marker.text, std::to_string(lowest));
  }
}

}  // namespace
}  // namespace tavrin::test
