// A take's MIDI file as a General MIDI player reads it, against what the take played: the same
// notes at the same times, each string on its own channel with its bends, and the live MIDI
// output's honest word where there is no port.

#include <cmath>
#include <map>

#include "platform/storage/file_reader.h"
#include "tests/e2e_guitar/guitar_replay.h"
#include "tests/support/midi_file_reader.h"

namespace tavrin::test {
namespace {

// The time of the trace's first line holding `what`.
double trace_time(const Played& r, const std::string& what) {
  std::istringstream in(r.ran.out);
  std::string line;
  while (std::getline(in, line))
    if (line.find(what) != std::string::npos) return std::stod(line);
  return NAN;
}

TEST(TakeMidiReplay, TheTakesMidiFileHoldsItsNotesAtTheirTimesAndEachStringsBendsOnItsChannel) {
  TempDir dir;
  std::string replay =
      "0.3 tap btn_record\n"
      // String 1 at fret 3, bent across the string; string 4 at fret 5 and string 6 open
      // together; then string 1 again, at fret 1.
      "2.2 press 0 neck/1/2/TouchButton\n";
  for (int i = 1; i <= 8; ++i)
    replay += "2." + std::to_string(30 + 3 * i) + " move 0 " + std::to_string(660 - 6 * i) +
              " 470\n";
  replay +=
      "2.7 release 0\n"
      "3.0 press 1 neck/4/4/TouchButton\n"
      "3.0 press 2 op_6\n"
      "3.6 release 1\n"
      "3.6 release 2\n"
      "3.9 press 0 neck/1/0/TouchButton\n"
      "4.3 release 0\n"
      "4.6 tap btn_record\n"
      "5.0 tap rec_name\n"
      "5.1 type riff\n"
      "5.3 tap rec_save\n";
  store_settings(dir, [](Value& s) { s["expand"] = true; });
  Played r = play_replay(dir, replay);
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  ASSERT_NE(r.ran.out.find("file riff.mid"), std::string::npos) << r.ran.out;
  std::string error;
  const auto bytes = storage::read_whole_file(dir.path() / "data" / "riff.mid", 1 << 20, &error);
  ASSERT_TRUE(bytes) << error;
  const auto file = read_midi_file(*bytes, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->format, 1);
  ASSERT_EQ(file->tracks.size(), 7u);

  const double take_start = trace_time(r, "recorder take started");
  // What the take played, from the trace: sample starts of each string, relative to the take.
  struct Expect {
    int string;
    int note;  // E4 64 + 3, D3 50 + 5, E2 40, E4 64 + 1
    std::string sample;
    size_t nth;
  };
  const Expect played[] = {{1, 67, "clean/1.wav", 0},
                           {4, 55, "clean/4.wav", 0},
                           {6, 40, "clean/6.wav", 0},
                           {1, 65, "clean/1.wav", 1}};
  std::map<int, int> seen_on;
  for (const Expect& e : played) {
    SCOPED_TRACE(e.string);
    const auto starts = starts_of(r, e.sample);
    ASSERT_GT(starts.size(), e.nth);
    const auto& track = file->tracks[size_t(e.string)];
    EXPECT_EQ(track.name, "String " + std::to_string(e.string));
    // The string's n-th note-on: its own channel, its note, its time within 1 ms.
    int n = 0;
    const MidiFileEvent* on = nullptr;
    for (const auto& ev : track.events)
      if (ev.kind() == 0x90 && n++ == int(e.nth)) on = &ev;
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->channel(), e.string);
    EXPECT_EQ(on->bytes[1], e.note);
    EXPECT_GT(on->bytes[2], 0);
    EXPECT_NEAR(on->seconds, starts[e.nth] - take_start, 0.001);
    seen_on[e.string]++;
  }
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    const auto& events = file->tracks[size_t(s)].events;
    int bends = 0, ons = 0, offs = 0;
    bool range_set = false;
    for (size_t i = 0; i < events.size(); ++i) {
      const auto& ev = events[i];
      EXPECT_EQ(ev.channel(), s);
      bends += ev.kind() == 0xE0 && ev.seconds > 0;
      ons += ev.kind() == 0x90;
      offs += ev.kind() == 0x80;
      // Data entry of registered parameter 0: the bend range, before any note.
      if (ev.kind() == 0xB0 && ev.bytes[1] == 6 && i >= 2 && events[i - 1].bytes[1] == 100 &&
          events[i - 1].bytes[2] == 0)
        range_set = ev.seconds == 0 && ev.bytes[2] > 0;
    }
    EXPECT_TRUE(range_set);
    EXPECT_EQ(ons, seen_on[s]);
    EXPECT_EQ(offs, ons);  // every note ends
    // Only the bent string bends, and it bends up (toward the neck's middle) more than once.
    if (s == 1) {
      EXPECT_GT(bends, 2);
    } else {
      EXPECT_EQ(bends, 0);
    }
  }
}

TEST(TakeMidiReplay, MidiOutSaysWhyItIsOffWhereThereIsNoPortAndStaysOff) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir,
                         "0.2 tap btn_neck_setup\n"
                         "0.4 tap btn_midi_out\n"
                         "0.6 tree after.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  EXPECT_NE(r.ran.out.find("notice MIDI out is off: no MIDI port in a headless run."),
            std::string::npos)
      << r.ran.out;
  const auto tree = read_tree(dir.path() / "after.tsv");
  for (const auto& [path, row] : tree)
    if (path.ends_with("/btn_midi_out")) {
      EXPECT_FALSE(row.pressed);
    }
}

}  // namespace
}  // namespace tavrin::test
