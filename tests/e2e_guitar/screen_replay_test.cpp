// The guitar screen as a person first sees it in the built app: the first start's two notes one
// after the other, and the screen of both types with both bars and either hand, drawn (saved
// under guitar_replay_shots/ for a look) with its bar buttons whole and apart.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

using app::Global;

bool shown(const std::map<std::string, TreeRow>& tree, const std::string& path) {
  auto it = tree.find(path);
  return it != tree.end() && it->second.visible;
}

TEST(GuitarScreenReplay, FirstStartShowsTheMultiTouchMessageThenTheLatencyNoteThenPlays) {
  TempDir dir;
  Played r = play_replay(dir,
                         "0.5 tree message.tsv\n"
                         "0.6 tap msg_dialog/dialog/btn_ok\n"
                         "1.0 tree note.tsv\n"
                         "1.1 press 0 neck/2/4/TouchButton\n"
                         "1.3 release 0\n"
                         "1.5 tap btn_dont_show\n"
                         "2.0 press 0 neck/2/4/TouchButton\n"
                         "2.4 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto message = read_tree(dir.path() / "message.tsv");
  EXPECT_TRUE(shown(message, "/root/guitar/msg_dialog"));
  EXPECT_FALSE(shown(message, "/root/guitar/latency_note"));
  const auto note = read_tree(dir.path() / "note.tsv");
  EXPECT_EQ(note.count("/root/guitar/msg_dialog"), 0u);
  EXPECT_TRUE(shown(note, "/root/guitar/latency_note"));
  // The note holds the neck until it is answered.
  EXPECT_LT(level_between(r, 1.1, 1.3), -80.0);
  EXPECT_GT(level_between(r, 2.0, 2.3), -40.0);

  // The next start shows neither.
  Played again = play_replay(dir,
                             "0.5 tree again.tsv\n"
                             "0.6 press 0 neck/2/4/TouchButton\n"
                             "1.0 release 0\n");
  ASSERT_EQ(again.ran.status, 0) << again.ran.err;
  const auto next = read_tree(dir.path() / "again.tsv");
  EXPECT_EQ(next.count("/root/guitar/msg_dialog"), 0u);
  EXPECT_FALSE(shown(next, "/root/guitar/latency_note"));
  EXPECT_GT(level_between(again, 0.6, 0.9), -40.0);
}

// A run that stands for a phone (--touch-screen) warns of the three-finger screenshot; one on a
// computer says how a mouse and keys play.
TEST(GuitarScreenReplay, TheFirstStartNoteFollowsTheDevice) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "touch screen" : "mouse and keys");
    TempDir dir;
    write_file(dir.path() / "run.replay", "0.5 tree message.tsv\n0.6 shot message.png\n");
    Ran r = run_tavrin(std::string("--headless --replay run.replay --user-data-dir data") +
                           (touch ? " --touch-screen" : ""),
                       dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto t = read_tree(dir.path() / "message.tsv");
    ASSERT_TRUE(t.count("/root/guitar/msg_dialog/dialog/title"));
    EXPECT_EQ(t.at("/root/guitar/msg_dialog/dialog/title").text,
              touch ? "!! MultiTouch issue (Chord)" : "Playing with a mouse and keys");
  }
}

// Answered with OK, the sound-delay note stays away for the rest of the run, however often the
// guitar screen starts again (settings, help, the type switch and back), and the next run asks
// again.
TEST(GuitarScreenReplay, TheSoundDelayNoteComesOnceInARun) {
  TempDir dir;
  const std::string answer_once =
      "0.1 tap msg_dialog/dialog/btn_ok\n"
      "0.3 tap latency_note/card/btn_ok\n"
      "0.6 tap btn_neck_setup\n"
      "0.9 tap btn_help\n"
      "1.5 back\n"
      "2.0 tree settings_and_back.tsv\n"
      "2.1 back\n"
      "2.4 tap fingerstyle_mode\n"
      "3.4 tree type_switched.tsv\n"
      "3.5 press 0 neck/2/4/TouchButton\n"
      "3.9 release 0\n";
  Played first = play_replay(dir, answer_once);
  ASSERT_EQ(first.ran.status, 0) << first.ran.err;
  for (const char* look : {"settings_and_back.tsv", "type_switched.tsv"}) {
    SCOPED_TRACE(look);
    const auto t = read_tree(dir.path() / look);
    EXPECT_TRUE(shown(t, "/root/guitar"));
    EXPECT_FALSE(shown(t, "/root/guitar/latency_note"));
  }
  EXPECT_GT(level_between(first, 3.5, 3.8), -40.0) << "the neck plays at once";

  Played next_run = play_replay(dir, "0.5 tree next_run.tsv\n");
  ASSERT_EQ(next_run.ran.status, 0) << next_run.ran.err;
  EXPECT_TRUE(shown(read_tree(dir.path() / "next_run.tsv"), "/root/guitar/latency_note"));
}

