// A written MIDI file as a player reads it (its tracks, names, message bytes and times), and the
// system's live port.

#include "platform/midi/midi_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/midi/midi_messages.h"
#include "platform/midi/midi_out.h"
#include "tests/support/midi_file_reader.h"

namespace tavrin::test {
namespace {

TEST(MidiFile, TracksKeepTheirMessagesAtTheirTimesWithinATick) {
  midi::Track a{"String 1", {}}, b{"String 2", {}};
  // Out of order on purpose, with a time between ticks and a tie that keeps its order.
  a.events = {{1.2345, midi::note_off(1, 64)},
              {0.25, midi::note_on(1, 64, 90)},
              {0.25, midi::pitch_bend(1, 1000)},
              {0.0, midi::program_change(1, 27)}};
  b.events = {{3.0, midi::note_on(2, 59, 127)}, {61.5, midi::note_off(2, 59)}};
  std::string error;
  const auto read = read_midi_file(midi::standard_midi_file("take", {a, b}), &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->format, 1);
  ASSERT_EQ(read->tracks.size(), 3u);  // the tempo track first
  EXPECT_EQ(read->tracks[0].name, "take");
  EXPECT_TRUE(read->tracks[0].events.empty());
  EXPECT_EQ(read->tracks[1].name, "String 1");
  const double tick = read->tempo_us_per_quarter / 1e6 / read->division;
  EXPECT_LT(tick, 0.001);
  const auto& e = read->tracks[1].events;
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].kind(), 0xC0);
  EXPECT_EQ(e[1].kind(), 0x90);  // a tie keeps the order given
  EXPECT_EQ(e[2].kind(), 0xE0);
  EXPECT_EQ(e[2].bytes, (std::vector<uint8_t>{0xE1, (1000 + 8192) & 0x7F, (1000 + 8192) >> 7}));
  EXPECT_NEAR(e[3].seconds, 1.2345, tick / 2 + 1e-9);
  EXPECT_EQ(e[3].channel(), 1);
  const auto& f = read->tracks[2].events;
  ASSERT_EQ(f.size(), 2u);
  EXPECT_NEAR(f[1].seconds, 61.5, 1e-9);
}

TEST(MidiMessages, BendsSpanTheirRangeAndValuesStayInTheirBytes) {
  const struct {
    double semitones;
    int bend;
  } cases[] = {{0, 0}, {24, 4096}, {-48, -8192}, {48, 8191}, {100, 8191}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(midi::bend_for(c.semitones, 48), c.bend) << c.semitones;
  EXPECT_EQ(midi::note_on(20, 200, 0), (midi::Message{0x9F, 127, 1}));  // clamped, never 0
  EXPECT_EQ(midi::pitch_bend(0, -8192), (midi::Message{0xE0, 0, 0}));
  // Registered parameter 0 (the bend range), then the null parameter.
  const auto rpn = midi::pitch_bend_range(3, 48);
  ASSERT_EQ(rpn.size(), 6u);
  EXPECT_EQ(rpn[2], (midi::Message{0xB3, 6, 48}));
  EXPECT_EQ(rpn[5], (midi::Message{0xB3, 100, 127}));
}

}  // namespace
}  // namespace tavrin::test

namespace tavrin::test {
namespace {

TEST(SystemMidiOut, APortOpensOrSaysWhyNot) {
  // Machines without a sequencer (a container, a server) say so; with one, the port takes a note.
  const auto out = midi::open_system_midi_out("Tavrin test");
  ASSERT_NE(out, nullptr);
  if (!out->available()) {
    EXPECT_NE(out->why_not().find("ALSA"), std::string::npos) << out->why_not();
    return;
  }
  EXPECT_TRUE(out->why_not().empty());
  out->send(midi::note_on(1, 64, 100));
  out->send(midi::note_off(1, 64));
}

}  // namespace
}  // namespace tavrin::test
