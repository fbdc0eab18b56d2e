// The strings' notes as MIDI: one channel per string, one note at a time on each, bends relative
// to the note that sounds.

#include "scenes/global/string_notes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrin::test {
namespace {

using app::StringNotes;

struct Heard {
  std::vector<midi::Message> messages;
};

TEST(StringNotes, ANewNoteOnAStringEndsTheLastAndOnlyItsOwnVoiceBendsOrEndsIt) {
  StringNotes notes;
  Heard h;
  notes.add_listener([&](double, const midi::Message& m) { h.messages.push_back(m); });
  int a = 0, b = 0;
  // String 2 (B3, 59) at fret 3: D4; then a second finger on the same string at fret 5.
  notes.started(2, &a, std::pow(2.0, 3 / 12.0), 1.0);
  notes.started(2, &b, std::pow(2.0, 5 / 12.0), 0.5);
  notes.bent(2, &a, 1.5);  // the first finger's voice no longer sounds on the string
  notes.ended(2, &a);
  notes.bent(2, &b, std::pow(2.0, 6 / 12.0));  // a semitone up: 1/48 of a full bend
  notes.ended(2, &b);
  const std::vector<midi::Message> expected = {
      midi::note_on(2, 62, 100), midi::note_off(2, 62), midi::note_on(2, 64, 50),
      midi::pitch_bend(2, midi::bend_for(1.0, StringNotes::BEND_RANGE)), midi::note_off(2, 64)};
  EXPECT_EQ(h.messages, expected);
}

TEST(StringNotes, AStartOffTheSemitoneGridStartsBentAndListenersGoWhenRemoved) {
  StringNotes notes;
  Heard h;
  const int id = notes.add_listener([&](double, const midi::Message& m) { h.messages.push_back(m); });
  int v = 0;
  // A quarter tone above E2 (40): the note is E2, bent up first.
  notes.started(6, &v, std::pow(2.0, 0.25 / 12.0), 1.0);
  ASSERT_EQ(h.messages.size(), 2u);
  EXPECT_EQ(h.messages[0], midi::pitch_bend(6, midi::bend_for(0.25, StringNotes::BEND_RANGE)));
  EXPECT_EQ(h.messages[1], midi::note_on(6, 40, 100));
  notes.remove_listener(id);
  notes.end_all();
  EXPECT_EQ(h.messages.size(), 2u);
}

}  // namespace
}  // namespace tavrin::test