struct Box {
  double x, y, w, h;
};

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The touch targets shown under `prefix` (buttons and sliders) lie inside `area`, keep clear of
// each other and are at least min_w x 96 units. Returns how many there are.
// Paths ending in one of `skip` are left out.
size_t expect_whole_and_apart(const std::map<std::string, TreeRow>& tree, const std::string& prefix,
                              Box area, double min_w, const std::vector<std::string>& skip = {}) {
  std::vector<std::pair<std::string, TreeRow>> targets;
  for (const auto& [path, row] : tree)
    if (path.rfind(prefix, 0) == 0 && row.visible &&
        (ends_with(row.type, "Button") || row.type == "Slider") &&
        std::none_of(skip.begin(), skip.end(),
                     [&](const std::string& s) { return ends_with(path, s); }))
      targets.emplace_back(path, row);
  for (size_t i = 0; i < targets.size(); ++i) {
    const TreeRow& a = targets[i].second;
    SCOPED_TRACE(targets[i].first);
    EXPECT_GE(a.x, area.x);
    EXPECT_GE(a.y, area.y);
    EXPECT_LE(a.x + a.w, area.x + area.w);
    EXPECT_LE(a.y + a.h, area.y + area.h);
    EXPECT_GE(a.h, 96.0);
    EXPECT_GE(a.w, min_w);
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const TreeRow& b = targets[j].second;
      const bool apart =
          a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << "overlaps " << targets[j].first;
    }
  }
  return targets.size();
}

Box box_of(const std::map<std::string, TreeRow>& tree, const std::string& path) {
  const TreeRow& r = tree.at(path);
  return {r.x, r.y, r.w, r.h};
}

