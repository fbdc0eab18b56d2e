// The recordings list in the built app, opened from the guitar screen's button: what it lists,
// playing, pausing and stopping a take with its progress, deleting after the question, sharing,
// leaving, and a long list scrolled. Shots are saved under playlist_replay_shots/ for a look.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e_guitar/playlist_replay.h"

namespace tavrin::test {
namespace {

// Two starts of the app share one data folder: the first finds it without takes, the second after
// the files are written, so the list is shown to be read from the folder at each start.
TEST_F(PlaylistReplay, ListsOnlyOurTakesWithTheirLengthAndSize) {
  Played empty = run("1.0 tree empty.tsv\n1.0 shot empty.png\n");
  EXPECT_NE(empty.ran.out.find("screen scenes/record_playlist"), std::string::npos);
  const auto none = tree("empty.tsv");
  EXPECT_TRUE(none.at(LIST + "empty").visible);
  // Entries are nodes named by their place, counted from 1, so a missing "1" means the list has
  // none.
  EXPECT_EQ(none.count(ENTRIES + "1"), 0u);
  keep_shot("empty.png");

  write_take(data() / "a.wav", 10.0, 440);
  // Each of the next three files breaks one condition for being listed: the extension in capitals,
  // the reserved loop name, and a name that goes on after ".wav".
  write_take(data() / "b.WAV", 1.0, 440);
  write_take(data() / "recorded_loop_sound.wav", 1.0, 440);
  write_take(data() / "take 2.wav.part", 1.0, 440);  // a take still being streamed
  write_file(data() / "notes.txt", "Sunday: G C D");
  run("1.0 tree list.tsv\n1.0 shot list.png\n");
  const auto list = tree("list.tsv");
  EXPECT_FALSE(list.at(LIST + "empty").visible);
  EXPECT_EQ(text_of(list, ENTRIES + "1"), "a");
  EXPECT_EQ(text_of(list, ENTRIES + "1/number"), "1");
  EXPECT_EQ(text_of(list, ENTRIES + "1/name"), "a");
  EXPECT_EQ(text_of(list, ENTRIES + "1/time"), "00:10");
  // 10 s at 44 100 frames of 4 bytes is 1 764 000 bytes, plus a 44-byte header; divided by 1 048
  // 576 that is 1.68.
  EXPECT_EQ(text_of(list, ENTRIES + "1/size"), "1.68mb");
  // This one check covers all four files left out, since any of them listed would have made a
  // second entry.
  EXPECT_EQ(list.count(ENTRIES + "2"), 0u);
  // Nothing is selected yet: nothing to play, stop, share or delete.
  EXPECT_EQ(disabled_buttons(list), "btn_play btn_stop btn_share btn_delete");
  EXPECT_EQ(text_of(list, LIST + "transport/time_end"), "00:00");
  keep_shot("list.png");
}

// Sounds and tree dumps are checked against the same clock. The sound windows keep 0.1 s or more
// away from most taps, so that a fade or a late block at a change does not spoil a level or a
// pitch.
TEST_F(PlaylistReplay, PlaysPausesResumesAndStopsWithItsProgress) {
  write_take(data() / "a.wav", 10.0, 440);
  Played r =
      run("1.0 tap scroll/list/1\n"
          "2.5 tree playing.tsv\n"
          "2.5 shot playing.png\n"
          "3.0 tap btn_play\n"
          "3.5 tree paused.tsv\n"
          "4.0 tap btn_play\n"
          "5.5 tree resumed.tsv\n"
          "6.0 tap btn_stop\n"
          "6.5 tree stopped.tsv\n"
          "7.0 tap btn_play\n"
          "8.0 tree again.tsv\n"
          "8.5 quit\n");
  keep_shot("playing.png");
  // Two starts from the take's start point; pausing and resuming start nothing.
  EXPECT_EQ(starts_of(r, "/a.wav").size(), 2u);
  // Well inside the first stretch of playing, which runs from the tap at 1.0 to the pause at 3.0.
  EXPECT_NEAR(pitch_between(r, 1.3, 2.8), 440.0, 2.0);
  EXPECT_GT(level_between(r, 1.2, 2.9), -20.0);
  EXPECT_LT(level_between(r, 3.2, 3.9), -80.0);
  EXPECT_GT(level_between(r, 4.2, 5.9), -20.0);
  EXPECT_LT(level_between(r, 6.2, 6.9), -80.0);
  EXPECT_GT(level_between(r, 7.2, 8.0), -20.0);

  const auto playing = tree("playing.tsv");
  EXPECT_TRUE(pressed(playing, ENTRIES + "1"));
  EXPECT_TRUE(pressed(playing, LIST + "transport/btn_play"));  // its pause look
  EXPECT_EQ(disabled_buttons(playing), "");
  EXPECT_EQ(text_of(playing, LIST + "transport/time_end"), "00:10");
  EXPECT_EQ(text_of(playing, LIST + "transport/now_playing"), "a");
  // 1.5 s after it started 0.2 s in.
  EXPECT_NEAR(bar_value(playing), 1.7, 0.1);
  // The label drops the fraction: 1.7 s reads 00:01, and the 3.7 s after resuming reads 00:03.
  EXPECT_EQ(text_of(playing, LIST + "transport/time_start"), "00:01");

  const auto paused = tree("paused.tsv");
  EXPECT_FALSE(pressed(paused, LIST + "transport/btn_play"));
  EXPECT_EQ(disabled_buttons(paused), "");
  // Paused at 3.0, 2 s after a start 0.2 s in, so the bar holds 2.2 although the dump comes half a
  // second later.
  EXPECT_NEAR(bar_value(paused), 2.2, 0.1);
  // Resumed where it paused, not from the start point.
  EXPECT_NEAR(bar_value(tree("resumed.tsv")), 2.2 + 1.5, 0.1);
  EXPECT_EQ(text_of(tree("resumed.tsv"), LIST + "transport/time_start"), "00:03");

  const auto stopped = tree("stopped.tsv");
  EXPECT_EQ(bar_value(stopped), 0.0);
  EXPECT_EQ(text_of(stopped, LIST + "transport/time_start"), "00:00");
  EXPECT_FALSE(pressed(stopped, LIST + "transport/btn_play"));
  EXPECT_TRUE(pressed(stopped, ENTRIES + "1"));  // the selection stays
  // Stop leaves the take selected, so it can still be played, shared or deleted; just the stop
  // button has nothing to do.
  EXPECT_EQ(disabled_buttons(stopped), "btn_stop");
  // Play after stop starts again from the start point.
  EXPECT_NEAR(bar_value(tree("again.tsv")), 1.2, 0.1);
}

// The take changes from 220 to 660 Hz at 5 s, so the pitch tells which half is heard independently
// of what the bar shows. A seek that moved only the bar would fail the pitch checks.
TEST_F(PlaylistReplay, TheProgressBarSeeksWhilePlayingAndWhilePausedAndNotWhenStopped) {
  write_two_tone_take(data() / "a.wav", 10.0, 220, 660);
  Played r =
      run("1.0 tap scroll/list/1\n"
          // Clicked at 80 %: on into the high half at once.
          "2.0 down 0 " +
          bar_at(0.8) +
          "\n"
          "2.05 up 0\n"
          "2.8 tree sought.tsv\n"
          "3.0 tap btn_play\n"
          // Paused, dragged back to 21 %: it waits there in silence.
          "3.3 down 0 " +
          bar_at(0.6) +
          "\n"
          "3.4 move 0 " +
          bar_at(0.4) +
          "\n"
          "3.5 move 0 " +
          bar_at(0.21) +
          "\n"
          "3.6 up 0\n"
          "3.9 tree paused.tsv\n"
          "4.0 tap btn_play\n"
          "5.2 tree resumed.tsv\n"
          "5.5 tap btn_stop\n"
          "5.8 down 0 " +
          bar_at(0.5) +
          "\n"
          "5.9 up 0\n"
          "6.2 tree stopped.tsv\n"
          "6.5 quit\n");
  EXPECT_NEAR(pitch_between(r, 1.3, 1.9), 220.0, 2.0);
  EXPECT_NEAR(pitch_between(r, 2.2, 2.9), 660.0, 3.0);
  // The click puts the take at 8.0 s somewhere between the press at 2.0 and the release at 2.05;
  // by the dump at 2.8 about 0.75 s more has played.
  EXPECT_NEAR(bar_value(tree("sought.tsv")), 8.0 + 0.75, 0.15);
  EXPECT_LT(level_between(r, 3.2, 3.9), -80.0);
  const auto paused = tree("paused.tsv");
  // The bar stands still here, so the tolerance is tighter: 0.05 s of a 10 s take is about 2 units
  // of the 396-unit track.
  EXPECT_NEAR(bar_value(paused), 2.1, 0.05);
  EXPECT_EQ(text_of(paused, LIST + "transport/time_start"), "00:02");
  EXPECT_FALSE(pressed(paused, LIST + "transport/btn_play"));
  // From 2.1 s at the tap at 4.0, this window hears the take from about 2.3 to 3.3 s, all before
  // the change of tone at 5 s.
  EXPECT_NEAR(pitch_between(r, 4.2, 5.2), 220.0, 2.0);
  EXPECT_NEAR(bar_value(tree("resumed.tsv")), 2.1 + 1.2, 0.15);
  // Stopped, the bar stays at the start and the take stays silent.
  EXPECT_EQ(bar_value(tree("stopped.tsv")), 0);
  // The window starts with the press on the stopped bar and runs past its release, so a seek that
  // started the sound would be heard.
  EXPECT_LT(level_between(r, 5.8, 6.4), -80.0);
}

// The two takes have different pitches and lengths, so that being replaced, running out and being
// let go can be told apart by ear and by time.
TEST_F(PlaylistReplay, AnotherEntryTakesOverATakeThatEndsShowsStoppedAndPressingAgainLetsGo) {
  write_take(data() / "one.wav", 3.0, 330);
  write_take(data() / "two.wav", 1.0, 550);
  Played r =
      run("1.0 tap scroll/list/1\n"
          "2.0 tap scroll/list/2\n"
          "3.3 tree ended.tsv\n"
          "3.5 tap scroll/list/1\n"
          "4.0 tap scroll/list/1\n"
          "4.2 tree released.tsv\n");
  EXPECT_NEAR(pitch_between(r, 1.2, 1.9), 330.0, 2.0);
  // Left alone, the first take would sound until 3.8 (2.8 s from its start point), so hearing 550
  // Hz here shows that the second entry replaced it.
  EXPECT_NEAR(pitch_between(r, 2.2, 2.7), 550.0, 2.0);
  EXPECT_LT(level_between(r, 3.0, 3.45), -80.0);  // two (0.8 s from its start point) has ended
  EXPECT_NEAR(pitch_between(r, 3.6, 3.95), 330.0, 3.0);
  // The first take, started again at 3.5, had 2.8 s to run, so silence here comes from the second
  // press and not from the take's end.
  EXPECT_LT(level_between(r, 4.1, 4.5), -80.0);
  EXPECT_EQ(starts_of(r, "/one.wav").size(), 2u);
  EXPECT_EQ(starts_of(r, "/two.wav").size(), 1u);

  const auto ended = tree("ended.tsv");
  EXPECT_FALSE(pressed(ended, ENTRIES + "1"));
  EXPECT_TRUE(pressed(ended, ENTRIES + "2"));
  EXPECT_FALSE(pressed(ended, LIST + "transport/btn_play"));
  // A take that runs out ends in the same state as one stopped by hand: selected, at 00:00, with
  // its length still shown.
  EXPECT_EQ(disabled_buttons(ended), "btn_stop");
  EXPECT_EQ(text_of(ended, LIST + "transport/time_start"), "00:00");
  EXPECT_EQ(text_of(ended, LIST + "transport/time_end"), "00:01");

  // Pressing the playing entry again stops it and lets it go: nothing to play, share or delete.
  const auto released = tree("released.tsv");
  EXPECT_FALSE(pressed(released, ENTRIES + "1"));
  EXPECT_FALSE(pressed(released, ENTRIES + "2"));
  EXPECT_EQ(text_of(released, LIST + "transport/time_end"), "00:00");
  EXPECT_EQ(disabled_buttons(released), "btn_play btn_stop btn_share btn_delete");
}

// The same take goes through the question twice, cancelled and then confirmed, so the second pass
// also shows that cancelling left the selection and the delete button working.
TEST_F(PlaylistReplay, DeletingAsksFirstAndCancelKeepsTheTake) {
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) write_take(data() / name, 2.0, 440);
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.5 tap btn_delete\n"
          "2.0 tree asking.tsv\n"
          "2.0 shot asking.png\n"
          "2.1 tap dialog/dlg/btn_cancel\n"
          "2.8 tree cancelled.tsv\n"
          "3.0 tap btn_delete\n"
          "3.5 tap dialog/dlg/btn_delete\n"
          "4.0 tree deleted.tsv\n");
  keep_shot("asking.png");
  const auto asking = tree("asking.tsv");
  // The question gives the whole file name, while the entry shows it without the extension.
  EXPECT_EQ(text_of(asking, LIST + "dialog/dlg/text"), "Are you sure want to delete a.wav ?");

