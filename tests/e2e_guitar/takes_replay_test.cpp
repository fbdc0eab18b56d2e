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
  // The array holds the access time first and the modification time second, and both get the same
  // whole second.
  const timespec times[2] = {{std::time_t(seconds), 0}, {std::time_t(seconds), 0}};
  // ASSERT here leaves only this helper, not the test that called it. A file that is missing shows
  // up as a failure naming its path.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// A path missing from the dump counts as not shown, just like a hidden one, so an EXPECT_FALSE on
// this holds for a row without the node too.
bool shown(const std::map<std::string, TreeRow>& t, const std::string& path) {
  auto it = t.find(path);
  return it != t.end() && it->second.visible;
}

// Adds nothing to PlaylistReplay; it gives these tests a suite name of their own while they use
// its data folder, run() and tree().
class TakesReplay : public PlaylistReplay {};

TEST_F(TakesReplay, EachRowShowsWhenItsTakeWasRecordedInLocalTime) {
  write_take(data() / "morning.wav", 1.0, 440);
  write_take(data() / "new year.wav", 1.0, 440);
  // The odd 30 seconds matter: a clock that rounded to the nearest minute would show 14:06, while
  // the rows must show 14:05.
  set_written_at(data() / "morning.wav", 1799071530);   // 4 Jan 2027 14:05:30 UTC
  set_written_at(data() / "new year.wav", 1798750740);  // 31 Dec 2026 20:59 UTC
  struct Case {
    const char* tz;
    const char* morning;
    const char* new_year;
  };
  // POSIX zone strings count the offset westwards, so WIB-7 is seven hours ahead of UTC and EST5
  // five hours behind. The second take is chosen to cross midnight: 20:59 UTC on 31 December plus
  // seven hours is 03:59 on 1 January, so day, month and year must all roll over together.
  for (const Case& c : {Case{"TZ=UTC0", "4 Jan 2027 14:05", "31 Dec 2026 20:59"},
                        Case{"TZ=WIB-7", "4 Jan 2027 21:05", "1 Jan 2027 03:59"},
                        Case{"TZ=EST5", "4 Jan 2027 09:05", "31 Dec 2026 15:59"}}) {
    SCOPED_TRACE(c.tz);
    // The same two files are listed again under each zone, and every run writes dates.tsv anew, so
    // the dump has to be read before the next pass of the loop.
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
  // The tap on row 2 chooses the take that btn_delete acts on. The question is dumped at 2.0 s,
  // before the dialog's own button confirms at 2.1 s, and the list is dumped again once the files
  // should be gone.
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
  // The row without a MIDI file is checked as well, so a mark shown on every row would fail.
  EXPECT_FALSE(shown(list, ENTRIES + "1/midi"));
  EXPECT_TRUE(shown(list, ENTRIES + "2/midi"));
  EXPECT_EQ(text_of(list, ENTRIES + "2/midi"), "MIDI");

  EXPECT_EQ(text_of(tree("asking.tsv"), LIST + "dialog/dlg/text"),
            "Are you sure want to delete verse.wav and verse.mid ?");
  EXPECT_FALSE(fs::exists(data() / "verse.wav"));
  EXPECT_FALSE(fs::exists(data() / "verse.mid"));
  EXPECT_TRUE(fs::exists(data() / "chorus.wav"));
  // Deleting goes by the take's own name: a MIDI file of another name in the same folder has to
  // survive.
  EXPECT_TRUE(fs::exists(data() / "bridge.mid"));
  const auto deleted = tree("deleted.tsv");
  EXPECT_EQ(text_of(deleted, ENTRIES + "1"), "chorus");
  EXPECT_EQ(deleted.count(ENTRIES + "2"), 0u);
  // Searching for the bare prefix rules out a notice of any wording, so a delete that complains
  // fails here even if the files went.
  EXPECT_EQ(r.ran.out.find("notice "), std::string::npos) << r.ran.out;
}

TEST_F(TakesReplay, SharingATakeWithMidiSaysWhereItsMidiFileIs) {
  write_take(data() / "verse.wav", 2.0, 440);
  write_file(data() / "verse.mid", "MThd");
  write_take(data() / "chorus.wav", 2.0, 440);
  // Row 2 is verse, which has a MIDI file, and row 1 is chorus, which has none, so one run covers
  // both wordings of the notice.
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

const std::string CARD = LIST + "rename/card/";

// Types `name` into the open rename card and presses its OK, from `at` seconds on.
std::string rename_to(double at, const std::string& name) {
  // Each step becomes a replay line with its own time: from 1.9 the field is tapped at 1.900000,
  // the name typed at 1.950000 and OK tapped at 2.000000. The tap has to come first so that the
  // field takes the typing. Callers expect the field to hold just `name` afterwards, not the old
  // name with more added.
  auto t = [&](double dt) { return std::to_string(at + dt) + " "; };
  return t(0) + "tap rename/card/rename_name\n" + t(0.05) + "type " + name + "\n" + t(0.1) +
         "tap rename/card/btn_rename_ok\n";
}

TEST_F(TakesReplay, ARenamedTakeKeepsPlayingAndTakesItsMidiFileAlong) {
  write_take(data() / "chorus.wav", 2.0, 330);
  // Six seconds is long enough for the take to be still sounding when it is renamed at 2.0 s and
  // stopped at 3.0 s. Its 440 Hz against the other take's 330 Hz tells by ear which of the two
  // plays.
  write_take(data() / "verse.wav", 6.0, 440);
  write_file(data() / "verse.mid", "MThd verse");
  Played r =
      run("1.0 tap scroll/list/2\n"
          "1.4 tap btn_rename\n"
          "1.8 tree card.tsv\n"
          "1.8 shot rename_card.png\n" +
          rename_to(1.9, "a verse, take 2") +
          "2.6 tree renamed.tsv\n"
          "2.6 shot renamed.png\n"
          "3.0 tap btn_stop\n"
          "3.2 tap btn_play\n"
          "3.8 quit\n");
  keep_shot("rename_card.png");
  keep_shot("renamed.png");
  // The card holds the name the take has.
  const auto card = tree("card.tsv");
  EXPECT_EQ(text_of(card, CARD + "rename_name"), "verse");

  EXPECT_FALSE(fs::exists(data() / "verse.wav"));
  EXPECT_FALSE(fs::exists(data() / "verse.mid"));
  EXPECT_TRUE(fs::exists(data() / "a verse, take 2.wav"));
  // The contents are compared, not just the name, to show that the same MIDI file moved along.
  EXPECT_EQ(read_file(data() / "a verse, take 2.mid"), "MThd verse");
  EXPECT_TRUE(fs::exists(data() / "chorus.wav"));

  // Listed by its new name, first now, still the selected one, still playing.
  const auto renamed = tree("renamed.tsv");
  EXPECT_EQ(renamed.count(LIST + "rename"), 0u);
  // The new name sorts before "chorus", so the take moves from row 2 to row 1. The selection has
  // to follow the take and not stay with the row number, hence the check below that row 2 is not
  // pressed.
  EXPECT_EQ(text_of(renamed, ENTRIES + "1/name"), "a verse, take 2");
  EXPECT_TRUE(pressed(renamed, ENTRIES + "1"));
  EXPECT_TRUE(shown(renamed, ENTRIES + "1/midi"));
  EXPECT_EQ(text_of(renamed, ENTRIES + "2/name"), "chorus");
  EXPECT_FALSE(pressed(renamed, ENTRIES + "2"));
  EXPECT_EQ(text_of(renamed, LIST + "transport/now_playing"), "a verse, take 2");
  EXPECT_TRUE(pressed(renamed, LIST + "transport/btn_play"));
  // The row was tapped at 1.0 s and the dump taken at 2.6 s, which gives the 1.6. Had the rename
  // at about 2.0 s started the take over, the bar would stand more than a second lower.
  EXPECT_NEAR(bar_value(renamed), 0.2 + 1.6, 0.15);
  // The window from 1.1 to 2.9 s spans the rename, so a switch to the other take would pull the
  // pitch away from 440 Hz.
  EXPECT_NEAR(pitch_between(r, 1.1, 2.9), 440.0, 2.0);
  EXPECT_GT(level_between(r, 1.8, 2.9), -20.0);
  EXPECT_EQ(r.ran.out.find("notice "), std::string::npos) << r.ran.out;
  // Played again, it is read from its new name.
  EXPECT_EQ(starts_of(r, "/verse.wav").size(), 1u);
  const std::string again = "sample start " + (data() / "a verse, take 2.wav").string() + " pitch";
  EXPECT_NE(r.ran.out.find(again), std::string::npos) << r.ran.out;
  EXPECT_NEAR(pitch_between(r, 3.3, 3.8), 440.0, 2.0);
}

TEST_F(TakesReplay, ANameATakeMayNotHaveIsRefusedAndTheCardStays) {
  write_take(data() / "chorus.wav", 2.0, 330);
  write_take(data() / "verse.wav", 2.0, 440);
  write_file(data() / "verse.mid", "MThd verse");
  write_file(data() / "bridge.mid", "MThd bridge");  // notes of a take that is gone
  struct Case {
    const char* name;
    const char* notice;
  };
  // All of these are tried in one opened card, so each also proves that the refusal before it left
  // the card open. "bridge" is taken by a MIDI file alone, and "recorded_loop_sound" is refused
  // although no such file exists in the folder here.
  const Case cases[] = {
      {"   ", "Please insert record name."},
      {"verse/2", "A record name cannot contain / or \\\\."},  // the trace doubles a backslash
      {".verse", "A record name cannot start with a dot."},
      {"chorus", "Name exist, please use other name"},
      {"bridge", "Name exist, please use other name"},
      {"recorded_loop_sound", "Name exist, please use other name"},
  };
  std::string replay = "1.0 tap scroll/list/2\n1.4 tap btn_rename\n";
  // Six names half a second apart are tried from 1.8 to 4.3 s, which leaves `at` at 4.8 s for the
  // closing dump.
  double at = 1.8;
  for (const Case& c : cases) {
    replay += rename_to(at, c.name);
    at += 0.5;
  }
  replay += std::to_string(at) + " tree refused.tsv\n";
  Played r = run(replay);
  for (const Case& c : cases) EXPECT_TRUE(has_notice(r, c.notice)) << c.name << "\n" << r.ran.out;
  const auto refused = tree("refused.tsv");
  EXPECT_TRUE(shown(refused, LIST + "rename"));
  // The field still holds the last name tried, so a refusal does not put the old name back.
  EXPECT_EQ(text_of(refused, CARD + "rename_name"), "recorded_loop_sound");
  // Nothing moved, nothing replaced.
  EXPECT_EQ(read_file(data() / "verse.mid"), "MThd verse");
  EXPECT_EQ(read_file(data() / "bridge.mid"), "MThd bridge");
  EXPECT_TRUE(fs::exists(data() / "verse.wav"));
  EXPECT_FALSE(fs::exists(data() / "bridge.wav"));
  EXPECT_FALSE(fs::exists(data() / "recorded_loop_sound.wav"));
  // Both takes were written two seconds long, so a file cut short or emptied by a refused rename
  // would differ in size.
  EXPECT_EQ(fs::file_size(data() / "chorus.wav"), fs::file_size(data() / "verse.wav"));
  EXPECT_EQ(text_of(refused, ENTRIES + "2/name"), "verse");
}

TEST_F(TakesReplay, CancelAndTheBackRequestCloseTheCardAndRenameNothing) {
  write_take(data() / "verse.wav", 2.0, 440);
  // The same name is typed before both ways out and never confirmed with OK. The second btn_rename
  // comes without another tap on the row, so it relies on the selection outliving the first card.
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.4 tap btn_rename\n"
          "1.8 tap rename/card/rename_name\n"
          "1.85 type outro\n"
          "1.9 back\n"
          "2.4 tree back.tsv\n"
          "2.5 tap btn_rename\n"
          "2.9 tap rename/card/rename_name\n"
          "2.95 type outro\n"
          "3.0 tap rename/card/btn_rename_cancel\n"
          "3.5 tree cancelled.tsv\n");
  for (const char* dump : {"back.tsv", "cancelled.tsv"}) {
    SCOPED_TRACE(dump);
    const auto t = tree(dump);
    EXPECT_EQ(t.count(LIST + "rename"), 0u);
    EXPECT_EQ(text_of(t, ENTRIES + "1/name"), "verse");
    EXPECT_TRUE(pressed(t, ENTRIES + "1"));
  }
  // The back request closed the card, not the screen.
  EXPECT_EQ(r.ran.out.find("screen scenes/guitar", r.ran.out.find("screen scenes/record_playlist")),
            std::string::npos);
  EXPECT_TRUE(fs::exists(data() / "verse.wav"));
  EXPECT_FALSE(fs::exists(data() / "outro.wav"));
}

TEST_F(TakesReplay, TheBarGoesToEitherEndOfATakeAndATakeSoughtToItsEndStops) {
  write_two_tone_take(data() / "a.wav", 10.0, 220, 660);
  // The tap on the row starts the take and btn_play at 1.5 s pauses it. Fractions beyond 0 and 1
  // put the pointer off the bar's ends, to show that the position is held within the take.
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.5 tap btn_play\n"
          // Paused, dragged past the end: it waits at the end.
          "1.7 down 0 " +
          bar_at(0.5) +
          "\n"
          "1.8 move 0 " +
          bar_at(1.1) +
          "\n"
          "1.9 up 0\n"
          "2.1 tree end.tsv\n"
          "2.1 shot seek_end.png\n"
          // Back past the start, then on: it plays from the very start.
          "2.3 down 0 " +
          bar_at(0.5) +
          "\n"
          "2.4 move 0 " +
          bar_at(-0.1) +
          "\n"
          "2.5 up 0\n"
          "2.7 tree start.tsv\n"
          "2.7 shot seek_start.png\n"
          "2.8 tap btn_play\n"
          // Playing, sent to its end: it ends as a take that played out does.
          "3.8 down 0 " +
          bar_at(1.0) +
          "\n"
          "3.85 up 0\n"
          "4.3 tree ended.tsv\n");
  keep_shot("seek_end.png");
  keep_shot("seek_start.png");
  const auto end = tree("end.tsv");
  // An exact match is meant: a drag to 1.1 of the bar must give the take's length itself, not 11 s
  // or a value just short of 10.
  EXPECT_EQ(bar_value(end), 10.0);
  EXPECT_EQ(text_of(end, LIST + "transport/time_start"), "00:10");
  EXPECT_EQ(text_of(end, LIST + "transport/time_end"), "00:10");
  const auto start = tree("start.tsv");
  EXPECT_EQ(bar_value(start), 0.0);
  EXPECT_EQ(text_of(start, LIST + "transport/time_start"), "00:00");
  EXPECT_FALSE(pressed(start, LIST + "transport/btn_play"));
  // The window covers both drags, so moving the bar while paused must not let any sound out.
  EXPECT_LT(level_between(r, 1.6, 2.75), -80.0);
  // From the start of the low half, not from where it paused.
  EXPECT_NEAR(pitch_between(r, 2.9, 3.7), 220.0, 2.0);
  const auto ended = tree("ended.tsv");
  EXPECT_EQ(bar_value(ended), 0.0);
  EXPECT_FALSE(pressed(ended, LIST + "transport/btn_play"));
  EXPECT_TRUE(pressed(ended, ENTRIES + "1"));
  EXPECT_EQ(disabled_buttons(ended), "btn_stop");
  // Played from the start at 2.8 s, the ten-second take would sound until 12.8 s, so silence from
  // 4.0 s can only come from the seek to its end.
  EXPECT_LT(level_between(r, 4.0, 4.3), -80.0);
}

TEST_F(TakesReplay, ALongNameIsCutInItsRowAndOnTheBarAndKeptWholeInTheCard) {
  const std::string long_name =
      "sunday evening jam with the neighbours, third try, capo on two, the one where the bridge "
      "finally works";
  write_take(data() / (long_name + ".wav"), 2.0, 440);
  write_file(data() / (long_name + ".mid"), "MThd");
  run("1.0 tap scroll/list/1\n"
      "1.5 tree long.tsv\n"
      "1.5 shot long_name.png\n"
      "1.6 tap btn_rename\n"
      "2.0 shot long_name_card.png\n"
      "2.0 tree card.tsv\n");
  keep_shot("long_name.png");
  keep_shot("long_name_card.png");
  const auto t = tree("long.tsv");
  // The dump is expected to give the whole name even where the row draws it cut; how the cut looks
  // is left to the kept shots.
  EXPECT_EQ(text_of(t, ENTRIES + "1/name"), long_name);
  EXPECT_EQ(text_of(t, LIST + "transport/now_playing"), long_name);
  EXPECT_EQ(text_of(tree("card.tsv"), CARD + "rename_name"), long_name);
}

}  // namespace
}  // namespace tavrin::test