TEST(GuitarScreenReplay, BothTypesBothBarsAndBothHandsShowTheirControlsWholeAndApart) {
  struct Case {
    const char* name;
    int type;
    bool expand;
    const char* hand;
    bool guide;  // the scale guide of C major, F# as its blue note
  };
  const Case cases[] = {
      {"electric_compact", Global::GITAR_LISTRIK, false, "left", false},
      {"electric_expanded", Global::GITAR_LISTRIK, true, "left", false},
      {"fingerstyle_compact", Global::GITAR_FINGERSTYLE, false, "left", false},
      {"fingerstyle_expanded", Global::GITAR_FINGERSTYLE, true, "left", false},
      {"electric_expanded_right_hand", Global::GITAR_LISTRIK, true, "right", false},
      {"electric_compact_scale_guide", Global::GITAR_LISTRIK, false, "left", true},
  };
  const std::filesystem::path shots = "guitar_replay_shots";
  std::filesystem::create_directories(shots);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    store_document(dir, [&](Value& d) {
      Value& s = d["settings"];
      s["app_mode"] = c.type;
      s["expand"] = c.expand;
      s["hand_mode"]["current"] = c.hand;
      if (c.guide) {
        Value& guide = d["guides"]["current_scale"];
        guide["active"] = true;
        guide["root"] = "C";
        guide["blue"] = "F#";
        guide["scale"] = Value(List{"C", "D", "E", "F", "F#", "G", "A", "B"});
      }
    });
    Played r = play_replay(dir,
                           "0.5 press 0 neck/2/2/TouchButton\n"
                           "0.5 press 1 neck/4/3/harmButton\n"
                           "0.8 shot neck.png\n"
                           "0.8 tree neck.tsv\n"
                           "1.0 release 0\n"
                           "1.0 release 1\n"
                           "1.2 tap btn_neck_setup\n"
                           "1.6 shot settings.png\n"
                           "1.6 tree settings.tsv\n"
                           "1.7 tap btn_preset\n"
                           "2.1 shot presets.png\n"
                           "2.1 tree presets.tsv\n");
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    for (const char* shot : {"neck", "settings", "presets"}) {
      const std::filesystem::path png = dir.path() / (std::string(shot) + ".png");
      ASSERT_TRUE(std::filesystem::exists(png)) << shot;
      std::filesystem::copy_file(png, shots / (std::string(c.name) + "_" + shot + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    const double bar_top = 1280 - (c.expand ? 350 : 224);
    const std::string ui = "/root/guitar/neck_setup/";

    // Every control of the bar lies in it: four buttons, then three hold buttons or four pads,
    // the six open strings when expanded, and the round row on top.
    const auto neck = read_tree(dir.path() / "neck.tsv");
    const bool finger = c.type == Global::GITAR_FINGERSTYLE;
    EXPECT_EQ(expect_whole_and_apart(neck, ui + "buttons/", {0, bar_top, 720, 1280 - bar_top}, 84),
              9u + (finger ? 4 : 3) + (c.expand ? 6 : 0));
    const std::vector<std::string> in_bar{"btn_neck_setup", "btn_preset", "switch_presset",
                                          "stop_all_sound"};
    auto with = [](std::vector<std::string> a, std::initializer_list<const char*> b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    // The round row, the top 110 units of the bar: the volume, the pedal, the looper and the
    // record button from the sixth string's edge; the neck's scroll button at the first string's.
    const bool right = std::string(c.hand) == "right";
    EXPECT_EQ(expect_whole_and_apart(neck, ui + "buttons/btn_change_camera_posy",
                                     {right ? 0.0 : 600.0, bar_top, 120, 110}, 96),
              1u);
    EXPECT_EQ(expect_whole_and_apart(neck, ui + "buttons/gui/",
                                     {right ? 270.0 : 0.0, bar_top, 450, 110}, 96, in_bar),
              4u);
    const auto x_of = [&](const char* name) { return neck.at(ui + "buttons/gui/" + name).x; };
    const std::vector<double> from_edge{x_of("btn_volume"), x_of("btn_current_preset"),
                                        x_of("looper"), x_of("btn_record")};
    EXPECT_TRUE(right ? std::is_sorted(from_edge.rbegin(), from_edge.rend())
                      : std::is_sorted(from_edge.begin(), from_edge.end()));
    EXPECT_EQ(expect_whole_and_apart(
                  neck, ui + "buttons/gui/", {0, bar_top + 110, 720, 1280}, 84,
                  with({}, {"btn_volume", "btn_current_preset", "btn_record", "looper"})),
              4u);

    // Each panel above the bar, its controls inside it.
    const auto settings = read_tree(dir.path() / "settings.tsv");
    const Box setup = box_of(settings, ui + "setup");
    EXPECT_GE(setup.y, 0.0);
    EXPECT_LE(setup.y + setup.h, bar_top);
    EXPECT_GT(expect_whole_and_apart(settings, ui + "setup/", setup, 96), 0u);

    const auto presets = read_tree(dir.path() / "presets.tsv");
    const Box list = box_of(presets, ui + "preset_container");
    EXPECT_LE(list.y + list.h, bar_top);
    // Fingerstyle takes neither default preset: the panel says so inside it, as the list does.
    const size_t offered = expect_whole_and_apart(presets, ui + "preset_container/", list, 96);
    const TreeRow& none = presets.at(ui + "preset_container/none");
    if (finger) {
      EXPECT_EQ(offered, 0u);
      EXPECT_TRUE(none.visible);
      EXPECT_EQ(none.text.rfind("No preset suits this guitar yet.", 0), 0u) << none.text;
      EXPECT_LE(none.y + none.h, list.y + list.h);
    } else {
      EXPECT_EQ(offered, 2u);
      EXPECT_FALSE(none.visible);
    }
    EXPECT_EQ(expect_whole_and_apart(presets, ui + "btn_prepare_preset",
                                     {0, list.y + list.h, 720, bar_top - list.y - list.h}, 96),
              1u);
  }
}

}  // namespace
}  // namespace tavrin::test