  const auto cancelled = tree("cancelled.tsv");
  // The closed dialog must be gone from the tree, not merely hidden, so its presence is counted
  // rather than its visibility read.
  EXPECT_EQ(cancelled.count(LIST + "dialog"), 0u);
  EXPECT_TRUE(pressed(cancelled, ENTRIES + "1"));
  EXPECT_EQ(text_of(cancelled, ENTRIES + "3"), "c");

  const auto deleted = tree("deleted.tsv");
  EXPECT_FALSE(fs::exists(data() / "a.wav"));
  EXPECT_TRUE(fs::exists(data() / "b.wav"));
  EXPECT_TRUE(fs::exists(data() / "c.wav"));
  // The entries close up after a deletion: b moves from place 2 to place 1 and c from 3 to 2,
  // numbers included.
  EXPECT_EQ(text_of(deleted, ENTRIES + "1"), "b");
  EXPECT_EQ(text_of(deleted, ENTRIES + "2"), "c");
  EXPECT_EQ(text_of(deleted, ENTRIES + "2/number"), "2");
  EXPECT_EQ(deleted.count(ENTRIES + "3"), 0u);
  // The take that moves into the deleted one's place must not inherit its selection; otherwise a
  // second press on delete would ask about a take nobody chose.
  EXPECT_FALSE(pressed(deleted, ENTRIES + "1"));
  EXPECT_EQ(disabled_buttons(deleted), "btn_play btn_stop btn_share btn_delete");
  EXPECT_LT(level_between(r, 3.7, 4.0), -80.0);
}

