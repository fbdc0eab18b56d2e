/*
 * Checks two ways of reaching the stored documents: the read helpers, which look up one path in a
 * const document and fall back to a default, and edit_appdata, which reads the settings file
 * again, applies a change and saves the result. The read tests work on documents built in memory.
 * The edit tests start a Global on real files, then compare its memory, the file and the lines
 * sent to the trace stream. The trace output and the write fault are set through free functions,
 * not on the Global, so whoever sets one has to clear it before later code writes.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/trace.h"
#include "scenes/global/document_reads.h"
#include "tests/scenes/global/global_fixture.h"

namespace tavrin::app::test {
namespace {

// Each row changes one path of the settings document as a damaged or hand-edited file would
// have it, then reads it through one helper: the read gives what the screens have always used
// for it, and the document, written out, is the same before and after.
TEST(DocumentReads, AMissingOrMistypedPathGivesTheDefaultAndLeavesTheDocumentAsItIs) {
  using Change = std::function<void(Value&)>;
  using Read = std::function<Value(const Value&)>;
  // One line of the table: change damages a complete document, read calls a single helper on it,
  // and expected is the fallback. Wrapping each result in a Value lets helpers that return
  // numbers, booleans, text and positions share the same comparison.
  struct Row {
    const char* name;
    Change change;
    Read read;
    Value expected;
  };
  const auto erase = [](std::initializer_list<const char*> path, const char* key) {
    return [=](Value& doc) {
      Value* at = &doc;
      for (const char* step : path) at = &(*at)[step];
      at->dict().erase(key);
    };
  };
  const auto set = [](std::initializer_list<const char*> path, Value value) {
    return [=](Value& doc) {
      Value* at = &doc;
      for (const char* step : path) at = &(*at)[step];
      *at = value;
    };
  };
  const Read guitar_type = [](const Value& d) { return Value(stored_guitar_type(d)); };
  const Read right_hand = [](const Value& d) { return Value(stored_right_hand(d)); };
  const Read skin = [](const Value& d) { return Value(stored_fretboard_skin(d)); };
  const Read strum_time = [](const Value& d) { return Value(stored_autostrum_time(d)); };
  const Read scale_root = [](const Value& d) { return Value(stored_scale_root(d)); };
  // The fallback (1, 2) comes from the caller here, unlike the helpers above that take only the
  // document, so the row below can tell that this very argument came back.
  const Read neck_position = [](const Value& d) {
    return Value(stored_neck_position(d, Vec2(1, 2)));
  };
  // Wrong types are not converted, with one exception: a real where an integer belongs is cut, not
  // rounded, so 2.7 gives guitar type 2 and 1.9 gives skin 1. Text is not parsed: "2" gives 0, and
  // a strum time of "15" gives 10.0. A damaged parent counts like a missing one, as with settings
  // replaced by a list. Helpers that return a whole part of the document give null instead of an
  // empty value.
  const std::vector<Row> rows = {
      {"guitar type absent", erase({"settings"}, "app_mode"), guitar_type, Value(0)},
      {"guitar type as text", set({"settings", "app_mode"}, "2"), guitar_type, Value(0)},
      {"guitar type as a real", set({"settings", "app_mode"}, 2.7), guitar_type, Value(2)},
      {"settings as a list", set({"settings"}, List{1}), guitar_type, Value(0)},
      {"no settings at all", erase({}, "settings"), right_hand, Value(false)},
      {"hand as a number", set({"settings", "hand_mode"}, 5), right_hand, Value(false)},
      {"right hand", set({"settings", "hand_mode", "current"}, "right"), right_hand, Value(true)},
      {"hand side unknown", set({"settings", "hand_mode", "current"}, "middle"),
       [](const Value& d) { return stored_hand_positions(d); }, Value()},
      {"skin absent", erase({"settings"}, "fretboard_skin"), skin, Value(0)},
      {"skin as text", set({"settings", "fretboard_skin"}, "1"), skin, Value(0)},
      {"skin as a real", set({"settings", "fretboard_skin"}, 1.9), skin, Value(1)},
      {"switch absent", erase({"settings"}, "expand"),
       [](const Value& d) { return Value(stored_switch(d, "expand")); }, Value(false)},
      {"switch as a number", set({"settings", "fret_label"}, 1),
       [](const Value& d) { return Value(stored_switch(d, "fret_label")); }, Value(false)},
      {"no flags", erase({}, "flags"),
       [](const Value& d) { return Value(stored_flag(d, "show_latency_note")); }, Value(false)},
      {"auto strum as a switch", set({"settings", "autostrum"}, true),
       [](const Value& d) { return Value(stored_autostrum_active(d)); }, Value(false)},
      {"strum time absent", erase({"settings", "autostrum"}, "time"), strum_time, Value(10.0)},
      {"strum time as text", set({"settings", "autostrum", "time"}, "15"), strum_time, Value(10.0)},
      {"transition absent", erase({"settings"}, "loop_transition_time"),
       [](const Value& d) { return Value(stored_loop_transition_time(d)); }, Value(0.2)},
      {"pad sound as a number", set({"settings", "percussion_button", "perc_2"}, 3),
       [](const Value& d) { return Value(stored_percussion_sound(d, 2)); }, Value("")},
      {"no percussion pads", erase({"settings"}, "percussion_button"),
       [](const Value& d) { return Value(stored_percussion_sound(d, 1)); }, Value("")},
      {"no guides", erase({}, "guides"), scale_root, Value("")},
      {"scale as text", set({"guides", "current_scale"}, "C major"),
       [](const Value& d) { return Value(stored_scale_active(d)); }, Value(false)},
      {"scale notes as text", set({"guides", "current_scale", "scale"}, "C D E"),
       [](const Value& d) { return Value(in_stored_scale(d, "C")); }, Value(false)},
      {"root as a number", set({"guides", "current_scale", "root"}, 0), scale_root, Value("")},
      {"no blue note", erase({"guides", "current_scale"}, "blue"),
       [](const Value& d) { return Value(is_stored_blue_note(d, "")); }, Value(false)},
      {"no neck setup", erase({"settings"}, "neck_setup"),
       [](const Value& d) { return Value(stored_neck_zoom(d, 0.5)); }, Value(0.5)},
      {"neck position as a list", set({"settings", "neck_setup", "neck_position"}, List{3, 4}),
       neck_position, Value(Vec2(1, 2))},
      {"no fret positions", erase({"settings", "neck_setup"}, "button_fret_pos"),
       [](const Value& d) { return Value(stored_fret_position(d, "button_2", 7.0)); }, Value(7.0)},
      {"no presets", erase({}, "presets"),
       [](const Value& d) { return Value(preset_is_stored(d, "Clean")); }, Value(false)},
      {"presets as a list", set({"presets"}, List{"Clean"}),
       [](const Value& d) { return stored_preset(d, "Clean"); }, Value()},
      {"no active presets", erase({}, "current_presets"),
       [](const Value& d) { return stored_current_presets(d); }, Value()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for each row, so the damage done by one row cannot reach the next.
    Value doc = defaults_after_first_start();
    row.change(doc);
    // Taken after the damage and before the read, so a helper that repaired the path or inserted a
    // missing key on its way down would show up as a difference in the text.
    const std::string before = to_json(doc);
    EXPECT_EQ(row.read(doc), row.expected);
    EXPECT_EQ(to_json(doc), before);
  }
}

// The counterpart of the table above: with well-formed paths the helpers must give what is stored,
// not their fallbacks. Values not set here, such as the third pad's sound and the position of
// button_1, come from the defaults after a first start.
TEST(DocumentReads, TheStoredValuesAreWhatTheHelpersGive) {
  Value doc = defaults_after_first_start();
  doc["settings"]["app_mode"] = Documents::GITAR_FINGERSTYLE;
  doc["settings"]["hand_mode"]["current"] = "right";
  doc["settings"]["autostrum"]["time"] = 12.5;
  doc["settings"]["neck_setup"]["neck_position"] = Vec2(300, 500);
  // A reference into doc, not a copy: the assignment below replaces the guide inside the document,
  // and switching active off later is seen by the helpers as well.
  Value& scale = doc["guides"]["current_scale"];
  scale = Dict{{"active", true},
               {"root", "A"},
               {"extension", "Blues"},
               {"scale", List{"A", "C", "D", "D#", "E", "G"}},
               {"blue", "D#"}};
  EXPECT_EQ(stored_guitar_type(doc), Documents::GITAR_FINGERSTYLE);
  // The side named by current selects which set of positions is returned, here the one stored
  // under "right".
  EXPECT_EQ(stored_hand_positions(doc), doc["settings"]["hand_mode"]["right"]);
  EXPECT_EQ(stored_autostrum_time(doc), 12.5);
  EXPECT_EQ(stored_percussion_sound(doc, 3), "kick_bass");
  EXPECT_EQ(stored_neck_position(doc, {}), Vec2(300, 500));
  EXPECT_EQ(stored_fret_position(doc, "button_1", 0), 1812);
  EXPECT_EQ(stored_scale_extension(doc), "Blues");
  EXPECT_TRUE(in_stored_scale(doc, "D#"));
  EXPECT_FALSE(in_stored_scale(doc, "B"));
  EXPECT_TRUE(is_stored_scale_root(doc, "A"));
  EXPECT_TRUE(is_stored_blue_note(doc, "D#"));
  EXPECT_FALSE(is_stored_blue_note(doc, "A"));
  scale["active"] = false;  // a guide that is off shows no note
  EXPECT_FALSE(in_stored_scale(doc, "D#"));

  // An empty dictionary and a missing one are told apart: the defaults have no user chords and
  // give an empty Dict, while a document without any keys gives null for both parts.
  const Value chords = Global::default_chordsdata();
  EXPECT_EQ(stored_pad_chords(chords).size(), 4u);
  EXPECT_EQ(stored_user_chords(chords), Value(Dict{}));
  Value no_pad = chords;
  no_pad.dict().clear();
  const std::string before = to_json(no_pad);
  EXPECT_TRUE(stored_pad_chords(no_pad).is_null());
  EXPECT_TRUE(stored_user_chords(no_pad).is_null());
  EXPECT_EQ(to_json(no_pad), before);
}

// The lines the --trace stream gets while `run` runs.
std::vector<std::string> traced_lines(const std::function<void()>& run) {
  std::FILE* out = std::tmpfile();
  shell::set_trace_output(out);
  run();
  // Tracing is detached before the file is read and closed, so nothing can write to a stream that
  // is gone.
  shell::set_trace_output(nullptr);
  // Writing and reading share one stream, and C requires a repositioning between the two; it also
  // takes the reading back to the first line.
  std::rewind(out);
  std::vector<std::string> lines;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    // fgets keeps the newline, so it is dropped first. The cut below then removes everything up to
    // the first space; a line without a space stays whole, because npos + 1 wraps to 0.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // Without the time in front.
    lines.push_back(text.substr(text.find(' ') + 1));
  }
  std::fclose(out);
  return lines;
}

TEST_F(GlobalTest, AnEditReadsTheFileAgainSoAnotherWriteIsKept) {
  Global& g = start();
  // Another screen saved since this one read the document; this one still holds an unsaved
  // change of its own, which the edit does not carry over.
  Value elsewhere = g.appdata;
  elsewhere["settings"]["fretboard_skin"] = 2;
  // Goes to the file behind the Global's back, so its memory is now older than the file.
  write_document(SAVE_FILE_APPDATA_V2, elsewhere);
  g.appdata["settings"]["expand"] = true;

  bool saved = false;
  const auto lines = traced_lines(
      [&] { saved = g.edit_appdata([](Value& doc) { doc["settings"]["whammy_bar"] = true; }); });
  EXPECT_TRUE(saved);
  // A single line means the file was written once. The read that precedes the change leaves no
  // line, which is why a declined edit can be expected to trace nothing at all.
  EXPECT_EQ(lines, (std::vector<std::string>{"file qolmex2.bin"}));
  // Built from the other writer's document plus this one edit. Comparing whole documents shows
  // both that skin 2 survived and that the unsaved expand was dropped.
  Value expected = elsewhere;
  expected["settings"]["whammy_bar"] = true;
  EXPECT_EQ(g.appdata, expected);
  EXPECT_EQ(on_disk(SAVE_FILE_APPDATA_V2), expected);
}

TEST_F(GlobalTest, AnEditReturnsTheSavesFailureAndAnEditThatDeclinesWritesNothing) {
  Global& g = start();
  const std::string file_before = bytes(SAVE_FILE_APPDATA_V2);
  // Returning true for every step makes the write fail wherever it first asks.
  storage::set_atomic_write_fault([](storage::AtomicWriteStep) { return true; });
  EXPECT_FALSE(g.edit_appdata([](Value& doc) { doc["settings"]["fret_label"] = true; }));
  EXPECT_EQ(bytes(SAVE_FILE_APPDATA_V2), file_before);
  EXPECT_FALSE(g.last_save_error().empty());
  // As with every failed save, the change stays in memory.
  EXPECT_EQ(g.appdata["settings"]["fret_label"], Value(true));
  // Must be cleared here, since the last edit in this test has to reach the disk.
  storage::set_atomic_write_fault(nullptr);

  // A change that declines, as one does when the document read again leaves nothing to do: no
  // file written, and the document as the file has it (the failed change is gone with the load).
  bool saved = true;
  const auto lines = traced_lines([&] {
    saved = g.edit_appdata([](Value& doc) {
      // Returns the stored switch as the decision. The file still has it off, so the edit
      // declines; had the edit worked on the memory left by the failed save, it would have seen
      // true and written the file.
      return doc.get({"settings", "fret_label"}).as_bool();
    });
  });
  EXPECT_FALSE(saved);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(bytes(SAVE_FILE_APPDATA_V2), file_before);
  EXPECT_EQ(g.appdata, defaults_after_first_start());

  // One that goes on is saved.
  EXPECT_TRUE(g.edit_appdata([](Value& doc) {
    doc["settings"]["fretboard_skin"] = 1;
    return true;
  }));
  Value expected = defaults_after_first_start();
  expected["settings"]["fretboard_skin"] = 1;
  EXPECT_EQ(on_disk(SAVE_FILE_APPDATA_V2), expected);
}

}  // namespace
}  // namespace tavrin::app::test
