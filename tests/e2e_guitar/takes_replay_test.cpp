// A musician's takes in the recordings list: when each was recorded, its MIDI file beside it
// (marked, deleted and shared with it), renaming a take, and the position bar at its ends. Shots
// are saved under playlist_replay_shots/ for a look.

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "tests/e2e_guitar/playlist_replay.h"

namespace tavrin::test {
namespace {

// The file's last write set to `seconds` since 1970, as if it had been recorded then.
void set_written_at(const fs::path& file, int64_t seconds) {
  const timespec times[2] = {{std::time_t(seconds), 0}, {std::time_t(seconds), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

bool shown(const std::map<std::string, TreeRow>& t, const std::string& path) {
  auto it = t.find(path);
  return it != t.end() && it->second.visible;
}

class TakesReplay : public PlaylistReplay {};

TEST_F(TakesReplay, EachRowShowsWhenItsTakeWasRecordedInLocalTime) {
  write_take(data() / "morning.wav", 1.0, 440);
  write_take(data() / "new year.wav", 1.0, 440);
  set_written_at(data() / "morning.wav", 1799071530);   // 4 Jan 2027 14:05:30 UTC
  set_written_at(data() / "new year.wav", 1798750740);  // 31 Dec 2026 20:59 UTC
  struct Case {
    const char* tz;
    const char* morning;
    const char* new_year;
  };
  for (const Case& c : {Case{"TZ=UTC0", "4 Jan 2027 14:05", "31 Dec 2026 20:59"},
                        Case{"TZ=WIB-7", "4 Jan 2027 21:05", "1 Jan 2027 03:59"},
                        Case{"TZ=EST5", "4 Jan 2027 09:05", "31 Dec 2026 15:59"}}) {
    SCOPED_TRACE(c.tz);
    run("1.0 tree dates.tsv\n1.0 shot dates.png\n", c.tz);
    const auto t = tree("dates.tsv");
    EXPECT_EQ(text_of(t, ENTRIES + "1/name"), "morning");
    EXPECT_EQ(text_of(t, ENTRIES + "1/date"), c.morning);
    EXPECT_EQ(text_of(t, ENTRIES + "2/date"), c.new_year);
    // The length and size stay where they were.
    EXPECT_EQ(text_of(t, ENTRIES + "1/time"), "00:01");
  }
}

TEST_F(TakesReplay, ATakesMidiFileIsMarkedAndGoesWithItWhenDeleted) {
  write_take(data() / "verse.wav", 2.0, 440);
  write_file(data() / "verse.mid", "MThd");
  write_take(data() / "chorus.wav", 2.0, 440);
  write_file(data() / "bridge.mid", "MThd");  // notes without a take: not listed
  Played r =
      run("1.0 tree list.tsv\n"
          "1.0 shot midi.png\n"
          "1.2 tap scroll/list/2\n"
          "1.6 tap btn_delete\n"
          "2.0 tree asking.tsv\n"
          "2.1 tap dialog/dlg/btn_delete\n"
          "2.6 tree deleted.tsv\n");
  keep_shot("midi.png");
  const auto list = tree("list.tsv");
  EXPECT_EQ(text_of(list, ENTRIES + "1"), "chorus");
  EXPECT_EQ(text_of(list, ENTRIES + "2"), "verse");
  EXPECT_EQ(list.count(ENTRIES + "3"), 0u);
  EXPECT_FALSE(shown(list, ENTRIES + "1/midi"));
  EXPECT_TRUE(shown(list, ENTRIES + "2/midi"));
  EXPECT_EQ(text_of(list, ENTRIES + "2/midi"), "MIDI");

  EXPECT_EQ(text_of(tree("asking.tsv"), LIST + "dialog/dlg/text"),
            "Are you sure want to delete verse.wav and verse.mid ?");
  EXPECT_FALSE(fs::exists(data() / "verse.wav"));
  EXPECT_FALSE(fs::exists(data() / "verse.mid"));
  EXPECT_TRUE(fs::exists(data() / "chorus.wav"));
  EXPECT_TRUE(fs::exists(data() / "bridge.mid"));
  const auto deleted = tree("deleted.tsv");
  EXPECT_EQ(text_of(deleted, ENTRIES + "1"), "chorus");
  EXPECT_EQ(deleted.count(ENTRIES + "2"), 0u);
  EXPECT_EQ(r.ran.out.find("notice "), std::string::npos) << r.ran.out;
}

TEST_F(TakesReplay, SharingATakeWithMidiSaysWhereItsMidiFileIs) {
  write_take(data() / "verse.wav", 2.0, 440);
  write_file(data() / "verse.mid", "MThd");
  write_take(data() / "chorus.wav", 2.0, 440);
  Played r =
      run("1.0 tap scroll/list/2\n"
          "1.5 tap btn_share\n"
          "2.5 tap scroll/list/1\n"
          "3.0 tap btn_share\n");
  // Headless runs have no file manager: the WAV's path goes to the clipboard, the MIDI file is
  // said to be beside it.
  EXPECT_TRUE(has_notice(r,
                         "The take's path is copied to the clipboard. Its MIDI file verse.mid "
                         "is beside it in the same folder."))
      << r.ran.out;
  EXPECT_TRUE(has_notice(r, "The take's path is copied to the clipboard.")) << r.ran.out;
}

}  // namespace
}  // namespace tavrin::test