// The entry is tapped first because share is disabled while nothing is selected. The space in the
// name checks that such a path goes through as well.
TEST_F(PlaylistReplay, SharingSaysThePathIsOnTheClipboard) {
  write_take(data() / "solo take.wav", 2.0, 440);
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.5 tap btn_share\n");
  // Headless runs have no file manager to open; the path still goes to the clipboard.
  EXPECT_TRUE(has_notice(r, "The take's path is copied to the clipboard.")) << r.ran.out;
}

// Both ways out are tried in one run, the exit button and the back key, each with a take playing
// that has more than 9 s left. Silence afterwards can therefore only come from leaving.
TEST_F(PlaylistReplay, ExitAndBackReturnToTheGuitarScreenAndEndThePlayback) {
  write_take(data() / "a.wav", 10.0, 440);
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.5 tap btn_exit\n"
          "2.0 tap neck_setup/buttons/gui/btn_neck_setup\n"
          "2.3 tap neck_setup/setup/btn_playlist\n"
          "2.6 tap scroll/list/1\n"
          "3.0 back\n"
          "3.5 quit\n");
  // The trace's screen changes in order. " screen " is 8 characters long, so what follows it is
  // the scene's path; the first one is the guitar screen shown at the start.
  std::vector<std::string> screens;
  std::istringstream in(r.ran.out);
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find(" screen "); at != std::string::npos)
      screens.push_back(line.substr(at + 8));
  EXPECT_EQ(screens,
            (std::vector<std::string>{"scenes/guitar", "scenes/record_playlist", "scenes/guitar",
                                      "scenes/record_playlist", "scenes/guitar"}));
  // One stop for each time the list is left.
  EXPECT_EQ(sample_events(r, "stop", "/a.wav").size(), 2u);
  // Spans the return to the guitar screen and the opening of the list again, up to just before the
  // entry is tapped.
  EXPECT_LT(level_between(r, 1.6, 2.5), -80.0);
  EXPECT_LT(level_between(r, 3.1, 3.5), -80.0);
}

