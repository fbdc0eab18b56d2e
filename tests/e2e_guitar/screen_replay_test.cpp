// The guitar screen as a person first sees it in the built app: the first start's two notes one
// after the other, and the screen of both types with both bars and either hand, drawn (saved
// under guitar_replay_shots/ for a look) with its bar buttons whole and apart.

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
  Played again = play_replay(dir, "0.5 tree again.tsv\n"
                                  "0.6 press 0 neck/2/4/TouchButton\n"
                                  "1.0 release 0\n");
  ASSERT_EQ(again.ran.status, 0) << again.ran.err;
  const auto next = read_tree(dir.path() / "again.tsv");
  EXPECT_EQ(next.count("/root/guitar/msg_dialog"), 0u);
  EXPECT_FALSE(shown(next, "/root/guitar/latency_note"));
  EXPECT_GT(level_between(again, 0.6, 0.9), -40.0);
}

TEST(GuitarScreenReplay, BothTypesBothBarsAndBothHandsDrawTheirBarButtonsWholeAndApart) {
  struct Case {
    const char* name;
    int type;
    bool expand;
    const char* hand;
  };
  const Case cases[] = {
      {"electric_compact", Global::GITAR_LISTRIK, false, "left"},
      {"electric_expanded", Global::GITAR_LISTRIK, true, "left"},
      {"fingerstyle_compact", Global::GITAR_FINGERSTYLE, false, "left"},
      {"fingerstyle_expanded", Global::GITAR_FINGERSTYLE, true, "left"},
      {"electric_expanded_right_hand", Global::GITAR_LISTRIK, true, "right"},
  };
  std::filesystem::create_directories("guitar_replay_shots");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    store_settings(dir, [&](Value& s) {
      s["app_mode"] = c.type;
      s["expand"] = c.expand;
      s["hand_mode"]["current"] = c.hand;
    });
    Played r = play_replay(dir,
                           "0.5 press 0 neck/2/2/TouchButton\n"
                           "0.5 press 1 neck/4/3/harmButton\n"
                           "0.8 shot shot.png\n"
                           "0.8 tree shot.tsv\n"
                           "1.0 release 0\n"
                           "1.0 release 1\n");
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
    std::filesystem::copy_file(dir.path() / "shot.png",
                               std::filesystem::path("guitar_replay_shots") / (std::string(c.name) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);

    const auto tree = read_tree(dir.path() / "shot.tsv");
    const double bar_top = 1280 - (c.expand ? 240 : 114);
    std::vector<std::pair<std::string, TreeRow>> buttons;
    for (const auto& [path, row] : tree)
      if (path.rfind("/root/guitar/neck_setup/buttons/", 0) == 0 && row.visible &&
          row.type.size() >= 6 && row.type.compare(row.type.size() - 6, 6, "Button") == 0)
        buttons.emplace_back(path, row);
    // The four bar buttons, then three hold buttons or four pads, and six open strings when
    // expanded.
    const size_t expected = 4 + (c.type == Global::GITAR_FINGERSTYLE ? 4 : 3) + (c.expand ? 6 : 0);
    EXPECT_EQ(buttons.size(), expected);
    for (size_t i = 0; i < buttons.size(); ++i) {
      const TreeRow& a = buttons[i].second;
      SCOPED_TRACE(buttons[i].first);
      EXPECT_GE(a.x, 0.0);
      EXPECT_GE(a.y, bar_top);
      EXPECT_LE(a.x + a.w, 720.0);
      EXPECT_LE(a.y + a.h, 1280.0);
      EXPECT_GE(a.h, 96.0);
      EXPECT_GE(a.w, 84.0);
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const TreeRow& b = buttons[j].second;
        const bool apart =
            a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << "overlaps " << buttons[j].first;
      }
    }
  }
}

}  // namespace
}  // namespace tavrin::test
