// The documents' files against everything that can be in their place: each start ends with
// complete documents, the file that was there kept (set aside, never changed), one notice per
// file set aside, failed saves on standard error with their cause, and no case takes long.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "tests/scenes/global/global_fixture.h"
#include "tests/support/watchdog.h"

namespace tavrin::app::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Sorted because directory iteration has no set order. Expected lists must be written in the same
// byte order: "qolmex.bin.unreadable" comes before "qolmex2.bin", as '.' sorts before '2'.
Names files_in(const fs::path& dir) {
  Names names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Does not follow links, so a link to a device is reported as a link and not as the device behind
// it.
fs::file_type type_of(const fs::path& p) {
  return fs::symlink_status(p).type();
}

// Built on the defaults a first start ends with, so a start has nothing to fill in and the
// document can be compared whole afterwards.
Value settings_with_preset(const char* name) {
  Value doc = defaults_after_first_start();
  doc["presets"][name] = Dict{{"Reverb", Dict{{"reverb_wet", 0.5}}}};
  return doc;
}

// A fresh user-data directory with the fixture's helpers, one per case.
class DocumentDir : public GlobalTest {
 public:
  using GlobalTest::bytes;
  using GlobalTest::dir;
  using GlobalTest::file;
  using GlobalTest::on_disk;
  using GlobalTest::write_bytes;
  using GlobalTest::write_document;
  // The base class leaves this pure virtual, so an empty body is needed to create the object by
  // hand. GoogleTest does not run such an object, so TearDown is not called either, and the loop
  // below has to clear the write fault and end the app object itself.
  void TestBody() override {}
};

// One row of the table: make prepares the directory, the start runs, then the directory listing,
// notices and standard error are compared exactly before check looks at the details. An empty list
// of notices therefore demands that there are none.
struct DocumentCase {
  const char* what;
  std::function<bool(DocumentDir&)> make;  // false: this machine cannot make the case
  // When set, atomic writes fail at this step during the start, and qolmex2.bin must keep its old
  // bytes.
  std::optional<storage::AtomicWriteStep> failing_step;
  Names files;  // after the start
  Names notices;
  const char* on_stderr;  // "" for nothing at all
  // Runs while the app object of the case is still alive, so it can compare memory with disk.
  std::function<void(DocumentDir&, Global&)> check;
};

TEST(HostileDocuments, EveryStartEndsWithCompleteDocumentsAndKeepsWhatWasThere) {
  const std::string settings_aside =
      "Settings could not be read; a copy was kept as qolmex2.bin.unreadable";
  const std::string chords_aside =
      "Chord pad could not be read; a copy was kept as qolmexchrds.bin.unreadable";
  const Names both = {"qolmex2.bin", "qolmexchrds.bin"};
  const Names settings_set_aside = {"qolmex2.bin", "qolmex2.bin.unreadable", "qolmexchrds.bin"};
  // For the settings both memory and file are checked, since a start that only fell back in memory
  // would leave no usable file for the next one.
  const auto defaults_now = [](DocumentDir& t, Global& g) {
    EXPECT_EQ(g.appdata, defaults_after_first_start());
    EXPECT_EQ(t.on_disk("qolmex2.bin"), defaults_after_first_start());
    EXPECT_EQ(g.chordsdata, Global::default_chordsdata());
  };
  // The length is given because the literal contains zero bytes: without it the string would end
  // after 9 of the 20 bytes. The whole file is 20 + 40 + 1500 = 1560 bytes.
  const std::string crafted_header =
      std::string("TAVRINEF\x02\x00\x02\x00\x10\x00\x00\x00\x00\x00\x10\x00", 20) +
      std::string(40, '\x33') + std::string(1500, '\x44');

  const DocumentCase cases[] = {
      {"a directory in place of the settings",
       [](DocumentDir& t) { return fs::create_directory(t.file("qolmex2.bin")); },
       std::nullopt,
       settings_set_aside,
       {settings_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         EXPECT_EQ(type_of(t.file("qolmex2.bin.unreadable")), fs::file_type::directory);
       }},
      {"a FIFO in place of the settings",
       [](DocumentDir& t) { return ::mkfifo(t.file("qolmex2.bin").c_str(), 0600) == 0; },
       std::nullopt,
       settings_set_aside,
       {settings_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         // Opening a FIFO for reading normally blocks until a writer appears, so this case also
         // shows that the start does not wait on it.
         EXPECT_EQ(type_of(t.file("qolmex2.bin.unreadable")), fs::file_type::fifo);
       }},
      {"a device in place of the chord pad",
       [](DocumentDir& t) {
         // Making a device node usually needs privileges; without them this returns false and the
         // case is skipped, not failed.
         return ::mknod(t.file("qolmexchrds.bin").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
       },
       std::nullopt,
       {"qolmex2.bin", "qolmexchrds.bin", "qolmexchrds.bin.unreadable"},
       {chords_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         EXPECT_EQ(type_of(t.file("qolmexchrds.bin.unreadable")), fs::file_type::character);
       }},
      {"a link to a device in place of the chord pad",
       [](DocumentDir& t) {
         // Reading /dev/zero never reaches an end, so a loader that read up to the end of the file
         // would not return.
         fs::create_symlink("/dev/zero", t.file("qolmexchrds.bin"));
         return true;
       },
       std::nullopt,
       {"qolmex2.bin", "qolmexchrds.bin", "qolmexchrds.bin.unreadable"},
       {chords_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         EXPECT_EQ(type_of(t.file("qolmexchrds.bin.unreadable")), fs::file_type::symlink);
       }},
      {"a settings file of 5 MiB",
       [](DocumentDir& t) {
         t.write_bytes("qolmex2.bin", "TAVRINEF");
         // Growing the file fills the rest with zero bytes, so 8 written characters become a file
         // of 5,242,880 bytes.
         fs::resize_file(t.file("qolmex2.bin"), 5u << 20);
         return true;
       },
       std::nullopt,
       settings_set_aside,
       {settings_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         EXPECT_EQ(fs::file_size(t.file("qolmex2.bin.unreadable")), 5u << 20);
       }},
      {"a header asking for 16 passes over 1 GiB",
       [&](DocumentDir& t) {
         t.write_bytes("qolmex2.bin", crafted_header);
         return true;
       },
       std::nullopt,
       settings_set_aside,
       {settings_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         // The refused file is kept byte for byte, and the watchdog below limits how long the
         // start may spend on what its header asks for.
         EXPECT_EQ(t.bytes("qolmex2.bin.unreadable"), crafted_header);
       }},
      {"the chord pad's file in place of the settings",
       [](DocumentDir& t) {
         t.write_document("qolmexchrds.bin", Global::default_chordsdata());
         // Both files use the same password, so only the document name given at writing tells them
         // apart. The copy must be refused as settings while the original still opens as the chord
         // pad, hence a single notice.
         fs::copy_file(t.file("qolmexchrds.bin"), t.file("qolmex2.bin"));
         return true;
       },
       std::nullopt,
       settings_set_aside,
       {settings_aside},
       "",
       [&](DocumentDir& t, Global& g) {
         defaults_now(t, g);
         EXPECT_EQ(t.bytes("qolmex2.bin.unreadable"), t.bytes("qolmexchrds.bin"));
       }},
      {"a legacy file next to newer settings",
       [](DocumentDir& t) {
         t.write_document("qolmex2.bin", settings_with_preset("Newer"));
         t.write_document("qolmex.bin", settings_with_preset("Older"), Global::password_base());
         // Takes the first name a copy would get, so the legacy file has to move on to ".2" and
         // this earlier copy must survive.
         t.write_bytes("qolmex.bin.unreadable", "an earlier copy");
         return true;
       },
       std::nullopt,
       {"qolmex.bin.unreadable", "qolmex.bin.unreadable.2", "qolmex2.bin", "qolmexchrds.bin"},
       {"Old settings were not used, newer settings exist; a copy was kept as "
        "qolmex.bin.unreadable.2"},
       "",
       [](DocumentDir& t, Global& g) {
         EXPECT_EQ(g.appdata, settings_with_preset("Newer"));
         // Opened under the name it was written for, because the name of the copy is not the
         // document's name.
         EXPECT_EQ(t.on_disk("qolmex.bin.unreadable.2", Global::password_base(), "qolmex.bin"),
                   settings_with_preset("Older"));
         EXPECT_EQ(t.bytes("qolmex.bin.unreadable"), "an earlier copy");
       }},
      {"a full disk at the first save",
       [](DocumentDir& t) {
         t.write_document("qolmex2.bin", settings_with_preset("Mine"));
         // With both documents present the start has only the settings to save, so one failure is
         // expected on standard error. In the next case the chord pad is missing, and failing to
         // create it adds a second line.
         t.write_document("qolmexchrds.bin", Global::default_chordsdata());
         return true;
       },
       storage::AtomicWriteStep::Write,
       both,
       {},
       "tavrin: could not save qolmex2.bin: No space left on device (while writing)\n",
       [](DocumentDir& t, Global& g) {
         EXPECT_EQ(g.appdata, settings_with_preset("Mine"));
         EXPECT_EQ(t.on_disk("qolmex2.bin"), settings_with_preset("Mine"));
       }},
      {"a read-only folder",
       [](DocumentDir& t) {
         t.write_document("qolmex2.bin", settings_with_preset("Mine"));
         return true;
       },
       storage::AtomicWriteStep::Create,
       {"qolmex2.bin"},
       {},
       "tavrin: could not save qolmexchrds.bin: Read-only file system (while creating the file)\n"
       "tavrin: could not save qolmex2.bin: Read-only file system (while creating the file)\n",
       [](DocumentDir& t, Global& g) {
         EXPECT_EQ(t.on_disk("qolmex2.bin"), settings_with_preset("Mine"));
         EXPECT_EQ(g.chordsdata, Global::default_chordsdata());  // in memory for this run
       }},
  };

  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentDir t;
    if (!c.make(t)) {
      std::printf("[ skipped  ] %s: this machine cannot make it\n", c.what);
      continue;
    }
    std::string before;
    // Only a regular file is read here: opening a FIFO put in its place would hang the test
    // itself.
    if (fs::is_regular_file(fs::symlink_status(t.file("qolmex2.bin"))))
      before = t.bytes("qolmex2.bin");
    if (c.failing_step) {
      const storage::AtomicWriteStep step = *c.failing_step;
      // Set after make has run, so the files of the case are written without the fault.
      storage::set_atomic_write_fault([step](storage::AtomicWriteStep s) { return s == step; });
    }
    testing::internal::CaptureStderr();
    double seconds = 0;
    {
      // The inner block ends the watchdog together with the start, so the checks below do not
      // count towards its five seconds.
      tavrin::test::Watchdog watchdog(c.what, std::chrono::seconds(5));
      destroy_global();
      create_global(GlobalOptions{t.dir.path(), DEVICE}).enter_tree();
      seconds = watchdog.seconds();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    storage::set_atomic_write_fault(nullptr);
    std::printf("[   case   ] %s: %.3f s\n", c.what, seconds);

    EXPECT_EQ(files_in(t.dir.path()), c.files);
    EXPECT_EQ(take_queued_document_notices(), c.notices);
    EXPECT_EQ(err, c.on_stderr);
    if (c.failing_step) {
      // Compares raw bytes, which is stricter than opening the file: even a rewrite with equal
      // content would be likely to show.
      EXPECT_EQ(t.bytes("qolmex2.bin"), before) << "the old file changed";
    }
    c.check(t, global());
    // The object must end before t, which owns the directory it was given, goes out of scope at
    // the end of the round.
    destroy_global();
  }
}

}  // namespace
}  // namespace tavrin::app::test