TEST_F(PlaylistReplay, AFileThatIsNotAWavIsListedButRefusesToPlay) {
  write_file(data() / "broken.wav", "this is not sound");
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.5 tree refused.tsv\n");
  const auto refused = tree("refused.tsv");
  EXPECT_EQ(text_of(refused, ENTRIES + "1/time"), "--:--");
  // The text is 17 characters long, and a size this small is shown in plain bytes.
  EXPECT_EQ(text_of(refused, ENTRIES + "1/size"), "17b");
  EXPECT_TRUE(has_notice(r, "This take cannot be played: it is not a readable WAV file."));
  EXPECT_TRUE(starts_of(r, "broken.wav").empty());
  EXPECT_LT(level_between(r, 1.0, 2.0), -80.0);
  EXPECT_FALSE(pressed(refused, LIST + "transport/btn_play"));
  // It can still be deleted or shared.
  EXPECT_EQ(disabled_buttons(refused), "btn_stop");
}

// A WAV header of any format, with `data_bytes` of samples after it: sparse where it is large.
void write_wav_of(const fs::path& file, uint16_t channels, uint32_t rate, uint16_t bits,
                  uint64_t data_bytes) {
  // Builds the plain 44-byte header: the RIFF tag and size, a 16-byte format chunk, then the data
  // chunk's tag and size.
  std::string h = "RIFF";
  // Appends the lowest n bytes of v, least significant first, as WAV wants: put(44100, 4) gives 44
  // AC 00 00 in hex. Higher bytes are dropped, so sizes must fit in 32 bits; 3 GiB plus 36 does.
  const auto put = [&](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) h += char(uint8_t(v >> (8 * i)));
  };
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  put(36 + data_bytes, 4);
  h += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 44 100 Hz gives 176 400 and 4.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  h += "data";
  put(data_bytes, 4);
  write_file(file, h);
  // Growing the file fills it with zeros, so these takes are silent however long they are. Tests
  // using them must judge playing by the trace and the bar, not by sound.
  fs::resize_file(file, h.size() + data_bytes);
}

