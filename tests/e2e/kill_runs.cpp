/*
 * Runs the program again and again on scripted input, kills it with SIGKILL after a random delay,
 * and checks what the next start makes of the files left behind. The script builders return replay
 * text; start() and wait_for() turn a script into a child process and its wait status. KillRuns
 * writes two large documents, times whole runs of each script, then rotates through the four
 * scripts until enough kills have landed. The runs share one data directory, so documents carry
 * over from kill to kill, while saved takes are removed between runs. Failures are gathered as
 * text in KillCounts and do not stop the loop.
 */
#include "tests/e2e/kill_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include "platform/audio/format/wav.h"
#include "platform/os/device_id.h"
#include "platform/storage/encrypted_file.h"
#include "scenes/global/global.h"
#include "scenes/recorder/take_file.h"

namespace tavrin::test {

namespace fs = std::filesystem;

namespace {

// one_kill() walks this list with a fixed bound of 2, and the test's expected total of 2 * kills
// rests on the same number, so a longer list needs both changed.
constexpr const char* DOCUMENTS[] = {app::SAVE_FILE_APPDATA_V2, app::SAVE_FILE_CHORDSDATA};

// A run on the guitar screen, twelve times over: the settings document saved again and again, a
// take saved, a take saved as the loop.
std::string guitar_run() {
  std::string r;
  // Rounds start 9 s apart and their last step is at 8.4, so they do not overlap: round 1 opens
  // with "9.200000 tap btn_neck_setup" and round 11 ends at 107.4, just before the quit at 108.
  for (int i = 0; i < 12; ++i) {
    const double t = 9.0 * i;
    auto at = [&r, t](double s, const std::string& what) {
      r += std::to_string(t + s) + " " + what + "\n";
    };
    at(0.2, "tap btn_neck_setup");
    at(0.4, "tap btn_whammybar_mode");
    at(0.6, "tap btn_sustain_mode");
    at(0.8, "tap btn_whammybar_mode");
    at(1.0, "tap btn_neck_setup");
    at(1.3, "tap btn_record");
    at(1.6, "press 1 neck/2/2/TouchButton");
    at(4.0, "release 1");
    at(4.1, "tap btn_neck_setup");
    at(4.4, "tap rec_name");
    at(4.5, "type take" + std::to_string(i));
    at(4.7, "tap rec_save");
    at(5.0, "tap btn_neck_setup");
    at(5.2, "tap btn_whammybar_mode");
    at(5.4, "tap btn_sustain_mode");
    at(5.6, "tap btn_neck_setup");
    at(5.8, "tap btn_record");
    at(6.0, "press 1 neck/3/4/TouchButton");
    at(8.0, "release 1");
    at(8.1, "tap btn_neck_setup");
    at(8.4, "tap rec_save_loop");
  }
  return r + "108 quit\n";
}

// A run of the chord screens: chords of the player's own built and saved, then deleted, eight
// rounds, each step a save of the chord-pad document. Names never met before (run `k`, round):
// a chord left on the list by an earlier kill cannot refuse them.
std::string chord_run(int k) {
  std::string r;
  // With 2.6 s a round, the last step of round 7 falls at 18.2 + 2.4 = 20.6, before the quit at
  // 21. For k = 5, round 2 saves a5_2 and b5_2.
  for (int i = 0; i < 8; ++i) {
    const double t = 2.6 * i;
    auto at = [&r, t](double s, const std::string& what) {
      r += std::to_string(t + s) + " " + what + "\n";
    };
    const std::string n = std::to_string(k) + "_" + std::to_string(i);
    const std::string a = "a" + n, b = "b" + n;
    // The run starts on the builder screen itself, so only the later rounds, which follow a
    // deletion, have to tap btn_add first.
    if (i > 0) at(0.1, "tap btn_add");
    at(0.2, "tap board/btn_black_hole8");
    at(0.3, "tap chord_name");
    at(0.4, "type " + a);
    at(0.5, "back");
    at(0.6, "tap btn_save");
    at(0.9, "tap btn_add");
    at(1.1, "tap board/btn_black_hole3");
    at(1.2, "tap chord_name");
    at(1.3, "type " + b);
    at(1.4, "back");
    at(1.5, "tap btn_save");
    at(1.8, "tap btn_delete");
    at(2.0, "tap chords/container/visual_chord");
    at(2.1, "tap dialog/dlg/btn_delete");
    at(2.2, "tap chords/container/visual_chord2");
    at(2.3, "tap dialog/dlg/btn_delete");
    at(2.4, "tap btn_delete");
  }
  return r + "21 quit\n";
}

// A run of the chord pad, given the chords on it: four rounds of a chord deleted (while four or
// more are on it) and one added from the browser, each a save of the chord-pad document, then a
// take of a strum saved from the pad.
std::string pad_run(std::vector<std::string> on_pad) {
  static const char* const KEYS[] = {"C",      "Csharp", "D",  "Eb", "E",  "F",
                                     "Fsharp", "G",      "Ab", "A",  "Bb", "B"};
  std::string r;
  double t = 0;
  // Reads `t` at the time of the call: the loop moves it on by 2 s a round, and the steps after
  // the loop are timed from where it stopped, 8 s after four full rounds.
  auto at = [&r, &t](double s, const std::string& what) {
    r += std::to_string(t + s) + " " + what + "\n";
  };
  // Counts the chords on the pad as the script goes along. It is kept apart from `on_pad`, which
  // keeps the names of deleted chords, so the script does not add one of them again. Starting from
  // 2 chords, rounds 0 and 1 only add (3, then 4), and rounds 2 and 3 each delete one and add one.
  size_t on = on_pad.size();
  for (int round = 0; round < 4; ++round, t += 2.0) {
    // A chord not on the pad (nor added in this run): the browser takes it.
    const char* const* key = std::find_if(std::begin(KEYS), std::end(KEYS), [&](const char* k) {
      return std::find(on_pad.begin(), on_pad.end(), std::string(k) + "major_1") == on_pad.end();
    });
    // With all twelve keys used up, the remaining rounds are dropped and the take follows straight
    // away.
    if (key == std::end(KEYS)) break;
    on_pad.push_back(std::string(*key) + "major_1");
    at(0.2, "tap btn_menu_edit");
    if (on >= 4) {
      at(0.4, "tap btn_edit_chord");
      at(0.6, "tap chords/chord_block_0/btn_delete_chord");
      at(0.7, "tap dialog/dlg/btn_delete");
      --on;
    }
    at(0.8, "tap btn_add_chord");
    at(1.0, "tap add_standar_chord");
    at(1.3, std::string("tap keys/container/") + *key);
    at(1.5, "tap chords/container/visual_chord1");
    ++on;
  }
  at(0.2, "tap btn_record");
  at(2.0, "down 0 250 1086");
  // Five moves at 1600 pixels a second: x = 340 comes at 2.05625 s and x = 660 at 2.25625 s, so
  // the stroke is over before the finger lifts at 2.3.
  for (int x = 340; x <= 660; x += 80)
    at(2.0 + (x - 250) / 1600.0, "move 0 " + std::to_string(x) + " 1086");
  at(2.3, "up 0");
  at(5.0, "tap btn_record");
  at(5.4, "tap rec_name");
  at(5.5, "type pad take");
  at(5.7, "tap rec_save");
  at(6.0, "quit");
  return r;
}

// A long take of a held note, saved at its end.
constexpr const char* TAKE_RUN =
    "0.2 tap btn_record\n"
    "0.5 press 1 neck/2/2/TouchButton\n"
    "60 release 1\n"
    "60.1 tap btn_neck_setup\n"
    "60.4 tap rec_name\n"
    "60.5 type long take\n"
    "60.7 tap rec_save\n"
    "61 quit\n";

void write_text(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the program on `args` in `dir`, its output (both streams) to dir/out.txt; the pid.
pid_t start(const fs::path& tavrin, const fs::path& dir, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child moves into `dir` before anything else, so out.txt and the relative paths in `args`
  // resolve there, and so would a relative `tavrin`. On failure it leaves by _exit, which skips
  // the exit handlers and stdio buffers copied from the parent; the caller sees exit code 127 as a
  // failed run.
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) ::_exit(127);
  ::dup2(out, 1);
  ::dup2(out, 2);
  std::vector<char*> argv{const_cast<char*>("tavrin")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  ::execv(tavrin.c_str(), argv.data());
  ::_exit(127);
}

// Returns the raw wait status, not the exit code: callers take it apart with WIFEXITED,
// WEXITSTATUS and WIFSIGNALED. It also reaps the child.
int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Holds the working directory and the running totals. An object serves for one call of run(),
// since counts_ is not reset.
class KillRuns {
 public:
  KillRuns(fs::path tavrin, fs::path work) : tavrin_(std::move(tavrin)), work_(std::move(work)) {}

  KillCounts run(int kills, unsigned seed) {
    std::error_code ec;
    // Whatever `work` held before is deleted, so the caller must pass a directory kept for these
    // runs alone.
    fs::remove_all(work_, ec);
    fs::create_directories(data());
    make_documents();
    // Has to be set before the first open(): the timing of the pad runs below already reads the
    // chord-pad document through chords_on_pad().
    password_ = app::Global::full_password_for(os::device_id(data()).value_or(""));
    // How long each kind of run takes here, so that kills fall anywhere in one.
    const double guitar = full_run_seconds([] { return guitar_run(); }, {});
    // `n` counts down, so the three timing runs get k = -1, -2 and -3, and their chord names
    // (a-1_0 and so on) cannot clash with those of the kill loop, where k starts at 1.
    const double chords =
        full_run_seconds([n = 0]() mutable { return chord_run(--n); }, CHORD_SCREEN);
    const double take = full_run_seconds([] { return std::string(TAKE_RUN); }, {});
    const double pad = full_run_seconds([this] { return pad_run(chords_on_pad()); }, PAD_SCREEN);
    std::mt19937 random(seed);
    // A run that ends before its kill does not count, so up to 4 * kills runs are tried (120 for
    // 30 kills) before the loop gives up with fewer kills. The seed fixes the random draws, but
    // the delays still scale with the durations measured above.
    for (int k = 1; counts_.kills < kills && k <= 4 * kills; ++k) {
      const int before = counts_.kills;
      switch (k % 4) {
        case 0:
          one_kill(guitar_run(), {}, std::uniform_real_distribution(0.0, guitar)(random));
          break;
        case 1:
          one_kill(chord_run(k), CHORD_SCREEN, std::uniform_real_distribution(0.0, chords)(random));
          break;
        case 2:
          one_kill(pad_run(chords_on_pad()), PAD_SCREEN,
                   std::uniform_real_distribution(0.0, pad)(random));
          break;
        default:
          one_kill(TAKE_RUN, {}, std::uniform_real_distribution(0.0, take)(random));
      }
      // one_kill() raises the total by one only if the kill landed, so the difference is 0 or 1.
      counts_.kills_in_pad_runs += (k % 4 == 2) ? counts_.kills - before : 0;
    }
    return counts_;
  }

 private:
  static constexpr const char* CHORD_SCREEN = "scenes/chord_parts/custom_chords_builder";
  static constexpr const char* PAD_SCREEN = "scenes/chord_parts/chords_guitar";

  fs::path data() const { return work_ / "data"; }

  // Documents large enough that a save takes a while, the first-start notes answered.
  void make_documents() {
    // The documents are made through the program's own Global, inside this process, and it is
    // destroyed before the first child starts on the same directory.
    app::Global& g = app::create_global(app::GlobalOptions{data(), ""});
    g.enter_tree();
    g.appdata["flags"]["show_latency_note"] = false;
    g.appdata["flags"]["show_multitouch_note"] = false;
    for (int i = 0; i < 2000; ++i)
      g.appdata["presets"]["Preset " + std::to_string(i)] =
          Dict{{"Reverb", Dict{{"reverb_wet", 0.25}, {"reverb_room", double(i)}}}};
    for (int i = 0; i < 2000; ++i)
      g.chordsdata["user_song_chord"]["Song " + std::to_string(i)] =
          List{"Cmajor_1", "Gmajor_1", "Dminor_1", double(i)};
    g.save_appdata();
    g.save_chordsdata();
    app::destroy_global();
  }

  std::vector<std::string> run_args(const std::string& replay, const std::string& screen) {
    write_text(work_ / "run.replay", replay);
    std::vector<std::string> args{"--headless", "--replay", "run.replay", "--user-data-dir",
                                  "data"};
    if (!screen.empty()) {
      args.push_back("--start-screen");
      args.push_back(screen);
    }
    return args;
  }

  // The shortest of three whole runs.
  double full_run_seconds(const std::function<std::string()>& replay, const std::string& screen) {
    // Taking the shortest makes it likely that a delay drawn between 0 and this value ends while
    // the run is still going.
    double shortest = 1e9;
    for (int i = 0; i < 3; ++i) {
      // The script is built anew on each pass because a whole run changes the documents: the pad
      // holds other chords, and the chord run needs fresh names.
      const std::vector<std::string> args = run_args(replay(), screen);
      const auto t0 = std::chrono::steady_clock::now();
      const int status = wait_for(start(tavrin_, work_, args));
      shortest = std::min(shortest, seconds_since(t0));
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problem("a whole run failed (status " + std::to_string(status) +
                "): " + read_text(work_ / "out.txt"));
      clear_saved_takes();
    }
    return shortest;
  }

  // An empty result stands for a document that did not open. chords_on_pad() then takes the pad as
  // empty, while one_kill() counts the document as lost.
  std::optional<Value> open(const char* name) const {
    storage::OpenResult r = storage::read_encrypted(data() / name, password_, name);
    if (!r.value) return std::nullopt;
    return std::move(*r.value);
  }

  void problem(std::string what) { counts_.problems.push_back(std::move(what)); }

  // The chords on the pad as the chord-pad document stores them now.
  std::vector<std::string> chords_on_pad() const {
    std::vector<std::string> out;
    if (std::optional<Value> doc = open(app::SAVE_FILE_CHORDSDATA))
      for (const auto& [key, chord] : (*doc)["current_active_chords"].as_dict()) out.push_back(key);
    return out;
  }

  // One run, its kill and the check after it. The order matters: documents are read before the run
  // for comparison, leftovers are looked at before the next start, which is expected to clear them
  // away, and the documents are compared after that start.
  void one_kill(const std::string& replay, const std::string& screen, double after) {
    std::optional<Value> before[2];
    for (int d = 0; d < 2; ++d) before[d] = open(DOCUMENTS[d]);
    const pid_t pid = start(tavrin_, work_, run_args(replay, screen));
    // The delay counts from the launch, as the measured durations do, so a kill can also fall
    // while the program is starting up.
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    ::kill(pid, SIGKILL);
    const int status = wait_for(pid);
    // A child that has already ended stays unreaped until wait_for(), so the signal cannot reach
    // some other process and the status still reports a normal exit. Such a run adds no kill, and
    // its documents are not compared.
    if (!WIFSIGNALED(status)) {
      ++counts_.finished_first;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problem("a run ended before its kill with status " + std::to_string(status) + ": " +
                read_text(work_ / "out.txt"));
      clear_saved_takes();
      return;
    }
    const int k = ++counts_.kills;
    const std::string at = "kill " + std::to_string(k) + ": ";

    // What the kill cut off.
    bool in_document = false;
    // A leftover temporary file, its name starting with a dot, the document's name and ".tmp-", is
    // taken as the sign of a document write cut off.
    for (const auto& e : fs::directory_iterator(data())) {
      const std::string n = e.path().filename().string();
      for (const char* doc : DOCUMENTS)
        if (n.rfind("." + std::string(doc) + ".tmp-", 0) == 0) in_document = true;
    }
    counts_.during_document_write += in_document ? 1 : 0;
    const fs::path take = data() / app::TakeFile::FILE_NAME;
    std::error_code ec;
    const bool take_left = fs::exists(take, ec);
    const uint64_t take_bytes = take_left ? fs::file_size(take, ec) : 0;
    counts_.during_take += take_left ? 1 : 0;
    // A take whose header and first frame reached the disk is offered; anything less is not.
    const bool offer = take_left && take_bytes >= app::TakeFile::HEADER_BYTES + 4;
    // Done before the next start, so that the take recovered there is not counted among those the
    // run saved itself.
    check_saved_takes(at);

    // The next start: documents opened, a take cut off offered and kept.
    write_text(work_ / "check.replay",
               offer ? "0.3 tree offer.tsv\n0.5 tap recover_take/card/btn_keep\n0.8 quit\n"
                     : "0.3 tree offer.tsv\n0.5 quit\n");
    const int checked = wait_for(
        start(tavrin_, work_,
              {"--headless", "--replay", "check.replay", "--user-data-dir", "data", "--trace"}));
    const std::string trace = read_text(work_ / "out.txt");
    if (!WIFEXITED(checked) || WEXITSTATUS(checked) != 0)
      problem(at + "the next start failed (status " + std::to_string(checked) + "): " + trace);
    if (trace.find("could not be read") != std::string::npos)
      problem(at + "a document was set aside: " + trace);
    // Each document adds one to exactly one of three counters, so lost, old and new sum to 2 *
    // kills. "New" means only that the content differs from before the run; a run saves many
    // times, and which of its saves survived is not told apart.
    for (int d = 0; d < 2; ++d) {
      const std::optional<Value> now = open(DOCUMENTS[d]);
      if (!now || !before[d]) {
        ++counts_.documents_lost;
        problem(at + DOCUMENTS[d] + " does not open");
      } else if (*now == *before[d]) {
        ++counts_.documents_old;
      } else {
        ++counts_.documents_new;
      }
    }
    if (offer) {
      const fs::path kept = data() / "take recovered 1.wav";
      std::string error;
      auto wav = audio::read_wav(kept, &error);
      // A frame takes 4 bytes, and the division drops a frame cut in the middle: HEADER_BYTES +
      // 4003 bytes on the disk must come back as 1000 frames.
      if (!wav || wav->frames() != (take_bytes - app::TakeFile::HEADER_BYTES) / 4) {
        problem(at + "the take cut off was not kept whole (" + std::to_string(take_bytes) +
                " bytes on the disk): " + error + "\n" + trace);
      } else {
        ++counts_.takes_offered;
      }
      // Removed so that the next recovered take can be looked for under the same name.
      fs::remove(kept, ec);
    } else if (take_left) {
      ++counts_.takes_empty;
    }
    // Holds for a take too short to be offered as well: the start must clear it away, along with
    // the temporary files of cut-off saves.
    if (fs::exists(take, ec)) problem(at + "the take cut off is still there after the start");
    for (const auto& e : fs::directory_iterator(data()))
      if (e.path().filename().string().find(".tmp-") != std::string::npos)
        problem(at + "left behind: " + e.path().filename().string());
  }

  // Every take and loop a run saved is a whole WAV: its header describes its file.
  void check_saved_takes(const std::string& at) {
    for (const fs::path& p : saved_takes()) {
      const std::string name = p.filename().string();
      std::error_code ec;
      std::string error;
      auto wav = audio::read_wav(p, &error);
      const uint64_t size = fs::file_size(p, ec);
      // The frame count read from the file must account for its exact size: 1000 frames need
      // HEADER_BYTES + 4000 bytes, no more and no less.
      if (!wav || size != app::TakeFile::HEADER_BYTES + 4 * wav->frames()) {
        problem(at + name + " is not whole: " + error);
      } else {
        ++counts_.takes_saved_whole;
      }
    }
    clear_saved_takes();
  }

  // Lists the .wav files directly in the data directory. The paths are collected first, so
  // clear_saved_takes() does not delete files while iterating over the directory.
  std::vector<fs::path> saved_takes() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(data()))
      if (e.path().extension() == ".wav") out.push_back(e.path());
    return out;
  }
  // The next run saves under the same names again.
  void clear_saved_takes() {
    std::error_code ec;
    for (const fs::path& p : saved_takes()) fs::remove(p, ec);
  }

