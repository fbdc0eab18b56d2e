// The layers include only downward: platform/ never reaches the app, and each platform folder
// reaches only the folders below it. The audio folder above all stays free of the screen side,
// since the audio thread's code must never pull in the scene tree, drawing, input or the shell.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = TAVRIN_SOURCE_DIR;

struct Include {
  std::string file;  // relative to the source folder
  int line;
  std::string target;  // as written between the quotes
};

std::vector<Include> includes_under(const std::string& folder) {
  static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, include_line))
        found.push_back({fs::relative(entry.path(), SOURCE).string(), n, m[1]});
    }
  }
  return found;
}

// "platform/audio/engine/voice.h" -> "audio"; empty for anything outside platform/.
std::string platform_folder(const std::string& path) {
  if (path.rfind("platform/", 0) != 0) return "";
  const auto end = path.find('/', 9);
  return end == std::string::npos ? "" : path.substr(9, end - 9);
}

TEST(Layering, NothingUnderPlatformIncludesTheApp) {
  const auto all = includes_under("platform");
  ASSERT_FALSE(all.empty());
  for (const Include& inc : all)
    EXPECT_NE(inc.target.rfind("scenes/", 0), 0u)
        << inc.file << ":" << inc.line << " includes " << inc.target;
}

TEST(Layering, EachPlatformFolderIncludesOnlyTheFoldersBelowIt) {
  struct Row {
    std::string folder;
    std::set<std::string> may_include;
  };
  const std::vector<Row> rows = {
      {"core", {"core"}},
      {"storage", {"core", "storage"}},
      {"input", {"core", "input"}},
      {"render", {"core", "storage", "render"}},
      {"os", {"core", "storage", "os"}},
      {"midi", {"core", "midi"}},
      {"audio", {"core", "storage", "audio"}},
      {"scene", {"core", "input", "render", "scene"}},
      {"ui", {"core", "input", "render", "scene", "ui"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    const auto all = includes_under("platform/" + row.folder);
    ASSERT_FALSE(all.empty());
    for (const Include& inc : all) {
      const std::string to = platform_folder(inc.target);
      if (to.empty()) continue;
      EXPECT_TRUE(row.may_include.count(to))
          << inc.file << ":" << inc.line << " includes " << inc.target;
    }
  }
}

// The audio thread's code, the effects and the leaf DSP see only what the audio thread itself
// runs: no mixer front, no file formats, no loading, nothing that locks or allocates by design.
TEST(Layering, TheAudioThreadsFoldersIncludeOnlyWhatTheAudioThreadRuns) {
  struct Row {
    std::string folder;
    std::vector<std::string> may_include;  // path prefixes
  };
  const std::vector<Row> rows = {
      {"platform/audio/dsp", {"platform/audio/dsp/"}},
      {"platform/audio/effects",
       {"platform/audio/dsp/", "platform/audio/effects/", "platform/audio/effect.h"}},
      {"platform/audio/engine",
       {"platform/audio/engine/", "platform/audio/dsp/", "platform/audio/audio_limits.h",
        "platform/audio/audio_command.h", "platform/audio/effect.h",
        "platform/audio/spsc_queue.h", "platform/audio/stream.h",
        "platform/audio/stream_feed.h"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    for (const Include& inc : includes_under(row.folder)) {
      if (inc.target.rfind("platform/", 0) != 0) continue;
      bool allowed = false;
      for (const std::string& prefix : row.may_include)
        allowed = allowed || inc.target.rfind(prefix, 0) == 0;
      EXPECT_TRUE(allowed) << inc.file << ":" << inc.line << " includes " << inc.target;
    }
  }
}

}  // namespace