TEST_F(PlaylistReplay, TakesOfAnyLengthPlayAndOtherFormatsAreSaidByWhatTheyAre) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // writes the one take
    const char* time;                           // the entry's length
    const char* refused;                        // the notice instead of playing; "" plays
  };
  // The 3 is made 64-bit before the shift, as 3 << 30 does not fit in an int.
  const uint64_t three_gib = uint64_t{3} << 30;  // past the 2 GiB that a signed size holds
  // Data sizes are bytes per second times seconds, as in 48000 * 6 * 5 for 5 s of 6-byte frames.
  // The 3 GiB take is 3 221 225 472 / 176 400 = 18 260.9 s, shown as 304:20: the fraction is
  // dropped and minutes are not carried into hours.
  const std::vector<Case> cases = {
      {"a take of 3 GiB", [&](const fs::path& f) { write_wav_of(f, 2, 44100, 16, three_gib); },
       "304:20", ""},
      {"a mono take", [](const fs::path& f) { write_wav_of(f, 1, 44100, 16, 44100 * 2 * 3); },
       "00:03", ""},
      {"a 24-bit 48 kHz WAV",
       [](const fs::path& f) { write_wav_of(f, 2, 48000, 24, 48000 * 6 * 5); }, "00:05",
       "This take cannot be played: it is a 24-bit 48 kHz WAV; takes must be 16-bit 44.1 kHz."},
      {"a 16-bit 22.05 kHz WAV",
       [](const fs::path& f) { write_wav_of(f, 1, 22050, 16, 22050 * 2 * 4); }, "00:04",
       "This take cannot be played: it is a 16-bit 22.05 kHz WAV; takes must be 16-bit 44.1 "
       "kHz."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases run in the same fixture folder, so the last case's take is removed first to keep
    // the new one at entry 1. Other files in the folder stay.
    for (const auto& e : fs::directory_iterator(data()))
      if (e.path().extension() == ".wav") fs::remove(e.path());
    c.make(data() / "take.wav");
    Played r = run("1.0 tap scroll/list/1\n2.5 tree after.tsv\n3.0 quit\n");
    const auto after = tree("after.tsv");
    // The length is expected for refused formats too: the header can be read even when the take
    // cannot be played.
    EXPECT_EQ(text_of(after, ENTRIES + "1/time"), c.time);
    if (*c.refused) {
      EXPECT_TRUE(has_notice(r, c.refused)) << r.ran.out;
      EXPECT_TRUE(starts_of(r, "take.wav").empty());
      EXPECT_FALSE(pressed(after, LIST + "transport/btn_play"));
    } else {
      EXPECT_EQ(r.ran.out.find("cannot be played"), std::string::npos) << r.ran.out;
      EXPECT_EQ(starts_of(r, "take.wav").size(), 1u);
      EXPECT_TRUE(pressed(after, LIST + "transport/btn_play"));
      EXPECT_NEAR(bar_value(after), 0.2 + 1.5, 0.1);  // it plays on, from its start point
    }
  }
}

