/*
 * Runs the app's binary with --dump-document as a child process and checks what it prints, how it
 * exits and that it changes nothing. Each test first starts the app object in this process, so
 * that the user-data directory holds real documents, then alters files, runs the command through
 * the shell and compares the outcome. The documents must be written under the platform's own
 * device id, because the child cannot know the id that the fixture's usual start passes in.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "platform/core/json.h"
#include "tests/scenes/global/global_fixture.h"

namespace tavrin::app::test {
namespace {

namespace fs = std::filesystem;

// status stays -1 unless the command exited by itself, so a crash cannot pass for the 0 or 1 the
// tests expect.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a directory with its content and modification time: what a read-only command
// must leave exactly as it was.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    // The time catches a file that was rewritten with the same bytes, which its content alone
    // would not show.
    files[e.path().filename().string()] = {slurp(e.path()), fs::last_write_time(e.path())};
  }
  return files;
}

class DumpDocument : public GlobalTest {
 protected:
  CommandRun dump(const std::string& file, const fs::path& user_data) {
    // The redirected output goes to a directory of its own; in the user-data directory it would
    // show up as a change in the snapshots.
    const fs::path out = scratch.path() / "out", err = scratch.path() / "err";
    const std::string command = std::string("'") + TAVRIN_BINARY + "' --dump-document '" + file +
                                "' --user-data-dir '" + user_data.string() + "' >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    CommandRun r;
    // std::system returns a wait status, not the exit code, which has to be unpacked and is
    // meaningful only after a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }
  // The platform's own device id, as the command finds it.
  Global& start_as_platform() {
    destroy_global();
    Global& g = create_global(GlobalOptions{dir.path(), ""});
    g.enter_tree();
    return g;
  }
  tavrin::test::TempDir scratch;
};

TEST_F(DumpDocument, PrintsBothDocumentsOfThisDeviceAsJsonAndWritesNothing) {
  Global& g = start_as_platform();
  // The command reads the file, so the change must be saved before it runs; the printed document
  // is then compared with the one in memory.
  g.appdata["presets"]["Zeta"]["EQ"]["eq_32hz"] = 2.0;
  g.save_appdata();
  const auto before = snapshot(dir.path());

  for (const char* name : {"qolmex2.bin", "qolmexchrds.bin"}) {
    SCOPED_TRACE(name);
    // A bare name is looked up in the user-data directory, while a full path is taken as given;
    // both must print the same document.
    for (const std::string& given : {std::string(name), (dir.path() / name).string()}) {
      CommandRun r = dump(given, dir.path());
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      std::string error;
      std::optional<Value> printed = parse_json(r.out, &error);
      ASSERT_TRUE(printed) << error;
      EXPECT_EQ(*printed, std::string(name) == "qolmex2.bin" ? g.appdata : g.chordsdata);
    }
  }
  CommandRun r = dump("qolmex2.bin", dir.path());
  // Reals keep their decimal point and integers have none, so the kind of a number survives the
  // printing.
  EXPECT_NE(r.out.find("\"eq_32hz\": 2.0"), std::string::npos);
  EXPECT_NE(r.out.find("\"neck_position\": {\n        \"vec2\": [360.0, 640.0]"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"file_version\": 2,"), std::string::npos);
  EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(DumpDocument, OpensTheLegacyFileWithThePasswordBase) {
  start_as_platform();
  Value legacy = Dict{{"presets", Dict{{"Old", Dict{}}}}, {"current_presets", List{"Old"}}};
  write_document("qolmex.bin", legacy, Global::password_base());
  CommandRun r = dump("qolmex.bin", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(parse_json(r.out), legacy);
  EXPECT_TRUE(exists("qolmex.bin"));  // not migrated: the command is no start of the app
}

TEST_F(DumpDocument, AFileThatDoesNotOpenIsReportedAndLeftAlone) {
  start_as_platform();
  write_bytes("qolmex2.bin", std::string(300, '#'));
  // A well-formed document under another password, so that it fails later than the file of '#'
  // bytes and with a different message.
  write_document("qolmexchrds.bin", Global::default_chordsdata(),
                 Global::password_base() + "elsewhere");
  const auto before = snapshot(dir.path());
  struct Case {
    std::string file;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"qolmex2.bin", "not a save file"},
      {"qolmexchrds.bin", "wrong password"},
      {(dir.path() / "absent.bin").string(), "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CommandRun r = dump(c.file, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(snapshot(dir.path()), before);

  // Nor is a user-data directory made for it.
  const fs::path absent = scratch.path() / "no-user-data";
  EXPECT_EQ(dump("qolmex2.bin", absent).status, 1);
  EXPECT_FALSE(fs::exists(absent));
}

}  // namespace
}  // namespace tavrin::app::test