  fs::path tavrin_;
  fs::path work_;
  std::string password_;
  KillCounts counts_;
};

}  // namespace

// `tavrin` should be an absolute path, because the child changes directory before it is executed;
// `work` is wiped at the start.
KillCounts kill_runs(const fs::path& tavrin, const fs::path& work, int kills, unsigned seed) {
  return KillRuns(tavrin, work).run(kills, seed);
}

std::string describe(const KillCounts& c) {
  std::string s;
  auto line = [&s](const char* what, int n) {
    s += "  " + std::string(what) + ": " + std::to_string(n) + "\n";
  };
  line("kills", c.kills);
  line("kills in chord-pad runs", c.kills_in_pad_runs);
  line("runs that ended before their kill", c.finished_first);
  line("kills during a document's write", c.during_document_write);
  line("kills during a take (or before its save)", c.during_take);
  line("documents found as before the run", c.documents_old);
  line("documents found as the run saved them", c.documents_new);
  line("documents lost", c.documents_lost);
  line("takes and loops saved, found whole", c.takes_saved_whole);
  line("takes cut off, offered and kept whole", c.takes_offered);
  line("takes cut off before their first frame", c.takes_empty);
  line("problems", int(c.problems.size()));
  // A problem may carry the whole output of a run, so one entry can span many lines.
  for (const std::string& p : c.problems) s += "    " + p + "\n";
  return s;
}

}  // namespace tavrin::test