// The two-digit names keep the takes in number order, so entry n is take n. Drags start on the
// entries themselves, where a press that is not turned into a scroll would play one.
TEST_F(PlaylistReplay, ALongListScrollsAndADragPlaysNothing) {
  for (int i = 1; i <= 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "take_%02d.wav", i);
    write_take(data() / name, 0.5, 220 + 10 * i);
  }
  std::string replay = "1.0 tree top.tsv\n1.0 shot top.png\n";
  // Four upward drags of 800 units each, from the bottom of the list to its top.
  for (int d = 0; d < 4; ++d) {
    // Each drag takes 0.12 s, with moves to 680, 480, 280 and 80, and the next starts 0.2 s after
    // it began. The last ends at about 1.92, before the dump at 2.2.
    const double t = 1.2 + d * 0.2;
    replay += std::to_string(t) + " down 0 360 880\n";
    for (int s = 1; s <= 4; ++s)
      replay +=
          std::to_string(t + s * 0.02) + " move 0 360 " + std::to_string(880 - 200 * s) + "\n";
    replay += std::to_string(t + 0.12) + " up 0\n";
  }
  replay +=
      "2.2 tree scrolled.tsv\n2.2 shot scrolled.png\n2.4 tap scroll/list/30\n2.8 tree played.tsv\n";
  Played r = run(replay);
  keep_shot("top.png");
  keep_shot("scrolled.png");
  // The list's window on screen, 712 units high from 184 down to 896.
  const double view_top = 184, view_bottom = 184 + 712;
  const auto top = tree("top.tsv");
  EXPECT_EQ(text_of(top, ENTRIES + "30/name"), "take_30");
  EXPECT_GT(top.at(ENTRIES + "30").y, view_bottom);
  const auto scrolled = tree("scrolled.tsv");
  const TreeRow& last = scrolled.at(ENTRIES + "30");
  EXPECT_GE(last.y, view_top);
  EXPECT_LE(last.y + last.h, view_bottom);
  EXPECT_LT(scrolled.at(ENTRIES + "1").y, view_top);
  // The drags scrolled; they pressed nothing.
  for (int i = 1; i <= 30; ++i) EXPECT_FALSE(pressed(scrolled, ENTRIES + std::to_string(i))) << i;
  // One start in all and one of take 30 together mean that the tap at 2.4 started the only sound.
  EXPECT_EQ(starts_of(r, ".wav").size(), 1u);
  EXPECT_EQ(starts_of(r, "take_30.wav").size(), 1u);
  // The half-second take, 0.3 s from its start point, has run out by 2.8; its entry stays selected
  // all the same.
  EXPECT_TRUE(pressed(tree("played.tsv"), ENTRIES + "30"));
}

