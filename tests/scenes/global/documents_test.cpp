/*
 * Follows the settings and chord pad documents through their life on disk: first start, migration
 * of the legacy file, filling in of missing fields, save, reload, refresh and reset. A typical
 * test puts a file in place, starts a Global on it, then compares the document in memory with the
 * file read back. Files stay between the starts of one test, and several tests depend on that to
 * show what the next run finds. Tests that make writes fail must clear the fault before a later
 * step that has to save.
 */
#include <functional>
#include <vector>

#include "tests/scenes/global/global_fixture.h"

namespace tavrin::app::test {
namespace {

using Keys = std::vector<std::string>;

// Both files must exist right after the start, without any explicit save, and hold the same as
// memory. The legacy name must not appear, or a later start would take it for a file to migrate.
TEST_F(GlobalTest, FirstLaunchWritesTheDefaultsOfBothDocuments) {
  Global& g = start();
  EXPECT_EQ(g.appdata, defaults_after_first_start());
  EXPECT_EQ(on_disk("qolmex2.bin"), defaults_after_first_start());
  EXPECT_EQ(g.chordsdata, Global::default_chordsdata());
  EXPECT_EQ(on_disk("qolmexchrds.bin"), Global::default_chordsdata());
  EXPECT_EQ(g.chordsdata["current_active_chords"].as_dict().keys(),
            (Keys{"Cmajor_1", "Fmajor_1", "Dminor_1", "Gmajor_1"}));
  EXPECT_FALSE(exists("qolmex.bin"));
}

// Keys are compared as ordered lists, so a key that is added, dropped or moved in the defaults
// fails here even when its value is right. Some values are checked for their type as well, since
// integer, real and text stay distinct in a stored document.
TEST_F(GlobalTest, DefaultsHoldEveryKeyInItsOrderWithItsType) {
  const Value d = start(false).fresh_appdata;
  EXPECT_EQ(d.as_dict().keys(),
            (Keys{"presets", "current_presets", "flags", "file_version", "guides", "settings"}));
  EXPECT_EQ(d["settings"].as_dict().keys(),
            (Keys{"neck_setup", "tunning", "hand_mode", "fretboard_skin", "whammy_bar",
                  "plektrum_sustain", "loop_transition_time", "autostrum", "expand", "fret_label",
                  "volume", "app_mode", "percussion_button", "chosen_preset", "pad_sound"}));
  // No preset chosen for either type of the guitar screen; the chord pad's strings are steel.
  EXPECT_EQ(d["settings"]["chosen_preset"], Value(Dict{{"0", ""}, {"2", ""}}));
  EXPECT_EQ(d["settings"]["pad_sound"], Value("clean"));
  EXPECT_EQ(
      d["settings"]["neck_setup"].as_dict().keys(),
      (Keys{"neck_zoom", "neck_position", "frets_range", "senar_position_y", "bg_position_y"}));
  EXPECT_EQ(d["presets"]["Clean"]["EQ"].as_dict().keys(),
            (Keys{"eq_10000hz", "eq_1000hz", "eq_100hz", "eq_3200hz", "eq_320hz", "eq_32hz"}));
  EXPECT_EQ(d["presets"]["Metal"]["Delay"]["delay_tap2LevelDb"], Value(-16.94));
  EXPECT_EQ(d["settings"]["tunning"]["s4"], Value("12"));  // text, not a number
  EXPECT_EQ(d["settings"]["neck_setup"]["neck_position"], Value(Vec2(360, 640)));
  EXPECT_EQ(d["settings"]["hand_mode"]["right"].as_dict().keys(),
            (Keys{"6", "5", "4", "3", "2", "1"}));
  // The key is expected to hold null until a scale with a blue note is chosen.
  EXPECT_TRUE(d["guides"]["current_scale"]["blue"].is_null());
  EXPECT_TRUE(d["file_version"].is_int());
  EXPECT_TRUE(d["settings"]["loop_transition_time"].is_real());
  EXPECT_EQ(d["flags"].as_dict().keys(), (Keys{"show_latency_note", "show_preset_note",
                                               "show_multitouch_note", "show_chord_guide_anim"}));
}

// Each part of the legacy document follows its own rule. Presets and the current ones are taken
// whole. Flags are merged: the stored false stays, the unknown show_old_note stays, and the
// missing show_preset_note comes from the defaults. Settings keep only known keys, so gone_setting
// is dropped while skin 2 is kept. Guides are not taken over at all, so root "D" is lost. The
// version becomes 2.
TEST_F(GlobalTest, LegacyFileIsMigratedOnceThenDeleted) {
  Value legacy;
  legacy["presets"]["Mine"]["Reverb"]["reverb_wet"] = 0.5;
  legacy["presets"]["Clean"]["EQ"]["eq_32hz"] = 1;
  legacy["current_presets"] = List{"Mine"};
  legacy["flags"]["show_latency_note"] = false;
  legacy["flags"]["show_old_note"] = true;
  legacy["guides"]["current_scale"]["root"] = "D";
  legacy["settings"]["fretboard_skin"] = 2;
  legacy["settings"]["gone_setting"] = 5;
  legacy["settings"]["neck_setup"] = Dict{{"neck_zoom", 0.5}};
  // The legacy file is keyed with password_base() alone, so the password is given here instead of
  // leaving it to the default that the current files use.
  write_document("qolmex.bin", legacy, Global::password_base());

  Global& g = start(false);
  EXPECT_FALSE(exists("qolmex.bin"));
  EXPECT_EQ(g.appdata["presets"], legacy["presets"]);  // whole: no "Metal" comes back
  EXPECT_EQ(g.appdata["current_presets"], legacy["current_presets"]);
  EXPECT_EQ(g.appdata["flags"]["show_latency_note"], Value(false));
  EXPECT_EQ(g.appdata["flags"]["show_old_note"], Value(true));
  EXPECT_EQ(g.appdata["flags"]["show_preset_note"], Value(true));
  EXPECT_FALSE(g.appdata["settings"].as_dict().contains("gone_setting"));
  EXPECT_EQ(g.appdata["settings"]["fretboard_skin"], Value(2));
  // neck_setup is taken as one value: it holds just neck_zoom afterwards, and its other default
  // keys are not filled in on this start.
  EXPECT_EQ(g.appdata["settings"]["neck_setup"], legacy["settings"]["neck_setup"]);
  EXPECT_EQ(g.appdata["guides"], g.fresh_appdata["guides"]);
  EXPECT_EQ(g.appdata["file_version"], Value(2));
  // The migrated document is already in the new file, which has to be so before the legacy one may
  // go.
  EXPECT_EQ(on_disk("qolmex2.bin"), g.appdata);

  // The next start reads the new file.
  const Value migrated = g.appdata;
  // A mark that neither the legacy file nor the migration could produce, so finding it after the
  // next start shows that the new file was read.
  g.appdata["settings"]["expand"] = true;
  g.save_appdata();
  Global& again = start(false);
  EXPECT_EQ(again.appdata["settings"]["expand"], Value(true));
  EXPECT_EQ(again.appdata["presets"], migrated["presets"]);
}

// The legacy file is the only copy on disk until the new one is written. With the write failing,
// the run still works with the migrated presets in memory, and the file stays so that the next
// start can migrate it again.
TEST_F(GlobalTest, MigrationKeepsTheLegacyFileWhenTheNewOneCannotBeWritten) {
  Value legacy;
  legacy["presets"]["Mine"]["EQ"]["eq_32hz"] = 1;
  legacy["current_presets"] = List{"Mine"};
  write_document("qolmex.bin", legacy, Global::password_base());
  storage::set_atomic_write_fault([](storage::AtomicWriteStep) { return true; });
  Global& g = start(false);
  EXPECT_EQ(g.appdata["presets"], legacy["presets"]);
  EXPECT_TRUE(exists("qolmex.bin"));
  storage::set_atomic_write_fault(nullptr);
  // With writes working again, the same legacy file is migrated in full, and only now is it
  // deleted.
  start(false);
  EXPECT_FALSE(exists("qolmex.bin"));
  EXPECT_EQ(on_disk("qolmex2.bin")["presets"], legacy["presets"]);
}

TEST_F(GlobalTest, MissingFieldsAreAddedAndPresentOnesKept) {
  struct Case {
    std::string name;
    Value loop_transition_time;  // null: absent from the stored document
    Value button_fret_pos;
  };
  const Value default_buttons =
      defaults_after_first_start()["settings"]["neck_setup"]["button_fret_pos"];
  // Mixes integers with a real, so a conversion on the way through would show as well.
  const Value own_buttons =
      Dict{{"button_0", 10}, {"button_1", 20}, {"button_2", 30}, {"button_3", 40.5}};
  // A stored value wins even when its type differs from the default: the integer 1 stays 1,
  // although the default 0.2 is a real.
  const std::vector<Case> cases = {
      {"both absent", Value(), Value()},
      {"both present", Value(0.35), own_buttons},
      {"an integer time", Value(1), Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value doc = Global::default_appdata();
    // The plain defaults already carry a transition time, so it has to be erased before the case
    // decides whether the document has one.
    doc["settings"].dict().erase("loop_transition_time");
    if (!c.loop_transition_time.is_null())
      doc["settings"]["loop_transition_time"] = c.loop_transition_time;
    if (!c.button_fret_pos.is_null())
      doc["settings"]["neck_setup"]["button_fret_pos"] = c.button_fret_pos;
    write_document("qolmex2.bin", doc);
    Global& g = start();
    const Value& s = g.appdata["settings"];
    EXPECT_EQ(s["loop_transition_time"],
              c.loop_transition_time.is_null() ? Value(0.2) : c.loop_transition_time);
    EXPECT_EQ(s["neck_setup"]["button_fret_pos"],
              c.button_fret_pos.is_null() ? default_buttons : c.button_fret_pos);
    // The added fields are saved during the start, not just held in memory.
    EXPECT_EQ(on_disk("qolmex2.bin"), g.appdata);
  }
}

// Missing entries are filled in inside nested dictionaries too: tunning keeps "10" for s1 and
// gains s2 to s6, and autostrum keeps its time of 4 and gains active. Presets are the user's own
// list, so an absent "Clean" or "Metal" is taken as deleted and does not return. The missing
// file_version is not added either.
TEST_F(GlobalTest, AnOlderDocumentGainsMissingSettingsButNeverPresets) {
  Value doc;
  doc["presets"]["Mine"]["EQ"]["eq_32hz"] = 3;
  doc["current_presets"] = List{"Mine"};
  doc["flags"]["show_latency_note"] = false;
  doc["settings"]["tunning"] = Dict{{"s1", "10"}};
  doc["settings"]["autostrum"] = Dict{{"time", 4}};
  write_document("qolmex2.bin", doc);
  Global& g = start();
  const Value& a = g.appdata;
  EXPECT_EQ(a["presets"], doc["presets"]);
  EXPECT_EQ(a["current_presets"], doc["current_presets"]);
  EXPECT_EQ(a["flags"]["show_latency_note"], Value(false));
  EXPECT_EQ(a["flags"]["show_multitouch_note"], Value(true));
  EXPECT_EQ(a["settings"]["tunning"].as_dict().keys(), (Keys{"s1", "s2", "s3", "s4", "s5", "s6"}));
  EXPECT_EQ(a["settings"]["tunning"]["s1"], Value("10"));
  EXPECT_EQ(a["settings"]["autostrum"]["time"], Value(4));
  EXPECT_EQ(a["settings"]["autostrum"]["active"], Value(true));
  EXPECT_EQ(a["guides"], g.fresh_appdata["guides"]);
  EXPECT_EQ(a["settings"]["hand_mode"], g.fresh_appdata["settings"]["hand_mode"]);
  EXPECT_FALSE(a.as_dict().contains("file_version"));
}

// The second round changes the document that the first reset put in place. If that document shared
// its contents with the kept defaults, erasing "Metal" would damage them, and the checks after the
// second reset would fail.
TEST_F(GlobalTest, ResettingTwiceGivesTheDefaultsBothTimes) {
  Global& g = start();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    g.appdata["settings"]["fretboard_skin"] = 2;
    g.appdata["presets"].dict().erase("Metal");
    g.save_appdata();
    g.reset_appdata();
    // A reset gives the plain default_appdata(), whereas a first start ends with
    // defaults_after_first_start().
    EXPECT_EQ(g.appdata, Global::default_appdata());
    EXPECT_EQ(g.fresh_appdata, Global::default_appdata());
    EXPECT_EQ(on_disk("qolmex2.bin"), Global::default_appdata());
  }
  // One reset has to bring back a deleted pad chord, the other has to remove a chord the user
  // added. The file is compared once, after both.
  g.chordsdata["current_active_chords"].dict().erase("Cmajor_1");
  g.reset_chordsdata();
  g.chordsdata["user_custom_chord"]["Mine"] = Dict{};
  g.reset_chordsdata();
  EXPECT_EQ(on_disk("qolmexchrds.bin"), Global::default_chordsdata());
}

// New keys go to the end in the order they were added, so "Zeta" stays ahead of "Alpha" and
// nothing is sorted. The values 2.0 and 2 are equal as numbers but must come back as a real and an
// integer.
TEST_F(GlobalTest, KeyOrderAndNumberTypesSurviveSaveAndLoad) {
  Global& g = start();
  g.appdata["presets"]["Zeta"]["EQ"]["eq_32hz"] = 2.0;
  g.appdata["presets"]["Alpha"]["EQ"]["eq_32hz"] = 2;
  g.appdata["presets"]["Clean"]["EQ"]["eq_100hz"] = 5.5;  // changed in place: keeps its position
  g.save_appdata();
  g.chordsdata["user_custom_chord"]["Z chord"] =
      Global::default_chordsdata()["current_active_chords"]["Gmajor_1"];
  g.chordsdata["user_custom_chord"]["A chord"] =
      Global::default_chordsdata()["current_active_chords"]["Cmajor_1"];
  g.save_chordsdata();

  Global& again = start();
  EXPECT_EQ(again.appdata["presets"].as_dict().keys(), (Keys{"Clean", "Metal", "Zeta", "Alpha"}));
  EXPECT_TRUE(again.appdata["presets"]["Zeta"]["EQ"]["eq_32hz"].is_real());
  EXPECT_TRUE(again.appdata["presets"]["Alpha"]["EQ"]["eq_32hz"].is_int());
  EXPECT_EQ(again.appdata["presets"]["Clean"]["EQ"].as_dict().keys(),
            again.fresh_appdata["presets"]["Clean"]["EQ"].as_dict().keys());
  EXPECT_EQ(again.chordsdata["user_custom_chord"].as_dict().keys(), (Keys{"Z chord", "A chord"}));
  EXPECT_EQ(again.appdata["settings"]["neck_setup"]["neck_position"], Value(Vec2(360, 640)));
}

TEST_F(GlobalTest, DocumentsKeyedByAnOlderBuildOpenAndAreRewrittenWithTheCurrentKeyOnce) {
  // As a build that derived its key from 64 MiB wrote them, with a user's chord and preset.
  Value settings = Global::default_appdata();
  settings["presets"]["Mine"] = settings["presets"]["Clean"];
  Value chords = Global::default_chordsdata();
  chords["user_custom_chord"]["My chord"] = chords["current_active_chords"]["Gmajor_1"];
  const storage::KdfParams older{2, 2, 65536};
  for (const auto& [name, doc] : {std::pair{SAVE_FILE_APPDATA_V2, settings},
                                  std::pair{SAVE_FILE_CHORDSDATA, chords}}) {
    // Sealed directly with the older parameters, because the aim is a file that the current
    // password opens but whose key was derived differently.
    write_bytes(name, *storage::seal_value(doc, full_password(), name, {}, older));
    // Confirms that the file really counts as older; without this, the opposite check after the
    // start could pass for the wrong reason.
    ASSERT_TRUE(storage::keyed_with_older_params(file(name)));
  }

  Global& g = start();
  EXPECT_TRUE(g.appdata["presets"].as_dict().contains("Mine"));
  EXPECT_EQ(g.chordsdata, chords);
  for (const char* name : {SAVE_FILE_APPDATA_V2, SAVE_FILE_CHORDSDATA}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(storage::keyed_with_older_params(file(name)));
  }
  // The chords are compared whole, but the settings only for the user's preset, since a start may
  // add missing fields to them.
  EXPECT_EQ(on_disk(SAVE_FILE_CHORDSDATA), chords);
  EXPECT_TRUE(on_disk(SAVE_FILE_APPDATA_V2)["presets"].as_dict().contains("Mine"));
}

TEST_F(GlobalTest, UnreadableFilesAtStartAreSetAsideNumberedAndReplacedByDefaults) {
  struct Case {
    std::string name;
    std::string file;
  };
  const std::vector<Case> cases = {{"settings", "qolmex2.bin"}, {"chord pad", "qolmexchrds.bin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(c.file, "damaged beyond repair");
    start();
    EXPECT_EQ(bytes(c.file + ".unreadable"), "damaged beyond repair");

    // A file of another device does not open here either; the first copy stays as it was.
    write_document(c.file, Global::default_chordsdata(),
                   Global::password_base() + "another-device");
    // Read before the start, which puts a new file under this name. What the foreign document
    // contains does not matter, as it is never opened.
    const std::string foreign = bytes(c.file);
    Global& g = start();
    EXPECT_EQ(bytes(c.file + ".unreadable"), "damaged beyond repair");
    EXPECT_EQ(bytes(c.file + ".unreadable.2"), foreign);
    EXPECT_EQ(g.appdata, defaults_after_first_start());
    EXPECT_EQ(g.chordsdata, Global::default_chordsdata());
    EXPECT_EQ(on_disk(c.file), c.file == "qolmex2.bin" ? g.appdata : g.chordsdata);
  }
}

// Trouble with the legacy file must not stop the current one from loading; expand set to true
// tells the saved settings apart from fresh defaults.
TEST_F(GlobalTest, AnUnreadableLegacyFileIsSetAsideAndTheCurrentFileLoads) {
  Global& first = start();
  first.appdata["settings"]["expand"] = true;
  first.save_appdata();
  write_bytes("qolmex.bin", "not a save file");
  Global& g = start();
  EXPECT_FALSE(exists("qolmex.bin"));
  EXPECT_EQ(bytes("qolmex.bin.unreadable"), "not a save file");
  EXPECT_EQ(g.appdata["settings"]["expand"], Value(true));
}

// Unlike at a start, a failed load during the run changes nothing: memory keeps even the unsaved
// skin 1, and the damaged file is neither set aside nor replaced.
TEST_F(GlobalTest, AReloadThatFailsDuringTheRunKeepsTheDocumentInMemory) {
  Global& g = start();
  g.appdata["settings"]["fretboard_skin"] = 1;
  const Value in_memory = g.appdata;
  write_bytes("qolmex2.bin", "damaged later");
  write_bytes("qolmexchrds.bin", "damaged later");
  g.load_appdata();
  g.load_chordsdata();
  EXPECT_EQ(g.appdata, in_memory);
  EXPECT_EQ(g.chordsdata, Global::default_chordsdata());
  EXPECT_EQ(bytes("qolmex2.bin"), "damaged later");
  EXPECT_FALSE(exists("qolmex2.bin.unreadable"));
}

TEST_F(GlobalTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
  Global& g = start();
  const std::string before = bytes("qolmex2.bin");
  g.appdata["settings"]["fretboard_skin"] = 2;
  // Fails at the rename only, so the steps before it run normally and the old file is still the
  // one under the real name.
  storage::set_atomic_write_fault(
      [](storage::AtomicWriteStep s) { return s == storage::AtomicWriteStep::Rename; });
  // The failed save leaves two states: skin 2 in memory and skin 0 in the file. Loading afterwards
  // discards the one in memory.
  EXPECT_FALSE(g.save_appdata());
  EXPECT_EQ(bytes("qolmex2.bin"), before);
  EXPECT_EQ(g.appdata["settings"]["fretboard_skin"], Value(2));  // memory as it is
  g.load_appdata();                                              // the next load reads the old file
  EXPECT_EQ(g.appdata["settings"]["fretboard_skin"], Value(0));
}

// A screen that only reads the settings as it opens refreshes them: the file is read again
// whenever it, or memory, may have moved on since this run last read or wrote it.
TEST_F(GlobalTest, ARefreshReadsTheFileAgainWheneverItOrMemoryMayHaveMovedOn) {
  struct Case {
    const char* what;
    std::function<void(Global&)> change;
    int64_t skin;  // the stored skin the refresh leaves in memory
    // False where memory is expected to differ from the file after the refresh.
    bool as_the_file = true;
  };
  // Builds a change that returns nothing, so it can be applied directly to a document or handed to
  // edit_appdata, which then saves it.
  const auto skin = [](int64_t s) {
    return [s](Value& doc) { doc["settings"]["fretboard_skin"] = s; };
  };
  const std::vector<Case> cases = {
      {"saved by another run",
       [&](Global& g) {
         // A copy, so that only the file gets skin 3 and memory stays behind it.
         Value doc = g.appdata;
         skin(3)(doc);
         write_document("qolmex2.bin", doc);
       },
       3},
      {"a save that failed",
       [&](Global& g) {
         // Memory has 2 while the file keeps 0, and the refresh must come back with 0.
         skin(2)(g.appdata);
         storage::set_atomic_write_fault(
             [](storage::AtomicWriteStep s) { return s == storage::AtomicWriteStep::Rename; });
         EXPECT_FALSE(g.save_appdata());
         storage::set_atomic_write_fault(nullptr);
       },
       0},
      {"an edit declined after it began",
       [&](Global& g) {
         // The change is applied before it declines, so 4 must not linger in memory once the
         // refresh is done.
         EXPECT_FALSE(g.edit_appdata([&](Value& doc) {
           skin(4)(doc);
           return false;
         }));
       },
       0},
      {"saved by this run", [&](Global& g) { EXPECT_TRUE(g.edit_appdata(skin(5))); },
       5},
      {"changed in memory and never saved", [&](Global& g) { skin(6)(g.appdata); }, 6,
       false},
  };
  // The last case marks the limit of a refresh: a direct change to appdata, with no save or edit
  // attempted, goes unnoticed, so 6 stays in memory while the file still has 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Global& g = start();
    c.change(g);
    g.refresh_appdata();
    EXPECT_EQ(g.appdata["settings"]["fretboard_skin"], Value(c.skin));
    if (c.as_the_file) {
      EXPECT_EQ(g.appdata, on_disk("qolmex2.bin"));
    }
    // Without the file, the next case starts from the defaults with skin 0 again.
    std::filesystem::remove(file("qolmex2.bin"));
  }
}

TEST(GlobalStart, ThePlatformIdentifierOpensTheDocumentsOnEveryRun) {
  tavrin::test::TempDir dir;
  // The platform's id: a hash of the machine id, or the one kept in the directory.
  create_global(GlobalOptions{dir.path(), ""}).enter_tree();
  // Kept as a copy, because it is compared after this Global has been destroyed.
  const std::string id = global().device_id();
  EXPECT_EQ(id.size(), 32u);
  global().appdata["settings"]["fret_label"] = true;
  global().save_appdata();
  // Ends the run, so that the loop below has to get both the identifier and the settings from
  // outside the old Global.
  destroy_global();
  for (int run = 0; run < 2; ++run) {
    create_global(GlobalOptions{dir.path(), ""}).enter_tree();
    EXPECT_EQ(global().device_id(), id);
    EXPECT_EQ(global().appdata["settings"]["fret_label"], Value(true));
    // The password depends on the device identifier. If it changed between runs, the file would
    // not open, would be set aside under this name, and the defaults would take its place.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "qolmex2.bin.unreadable"));
    destroy_global();
  }
}

}  // namespace
}  // namespace tavrin::app::test