TEST_F(PlaylistReplay, TheMouseWheelScrollsTheListUnderThePointerAndNothingElse) {
  for (int i = 1; i <= 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "take_%02d.wav", i);
    write_take(data() / name, 0.5, 220 + 10 * i);
  }
  Played r =
      run("1.0 wheel 360 500 -3\n"
          "1.2 tree down.tsv\n"
          "1.3 wheel 360 500 -100\n"
          "1.5 tree end.tsv\n"
          // Over the player, below the list: the list stays.
          "1.6 wheel 360 1100 10\n"
          "1.8 tree below.tsv\n"
          "1.9 wheel 360 500 1\n"
          "2.1 tree up.tsv\n");
  const double top = 184, bottom = 184 + 712;
  auto y_of = [&](const char* file, int entry) {
    // Returns the number itself, since the map that tree() gives is gone when the call ends.
    return tree(file).at(ENTRIES + std::to_string(entry)).y;
  };
  const double first = y_of("down.tsv", 1);
  // A notch scrolls 120 units, so three notches down put the first entry at 184 - 360 = -176.
  EXPECT_NEAR(first, top - 3 * 120, 1e-6);
  // Copied, not bound as a reference: the row belongs to a temporary map. A hundred notches ask
  // for 12 000 units, and the list must stop with its last entry flush with the bottom.
  const TreeRow last = tree("end.tsv").at(ENTRIES + "30");
  EXPECT_NEAR(last.y + last.h, bottom, 1e-6);
  // Exact equality, as a wheel turn over the player must not move the list at all.
  EXPECT_EQ(y_of("below.tsv", 30), last.y);
  EXPECT_NEAR(y_of("up.tsv", 30), last.y + 120, 1e-6);
  EXPECT_TRUE(starts_of(r, ".wav").empty());
}

// In a list longer than its built entries, the selection goes with the take, not with the entry
// that showed it: scrolled away and back it shows again, and choosing a take far from it lets it
// go as choosing a neighbour does.
TEST_F(PlaylistReplay, TheSelectionFollowsItsTakeThroughReusedEntries) {
  // Long enough that both ends cannot be built at once. Only the first and last takes have sound,
  // as they are the only ones tapped; the empty ones between are quick to write.
  constexpr int TAKES = 200;
  for (int i = 2; i < TAKES; ++i) write_empty_take(data() / numbered_take(i));
  write_take(data() / numbered_take(1), 3.0, 440);
  write_take(data() / numbered_take(TAKES), 3.0, 660);
  Played r =
      run("1.0 tap scroll/list/1\n"
          "1.3 wheel 360 500 -1000\n"
          "1.5 tree away.tsv\n"
          "1.6 wheel 360 500 1000\n"
          "1.8 tree back.tsv\n"
          "1.9 wheel 360 500 -1000\n"
          "2.1 tap scroll/list/200\n"
          "2.5 tree last.tsv\n"
          "2.6 wheel 360 500 1000\n"
          "2.8 tree top.tsv\n");
  struct Case {
    const char* file;
    const char* playing;  // the take the player shows
    std::vector<int> pressed;
    std::vector<int> released;
  };
  // The dumps in order: take 1 playing out of sight, take 1 in view again, take 200 chosen while
  // take 1 has no entry, and the top again, where take 1 must come back released.
  const std::vector<Case> cases = {
      {"away.tsv", "take_00001", {}, {TAKES - 1, TAKES}},
      {"back.tsv", "take_00001", {1}, {2}},
      {"last.tsv", "take_00200", {TAKES}, {TAKES - 1}},
      {"top.tsv", "take_00200", {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto t = tree(c.file);
    EXPECT_EQ(text_of(t, LIST + "transport/now_playing"), c.playing);
    EXPECT_EQ(t.count(ENTRIES + "100"), 0u) << "far from the view, no entry";
    for (int n : c.pressed) EXPECT_TRUE(pressed(t, ENTRIES + std::to_string(n))) << n;
    for (int n : c.released) {
      // The entry must exist first: pressed() is also false for a missing path, so the next check
      // alone would pass on an entry that was never built.
      EXPECT_EQ(t.count(ENTRIES + std::to_string(n)), 1u) << n;
      EXPECT_FALSE(pressed(t, ENTRIES + std::to_string(n))) << n;
    }
  }
  // Each tap started its take once; entries built again while scrolling started nothing.
  EXPECT_EQ(starts_of(r, ".wav").size(), 2u);
  EXPECT_EQ(starts_of(r, numbered_take(1)).size(), 1u);
  EXPECT_EQ(starts_of(r, numbered_take(TAKES)).size(), 1u);
}

// Twenty thousand takes: only the entries near the view exist, yet the list scrolls to the last
// take, which plays, shares and is deleted from its entry as in a short list.
TEST_F(PlaylistReplay, TheLastOfTwentyThousandTakesPlaysSharesAndIsDeleted) {
  constexpr int TAKES = 20000;
  // All but the last are bare headers, which keeps writing them fast; the last has sound because
  // it is the one played.
  for (int i = 1; i < TAKES; ++i) write_empty_take(data() / numbered_take(i));
  write_take(data() / "take_20000.wav", 2.0, 440);
  // Deletion is confirmed at 2.8 while the take, tapped at 1.5 with 1.8 s to run, would still be
  // playing until 3.3.
  Played r =
      run("1.0 wheel 360 500 -30000\n"
          "1.3 tree end.tsv\n"
          "1.3 shot end.png\n"
          "1.5 tap scroll/list/20000\n"
          "2.0 tree playing.tsv\n"
          "2.1 tap btn_share\n"
          "2.4 tap btn_delete\n"
          "2.8 tap dialog/dlg/btn_delete\n"
          "3.2 tree deleted.tsv\n"
          "3.2 shot deleted.png\n");
  keep_shot("end.png");
  keep_shot("deleted.png");
  const double view_top = 184, view_bottom = 184 + 712;
  // The entries that exist: take numbers in a run that ends at the last take shown.
  auto built = [](const std::map<std::string, TreeRow>& t) {
    // A path with no further slash after the list's own is an entry; its children, such as
    // "20000/name", are skipped. The map orders paths as text, which puts "10" before "9", hence
    // the sort by number.
    std::vector<int> numbers;
    for (const auto& [path, row] : t)
      if (path.starts_with(ENTRIES) && path.find('/', ENTRIES.size()) == std::string::npos)
        numbers.push_back(std::stoi(path.substr(ENTRIES.size())));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  struct Case {
    const char* file;
    int last;
  };
  // The same checks hold before and after the deletion: the list must end at the new last take,
  // again flush with the bottom, with its count one lower.
  for (const Case& c : {Case{"end.tsv", TAKES}, Case{"deleted.tsv", TAKES - 1}}) {
    SCOPED_TRACE(c.file);
    const auto t = tree(c.file);
    const std::vector<int> numbers = built(t);
    ASSERT_FALSE(numbers.empty());
    EXPECT_LT(numbers.size(), 100u);
    EXPECT_EQ(numbers.back(), c.last);
    // The numbers are sorted and distinct, so the span equals the count only without gaps: 19 991
    // to 20 000 spans 10 and needs 10 entries.
    EXPECT_EQ(numbers.back() - numbers.front() + 1, int(numbers.size()));
    const std::string last = std::to_string(c.last);
    const TreeRow& row = t.at(ENTRIES + last);
    EXPECT_GE(row.y, view_top);
    EXPECT_NEAR(row.y + row.h, view_bottom, 1e-6);
    EXPECT_EQ(text_of(t, ENTRIES + last + "/number"), last);
    EXPECT_EQ(text_of(t, LIST + "count"), last + " takes");
  }
  EXPECT_EQ(text_of(tree("end.tsv"), ENTRIES + "20000/name"), "take_20000");
  EXPECT_EQ(text_of(tree("deleted.tsv"), ENTRIES + "19999/name"), "take_19999");

  const auto playing = tree("playing.tsv");
  EXPECT_TRUE(pressed(playing, ENTRIES + "20000"));
  EXPECT_EQ(text_of(playing, LIST + "transport/now_playing"), "take_20000");
  // Sharing and deleting start no sound, and the take that becomes last is not played in the
  // deleted one's place.
  EXPECT_EQ(starts_of(r, ".wav").size(), 1u);
  EXPECT_EQ(starts_of(r, "take_20000.wav").size(), 1u);
  EXPECT_TRUE(has_notice(r, "The take's path is copied to the clipboard.")) << r.ran.out;
  // Checked on disk after the run, with the neighbour, so that deleting by a wrong place in the
  // long list would show.
  EXPECT_FALSE(fs::exists(data() / "take_20000.wav"));
  EXPECT_TRUE(fs::exists(data() / "take_19999.wav"));
}

}  // namespace
}  // namespace tavrin::test
