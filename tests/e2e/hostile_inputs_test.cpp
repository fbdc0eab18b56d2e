// The built program against whatever can stand where it expects a replay, a WAV, a preset file
// or room to write: each case ends within a few seconds with its exit status and a message that
// names the cause, leaves an old file as it was and no partial or temporary file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "platform/audio/format/wav.h"
#include "tests/e2e/run_tavrin.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_dump.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The failing disks of write_faults.cpp, put in front of the program.
const std::string FULL_DISK = std::string("LD_PRELOAD=") + WRITE_FAULTS +
                              " TAVRIN_WRITE_FAULT=full TAVRIN_WRITE_FAULT_BYTES=0";
// Both constants are lists of environment assignments that a row passes through Case::env. The two
// faults strike at different points, which the expected messages show: the full disk fails "while
// writing", the read-only one "while creating the file".
const std::string READ_ONLY =
    std::string("LD_PRELOAD=") + WRITE_FAULTS + " TAVRIN_WRITE_FAULT=readonly";
// A case that takes longer is stopped and fails with status 124.
const std::string WITHIN_5_S = "timeout -k 1 5";

// One row of a table. The setup fills a fresh folder and returns the arguments, the program runs
// in that folder, and the remaining fields are what run_cases compares the result with. Paths in
// the arguments can therefore be bare names such as "run.replay".
struct Case {
  const char* what;
  std::function<std::string(const fs::path&)> setup;  // makes the files; the arguments
  // Assignments separated by spaces, such as "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy".
  std::string env;
  int status;
  // Matched as a substring, so a row can leave out what varies: "is a " fits both a device and a
  // FIFO, and a message may stop before the path of the temporary folder.
  std::string message;  // found in stderr
  // Must be in byte order, because it is compared as a whole with the sorted list from files_in. A
  // missing name fails the row just as an extra one does.
  Names files;          // in the folder afterwards (the user-data directory "data" aside)
  // Optional; the nullptr default makes an empty function, which run_cases tests before calling.
  std::function<void(const fs::path&, const Ran&)> check = nullptr;
};

// Names at the top level only, whatever their type: links, FIFOs and directories are listed like
// files, and a dangling link counts too. A temporary file left beside the output shows up here as
// an extra name.
Names files_in(const fs::path& dir) {
  Names names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "data") names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so without the sort the comparison with Case::files
  // would depend on the file system.
  std::sort(names.begin(), names.end());
  return names;
}

// Each row gets its own TempDir, so nothing one row leaves can affect the next. The checks here
// are EXPECTs, so a failing row is reported and the rest of the table still runs.
void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Done before the clock starts: a setup may be slow, such as those that run the program once
    // themselves.
    const std::string args = c.setup(dir.path());
    const auto start = std::chrono::steady_clock::now();
    // The user-data option comes after the row's own arguments. The row "a folder inside a file"
    // gives its own first and expects the message about that one.
    const Ran r = run_tavrin(args + " --user-data-dir data", dir.path(), c.env, WITHIN_5_S);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[   case   ] %s: %.3f s\n", c.what, seconds);
    // 124 is what timeout returns when the time ran out. The status check below would fail too;
    // this one says why.
    EXPECT_NE(r.status, 124) << "still running after 5 s";
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Checked apart from the message, so a failure that falls through to a general error report is
    // caught even if the right cause is printed as well.
    EXPECT_EQ(r.err.find("unexpected error"), std::string::npos) << r.err;
    // An exact match covers both halves of the promise: what was there is still there, and nothing
    // partial was added.
    EXPECT_EQ(files_in(dir.path()), c.files);
    if (c.check) c.check(dir.path(), r);
  }
}

// Opening a FIFO normally blocks until the other end is opened, and no row opens one. A program
// that opened it without looking first would hang until the time limit. The ASSERT needs a void
// function and leaves only this helper, so the setup that called it goes on.
void make_fifo(const fs::path& p) {
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}

// A device node of our own in place of a file (the null device's numbers), so that a write that
// replaced it never reaches the system's /dev/null. Only root may make one.
bool make_device(const fs::path& p) {
  // Reports failure instead of asserting, so that a setup can put something else there when it
  // does not run as root.
  return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// What stands at p, as lstat sees it: the output cases check it is still there as it was.
mode_t type_at(const fs::path& p) {
  // lstat does not follow links, so a link shows as S_IFLNK and not as its target. The mask drops
  // the permission bits. If nothing is there the result is 0, which equals none of the types the
  // cases compare with.
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// For files too big to load whole, such as the capped take in the 5 GB case, of which only the 44
// header bytes are wanted.
std::string read_file_start(const fs::path& p, size_t bytes) {
  std::string all;
  std::ifstream in(p, std::ios::binary);
  all.resize(bytes);
  in.read(all.data(), std::streamsize(bytes));
  // Cut to what was really read: a file shorter than `bytes` gives a shorter string, and one that
  // cannot be opened gives an empty one.
  all.resize(size_t(in.gcount()));
  return all;
}

// Returns the bare name, which is what the program is given, since it runs in that folder.
std::string sparse_file(const fs::path& p, uintmax_t bytes) {
  write_file(p, "RIFF");
  // Growing a file this way fills it with zeros, on most Linux file systems without using disk
  // space, so a row of 2 GiB costs next to nothing. The size is what counts: 9u << 20 is 9 437 184
  // bytes, past the 8 388 608 of 8 MiB.
  fs::resize_file(p, bytes);
  return p.filename().string();
}

// One second of a quiet stereo tone.
void write_take(const fs::path& p) {
  audio::WavData wav;
  for (int i = 0; i < 44100; ++i) {
    // % and * bind equally, from left to right, so this is (i % 200) * 10: a ramp from 0 to 1990
    // that starts again every 200 frames, 220.5 times a second at 44100 Hz.
    wav.samples.push_back(int16_t(i % 200 * 10));
    // The same value again for the other channel: samples are interleaved, so 88200 of them make
    // 44100 frames.
    wav.samples.push_back(int16_t(i % 200 * 10));
  }
  ASSERT_TRUE(audio::write_wav(p, wav, nullptr));
}

// The caller must have written take.wav. out.wav is the file that shows whether the preset was
// applied: it is listed only in the rows that end with status 0.
std::string preset_args(const std::string& preset_file) {
  return "--apply-preset --preset-file " + preset_file + " --in take.wav --out out.wav";
}

// An entry is the prefix, the digits of its number and six more characters. 300 000 keys with
// prefix "k" make 3 788 891 bytes, under the 4 194 304 of 4 MiB; with "param" they make 4 988 891,
// over it.
std::string json_object(int keys, const std::string& prefix) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) text += "\"" + prefix + std::to_string(i) + "\": 0,";
  // The last comma becomes the closing brace, since JSON allows no trailing comma. This needs at
  // least one key: with none it would overwrite the opening brace.
  text.back() = '}';
  return text;
}

// Failures that belong to the replay, in reading it or in one of its steps, end with status 2. A
// step's message also names its line in the replay. The two rows that expect 0 are the ones where
// the replay runs to its end: unsaved documents are reported but do not fail the run.
TEST(HostileInputs, Replays) {
  const auto replay = [](const std::string& text) {
    // The text is captured by value because the setup runs later, in run_cases, when the string
    // passed to replay() is gone.
    return [text](const fs::path& d) {
      write_file(d / "run.replay", text);
      return std::string("--headless --replay run.replay");
    };
  };
  const auto path_as_replay = [](std::function<std::string(const fs::path&)> make) {
    // make(d) does two jobs: it creates what stands at the path and returns the path to put on the
    // command line.
    return [make](const fs::path& d) { return "--headless --replay " + make(d); };
  };
  const std::vector<Case> cases = {
      {"a directory",
       path_as_replay([](const fs::path&) { return std::string("/"); }),
       "",
       2,
       "/: cannot read the replay: is a directory",
       {}},
      {"a FIFO",
       path_as_replay([](const fs::path& d) {
         make_fifo(d / "fifo");
         return std::string("fifo");
       }),
       "",
       2,
       "fifo: cannot read the replay: is a FIFO, not a file",
       {"fifo"}},
      {"a device",
       path_as_replay([](const fs::path&) { return std::string("/dev/zero"); }),
       "",
       2,
       "/dev/zero: cannot read the replay: is a device, not a file",
       {}},
      {"a link to a device",
       path_as_replay([](const fs::path& d) {
         // The file type must be judged through the link, while the message keeps the name that
         // was given, "link".
         fs::create_symlink("/dev/zero", d / "link");
         return std::string("link");
       }),
       "",
       2,
       "link: cannot read the replay: is a device, not a file",
       {"link"}},
      {"a replay of 9 MiB",
       path_as_replay([](const fs::path& d) { return sparse_file(d / "huge.replay", 9u << 20); }),
       "",
       2,
       "huge.replay: cannot read the replay: is larger than 8 MiB",
       {"huge.replay"}},
      {"a time of 1e9 s",
       replay("0 back\n1e9 quit\n"),
       "",
       2,
       "run.replay:2: the time '1e9' is beyond 24 hours",
       {"run.replay"}},
      {"a time of 1.1e25 s",
       replay("1.1e25 quit\n"),
       "",
       2,
       "run.replay:1: the time '1.1e25' is beyond 24 hours",
       {"run.replay"}},
      {"a negative time",
       replay("-1 back\n"),
       "",
       2,
       "run.replay:1: the time '-1' is not a number of seconds",
       {"run.replay"}},
      {"a time that is not finite",
       replay("0 back\ninf quit\n"),
       "",
       2,
       "run.replay:2: the time 'inf' is not a number of seconds",
       {"run.replay"}},
      {"a shot on a full disk",
       replay("0 back\n0.1 shot a.png\n"),
       FULL_DISK,
       2,
       "run.replay: line 2: shot: cannot write a.png: No space left on device (while writing)",
       {"run.replay"}},
      {"a tree in a read-only folder",
       [&](const fs::path& d) {
         write_file(d / "old.tsv", "the old dump");
         // replay(...) returns a setup; calling it at once with d writes run.replay and gives the
         // arguments, after this row has put its own file in place.
         return replay("0.2 tree old.tsv\n")(d);
       },
       READ_ONLY,
       2,
       "run.replay: line 1: tree: cannot write old.tsv: Read-only file system (while creating "
       "the file)",
       {"old.tsv", "run.replay"},
       [](const fs::path& d, const Ran&) { EXPECT_EQ(read_file(d / "old.tsv"), "the old dump"); }},
      {"documents on a full disk",
       [&](const fs::path& d) { return replay("0.5 quit\n")(d) + " --trace"; },
       FULL_DISK,
       0,
       "tavrin: could not save qolmex2.bin: No space left on device (while writing)\n",
       {"run.replay"},
       [](const fs::path& d, const Ran& r) {
         // The two documents are looked for in different streams: one failed save in stderr
         // through the row's message, the other in the trace on stdout.
         EXPECT_NE(r.out.find("could not save qolmexchrds.bin: No space left on device"),
                   std::string::npos)
             << r.out;
         // A save that failed must not leave an empty or cut document, which a later start could
         // take for a real one.
         EXPECT_FALSE(fs::exists(d / "data" / "qolmex2.bin"));
       }},
      {"a shot over a FIFO",
       [&](const fs::path& d) {
         // The step has to notice the FIFO and refuse: opening it would block, and renaming a
         // finished picture over it would replace it. The check that S_IFIFO is still there
         // catches the second.
         make_fifo(d / "a.png");
         return replay("0.1 shot a.png\n")(d);
       },
       "",
       2,
       "run.replay: line 1: shot: cannot write a.png: is a FIFO, not a file",
       {"a.png", "run.replay"},
       [](const fs::path& d, const Ran&) { EXPECT_EQ(type_at(d / "a.png"), S_IFIFO); }},
      {"a tree over a device",
       [&](const fs::path& d) {
         if (!make_device(d / "dump")) write_file(d / "dump", "");  // not root: see the FIFO
         return replay("0.1 tree dump\n")(d);
       },
       "",
       2,
       "run.replay: line 1: tree: cannot write dump: is a ",
       {"dump", "run.replay"},
       [](const fs::path& d, const Ran& r) {
         if (type_at(d / "dump") != S_IFCHR) GTEST_SKIP() << "no device node without root";
         EXPECT_NE(r.err.find("cannot write dump: is a device, not a file"), std::string::npos);
       }},
      {"a shot over a link to a file",
       [&](const fs::path& d) {
         write_file(d / "old.png", "the old picture");
         // A relative target is resolved from the folder of the link, so this points at the
         // old.png beside it.
         fs::create_symlink("old.png", d / "a.png");
         return replay("0.1 shot a.png\n")(d);
       },
       "",
       2,
       "run.replay: line 1: shot: cannot write a.png: is a symbolic link (writing would replace "
       "the link with a file)",
       {"a.png", "old.png", "run.replay"},
       [](const fs::path& d, const Ran&) {
         // Both ends are checked: the link must not have become a file, and the picture behind it
         // must not have been written through the link.
         EXPECT_EQ(type_at(d / "a.png"), S_IFLNK);
         EXPECT_EQ(read_file(d / "old.png"), "the old picture");
       }},
      {"names with control characters",
       [&](const fs::path& d) {
         // The first name holds an escape sequence that clears a terminal, the second a bell
         // followed by a real backslash and "x". The names reach the program through the replay
         // file, so no shell quoting is involved.
         return replay("0.1 shot a\x1b[2Jb.png\n0.2 tree t\x07\\x.tsv\n")(d) + " --trace";
       },
       "",
       0,
       "",
       {"a\x1b[2Jb.png", "run.replay", "t\x07\\x.tsv"},
       [](const fs::path&, const Ran& r) {
         // Each file written is one trace line, its name's control characters escaped.
         EXPECT_NE(r.out.find(" file a\\x1b[2Jb.png\n"), std::string::npos) << r.out;
         // The name's own backslash is doubled, so that it cannot be mistaken for the start of an
         // escape: t, bell, \, x.tsv is printed as t\x07\\x.tsv.
         EXPECT_NE(r.out.find(" file t\\x07\\\\x.tsv\n"), std::string::npos) << r.out;
         // Looks through the whole of stdout, not just the file lines, so the raw character may
         // not slip out by another trace line either.
         EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
         EXPECT_EQ(r.out.find('\x07'), std::string::npos);
       }},
      {"a tree over a directory",
       [&](const fs::path& d) {
         fs::create_directory(d / "dump");
         return replay("0.2 tree dump\n")(d);
       },
       "",
       2,
       "run.replay: line 1: tree: cannot write dump: Is a directory",
       {"dump", "run.replay"}},
  };
  run_cases(cases);
}

// Every row here ends with status 1. take_as varies what stands at the input, into varies what
// stands at the output and supplies a good take, so a row has one thing wrong at a time.
TEST(HostileInputs, WavInputsAndOutputs) {
  const auto take_as = [](std::function<std::string(const fs::path&)> make) {
    return [make](const fs::path& d) {
      // A preset without keys is valid and sets nothing, which keeps the row about the WAV.
      write_file(d / "empty.json", "{}");
      return "--apply-preset --preset-file empty.json --in " + make(d) + " --out out.wav";
    };
  };
  const auto into = [](std::function<void(const fs::path&)> make) {
    return [make](const fs::path& d) {
      write_file(d / "empty.json", "{}");
      write_take(d / "take.wav");
      // Runs after the good input is written; the rows use it to put an obstacle at out.wav.
      make(d);
      return std::string("--apply-preset --preset-file empty.json --in take.wav --out out.wav");
    };
  };
  // Goes with old_out_kept below: one plants the old take, the other checks that a failed write
  // left its content alone.
  const auto keep_old_out = [](const fs::path& d) { write_file(d / "out.wav", "the old take"); };
  const auto old_out_kept = [](const fs::path& d, const Ran&) {
    EXPECT_EQ(read_file(d / "out.wav"), "the old take");
  };
  const std::vector<Case> cases = {
      {"a directory",
       take_as([](const fs::path&) { return std::string("/"); }),
       "",
       1,
       "cannot open /: is a directory",
       {"empty.json"}},
      {"a FIFO",
       take_as([](const fs::path& d) {
         make_fifo(d / "fifo");
         return std::string("fifo");
       }),
       "",
       1,
       "cannot open fifo: is a FIFO, not a file",
       {"empty.json", "fifo"}},
      {"a device",
       take_as([](const fs::path&) { return std::string("/dev/zero"); }),
       "",
       1,
       "cannot open /dev/zero: is a device, not a file",
       {"empty.json"}},
      {"a link to a device",
       take_as([](const fs::path& d) {
         fs::create_symlink("/dev/zero", d / "link.wav");
         return std::string("link.wav");
       }),
       "",
       1,
       "cannot open link.wav: is a device, not a file",
       {"empty.json", "link.wav"}},
      {"a data chunk declared at 4 GiB",
       take_as([](const fs::path& d) {
         // The length of 44 is needed because the header contains zero bytes: built from the
         // literal alone, the string would end at the first one, after 17 characters. The last
         // four bytes, read low byte first, declare 0xfffffff0 = 4 294 967 280 bytes of samples.
         std::string h(
             "RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0"
             "\x04\0\x10\0data\xf0\xff\xff\xff",
             44);
         // Only 1000 bytes follow the header, so a reader that believed the declared size would
         // run far past the end or reserve 4 GiB.
         write_file(d / "big.wav", h + std::string(1000, '\0'));
         return std::string("big.wav");
       }),
       "",
       1,
       "WAV chunk is larger than the file",
       {"big.wav", "empty.json"}},
      // A take is read as it is played: a file of any size is looked at, never loaded whole.
      {"a file of over 2 GiB that is no WAV",
       take_as([](const fs::path& d) {
         // 2 147 483 648 + 2 097 152 = 2 149 580 800 bytes, just beyond what a signed 32-bit size
         // can hold. The uintmax_t matters for the same reason: 2 << 30 does not fit an int.
         return sparse_file(d / "long.wav", (uintmax_t{2} << 30) + (uintmax_t{2} << 20));
       }),
       "",
       1,
       "long.wav: not a WAV file (no RIFF/WAVE header)",
       {"empty.json", "long.wav"}},
      {"an output on a full disk over an old file",
       into(keep_old_out),
       FULL_DISK,
       1,
       "tavrin: cannot write out.wav: No space left on device (while writing)\n",
       {"empty.json", "out.wav", "take.wav"},
       old_out_kept},
      {"an output on a full disk",
       into([](const fs::path&) {}),
       FULL_DISK,
       1,
       "tavrin: cannot write out.wav: No space left on device (while writing)\n",
       {"empty.json", "take.wav"}},
      {"an output in a read-only folder",
       into(keep_old_out),
       READ_ONLY,
       1,
       "tavrin: cannot write out.wav: Read-only file system (while creating the file)\n",
       {"empty.json", "out.wav", "take.wav"},
       old_out_kept},
      {"an output over a directory",
       into([](const fs::path& d) { fs::create_directory(d / "out.wav"); }),
       "",
       1,
       "tavrin: cannot write out.wav: Is a directory (while putting the file in place)\n",
       {"empty.json", "out.wav", "take.wav"}},
      {"an output over a FIFO",
       into([](const fs::path& d) { make_fifo(d / "out.wav"); }),
       "",
       1,
       "tavrin: cannot write out.wav: is a FIFO, not a file\n",
       {"empty.json", "out.wav", "take.wav"},
       [](const fs::path& d, const Ran&) { EXPECT_EQ(type_at(d / "out.wav"), S_IFIFO); }},
      {"an output over a device",
       into([](const fs::path& d) {
         // Without root a FIFO stands in, so the status, the files and the common start of the
         // message are still tested.
         if (!make_device(d / "out.wav")) make_fifo(d / "out.wav");  // not root
       }),
       "",
       1,
       "tavrin: cannot write out.wav: is a ",
       {"empty.json", "out.wav", "take.wav"},
       [](const fs::path& d, const Ran& r) {
         // GTEST_SKIP returns from this lambda only, so the rows after this one still run; the
         // test is reported as skipped unless something in it fails.
         if (type_at(d / "out.wav") != S_IFCHR) GTEST_SKIP() << "no device node without root";
         EXPECT_NE(r.err.find("cannot write out.wav: is a device, not a file"), std::string::npos);
       }},
      {"an output over a link to a file",
       into([](const fs::path& d) {
         write_file(d / "kept.wav", "the old take");
         fs::create_symlink("kept.wav", d / "out.wav");
       }),
       "",
       1,
       "tavrin: cannot write out.wav: is a symbolic link (writing would replace the link with a "
       "file)\n",
       {"empty.json", "kept.wav", "out.wav", "take.wav"},
       [](const fs::path& d, const Ran&) {
         // Checked without following the link, since reading out.wav would give the old take
         // whether it was still a link or had become a copy.
         EXPECT_EQ(type_at(d / "out.wav"), S_IFLNK);
         EXPECT_EQ(read_file(d / "kept.wav"), "the old take");
       }},
      {"a recording of the output over a FIFO",
       [&](const fs::path& d) {
         // The output of a recording is refused with status 1, as in the other rows of this test,
         // although a replay drives the run.
         make_fifo(d / "out.wav");
         write_file(d / "run.replay", "0.5 quit\n");
         return std::string("--headless --replay run.replay --record-output out.wav");
       },
       "",
       1,
       "tavrin: cannot write out.wav: is a FIFO, not a file\n",
       {"out.wav", "run.replay"},
       [](const fs::path& d, const Ran&) { EXPECT_EQ(type_at(d / "out.wav"), S_IFIFO); }},
      {"a recording of the output on a full disk",
       [&](const fs::path& d) {
         // Called directly and not through into, because this run needs no preset and no input
         // take.
         keep_old_out(d);
         write_file(d / "run.replay", "0.5 quit\n");
         return std::string("--headless --replay run.replay --record-output out.wav");
       },
       FULL_DISK,
       1,
       "tavrin: cannot write out.wav: No space left on device (while writing)\n",
       {"out.wav", "run.replay"},
       old_out_kept},
  };
  run_cases(cases);
}

// Every file of a folder with its size and change time to the nanosecond: equal snapshots mean
// nothing was written, renamed, made or removed there.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    // Keyed by the path relative to dir, so that the key does not depend on where the temporary
    // folder is. lstat describes a link itself, and the change time also moves on a rename or a
    // change of mode, which leave size and modification time alone.
    out[e.path().lexically_relative(dir).string()] =
        std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
        std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_nsec);
  }
  return out;
}

// Two kinds of trouble: a path that cannot be a folder, and a folder another run is using. For the
// second, the setups fill `held` and `before`, the checks read `before`, and the locks are dropped
// after the whole table has run.
TEST(HostileInputs, UserDataFolders) {
  // The folder of a first run, its lock held as that run holds it while it plays.
  std::vector<int> held;
  // By the folder of the case, as each row has its own.
  std::map<fs::path, std::map<std::string, std::string>> before;
  const auto in_use = [&](std::string args, std::string extra = "") {
    return [&, args, extra](const fs::path& d) {
      // A complete run makes the folder and its lock file. The open below has no O_CREAT, so it
      // fails if that run left no lock file.
      EXPECT_EQ(run_tavrin("--headless --user-data-dir data", d).status, 0);
      // Written beside the data folder, not in it, so it is no part of the snapshot but must be
      // listed in the row's files.
      if (!extra.empty()) write_file(d / "run.replay", extra);
      // O_CLOEXEC keeps the descriptor out of the program started next. An flock lock belongs to
      // the open file, so another open of the same file conflicts with it even though one test
      // arranges both.
      const int fd = ::open((d / "data" / "tavrin.lock").c_str(), O_RDWR | O_CLOEXEC);
      EXPECT_GE(fd, 0);
      // LOCK_NB makes this fail at once instead of waiting if something still holds the lock.
      EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
      // Closing the descriptor would release the lock, so it has to stay open while the case runs.
      held.push_back(fd);
      // Taken last, after the first run and the lock, so any difference found later comes from the
      // run under test.
      before[d] = snapshot(d / "data");
      return args;
    };
  };
  const auto untouched = [&](const fs::path& d, const Ran&) {
    EXPECT_EQ(snapshot(d / "data"), before[d]);
  };
  // Ends where the folder's path would follow, which differs from case to case.
  const std::string refused = "tavrin: Tavrin is already running with this folder: ";
  const auto headless_with = [](std::function<void(const fs::path&)> make, std::string args) {
    return [make, args](const fs::path& d) {
      make(d);
      return args;
    };
  };
  const std::vector<Case> cases = {
      {"a file as the folder",
       headless_with([](const fs::path& d) { write_file(d / "data", "notes"); }, "--headless"),
       "",
       1,
       "tavrin: cannot use the user-data folder ",
       {},
       [](const fs::path& d, const Ran& r) {
         // Here and not in the row's message because the full path is known only once the folder
         // has been made. The program is given "data" but names the whole path.
         EXPECT_NE(r.err.find((d / "data").string() + ": is a file, not a folder"),
                   std::string::npos)
             << r.err;
         EXPECT_EQ(read_file(d / "data"), "notes");
       }},
      {"a FIFO as the folder",
       headless_with([](const fs::path& d) { make_fifo(d / "data"); }, "--headless"),
       "",
       1,
       "/data: is a FIFO, not a folder",
       {}},
      {"a folder inside a file",
       headless_with([](const fs::path& d) { write_file(d / "notes.txt", "notes"); },
                     "--headless --user-data-dir notes.txt/data"),
       "",
       1,
       "notes.txt/data: cannot be made (Not a directory)",
       {"notes.txt"}},
      {"a window",
       in_use(""),
       "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
       1,
       refused,
       {},
       untouched},
      {"a replay",
       in_use("--headless --replay run.replay --trace", "0.1 tap msg_dialog/dialog/btn_ok\n"),
       "",
       1,
       refused,
       {"run.replay"},
       untouched},
      {"a headless start", in_use("--headless"), "", 1, refused, {}, untouched},
      {"a dump of a document",
       in_use("--dump-document qolmex2.bin"),
       "",
       0,
       "",
       {},
       [&](const fs::path& d, const Ran& r) {
         // Dumping a document is allowed while the folder is in use, so it must print the content
         // and still change nothing.
         EXPECT_NE(r.out.find("\"presets\""), std::string::npos) << r.out;
         untouched(d, r);
       }},
  };
  run_cases(cases);
  // Only now, after every row has run, may the locks go.
  for (int fd : held) ::close(fd);
}

// Our take's header, sized for `data_bytes`.
std::string header_text(uint32_t data_bytes) {
  // As a string, so it can be written as the start of a file and compared with the start of one.
  const auto header = audio::wav_header(2, 44100, data_bytes);
  return std::string(header.begin(), header.end());
}

// A stereo tone as the bytes of a take's samples.
std::string take_samples(int frames) {
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    // A ramp from -10000 to 9800 in steps of 200 that repeats every 100 frames, 441 times a second
    // at 44100 Hz.
    const int16_t s = int16_t((i % 100) * 200 - 10000);
    for (int c = 0; c < 2; ++c) {
      // Low byte first, as WAV stores samples: -10000 is 0xd8f0 and becomes f0 d8. With two
      // channels a frame takes 4 bytes.
      bytes += char(s & 0xff);
      bytes += char((s >> 8) & 0xff);
    }
  }
  return bytes;
}

// A recording in progress lives in a fixed file of the data folder, and a run may find anything
// there. A take that can be rescued is offered and kept through the `keep` replay; anything else
// is moved aside under another name, with its type unchanged, and the `record` replay then makes a
// new take.
TEST(HostileInputs, WhatStandsAtTheTakeFileOfAnEarlierRun) {
  const std::string first_start =
      "0.1 tap msg_dialog/dialog/btn_ok\n"
      "0.3 tap latency_note/card/btn_ok\n";
  // Whatever was found, a new take records and saves as a file in the folder.
  const std::string record = first_start +
                             "0.6 tap btn_record\n"
                             "1.0 press 1 neck/2/2/TouchButton\n"
                             "3.0 release 1\n"
                             "3.1 tap btn_neck_setup\n"
                             "3.4 tap rec_name\n"
                             "3.5 type take\n"
                             "3.7 tap rec_save\n";
  // The tree is dumped at 0.6 s, before the tap at 0.8 s answers the offer, so that offer.tsv
  // shows the card and the checks can read its text.
  const std::string keep = first_start + "0.6 tree offer.tsv\n0.8 tap recover_take/card/btn_keep\n";
  const auto at_take = [](std::function<void(const fs::path& take)> make, std::string replay) {
    return [make, replay](const fs::path& d) {
      // The program has not run yet, so the data folder must be made here for the leftover to be
      // in place at its first start.
      fs::create_directory(d / "data");
      make(d / "data" / "recording_in_progress.take");
      write_file(d / "run.replay", replay);
      // The checks look for notices in stdout, which the trace prints.
      return std::string("--headless --replay run.replay --trace");
    };
  };
  const auto saved_take = [](const fs::path& d) {
    const fs::path take = d / "data" / "take.wav";
    // A regular file, and not a link or FIFO that the new recording took over from the leftover.
    EXPECT_EQ(type_at(take), S_IFREG);
    std::string error;
    auto wav = audio::read_wav(take, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_GT(wav->seconds(), 0.5);
  };
  const auto set_aside = [&](mode_t type) {
    // `type` is copied because set_aside has returned by the time the check runs; saved_take lives
    // in the test and can be referred to.
    return [&, type](const fs::path& d, const Ran& r) {
      // The same type as before shows that the thing itself was moved, not read and copied: a link
      // is still a link, a FIFO still a FIFO.
      EXPECT_EQ(type_at(d / "data" / "recording_in_progress.take.unreadable"), type);
      EXPECT_NE(r.out.find(" notice A take left by an earlier run "), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("; it was kept as recording_in_progress.take.unreadable"),
                std::string::npos)
          << r.out;
      saved_take(d);
    };
  };
  const std::string samples = take_samples(132300);  // 529 200 bytes: three seconds
  const std::vector<Case> cases = {
      {"a take whose header was zeroed",
       at_take([&](const fs::path& t) { write_file(t, std::string(44, '\0') + samples); }, keep),
       "",
       0,
       "",
       {"offer.tsv", "run.replay"},
       [&](const fs::path& d, const Ran& r) {
         // 529 200 bytes at 4 bytes a frame are 132 300 frames, 3 s at 44100 Hz, hence "00:03".
         // The zeroed header cannot supply this, so the length has to come from the file's size.
         const auto offer = read_tree(d / "offer.tsv");
         EXPECT_NE(offer.at("/root/guitar/recover_take/card/teks").text.find("00:03"),
                   std::string::npos);
         EXPECT_NE(r.out.find("notice Recording has been saved as take recovered 1."),
                   std::string::npos)
             << r.out;
         const std::string kept = read_file(d / "data" / "take recovered 1.wav");
         std::string error;
         auto wav = audio::read_wav(d / "data" / "take recovered 1.wav", &error);
         ASSERT_TRUE(wav) << error;
         EXPECT_EQ(wav->channels, 2);
         EXPECT_EQ(wav->sample_rate, 44100);
         // From byte 44 on, past the header that had to be written anew.
         EXPECT_EQ(kept.substr(44), samples);  // every byte of the take, none lost
       }},
      {"a link to a WAV elsewhere",
       at_take(
           [](const fs::path& t) {
             // The take lies in data/, so two levels up is the folder of the case, outside the
             // user data.
             write_take(t.parent_path().parent_path() / "elsewhere.wav");
             fs::create_symlink("../elsewhere.wav", t);
           },
           record),
       "",
       0,
       "",
       {"elsewhere.wav", "run.replay"},
       [&](const fs::path& d, const Ran& r) {
         set_aside(S_IFLNK)(d, r);
         auto outside = audio::read_wav(d / "elsewhere.wav", nullptr);
         ASSERT_TRUE(outside);
         // A recording made through the link would have changed this length.
         EXPECT_EQ(outside->frames(), 44100u);  // its header and samples as they were
       }},
      {"a link to nowhere",
       at_take([](const fs::path& t) { fs::create_symlink("../outside.take", t); }, record),
       "",
       0,
       "",
       {"run.replay"},
       [&](const fs::path& d, const Ran& r) {
         set_aside(S_IFLNK)(d, r);
         // Opening a dangling link to create a file makes its target, so this file would appear if
         // the recording had been started through the link.
         EXPECT_FALSE(fs::exists(d / "outside.take"));
       }},
      {"a FIFO",
       at_take([](const fs::path& t) { make_fifo(t); }, record),
       "",
       0,
       "",
       {"run.replay"},
       set_aside(S_IFIFO)},
      {"a directory",
       at_take([](const fs::path& t) { fs::create_directory(t); }, record),
       "",
       0,
       "",
       {"run.replay"},
       set_aside(S_IFDIR)},
      {"someone else's file",
       at_take([](const fs::path& t) { write_file(t, "shopping list"); }, record),
       "",
       0,
       "",
       {"run.replay"},
       [&](const fs::path& d, const Ran& r) {
         set_aside(S_IFREG)(d, r);
         EXPECT_EQ(read_file(d / "data" / "recording_in_progress.take.unreadable"),
                   "shopping list");
       }},
      {"a take of 5 GB",
       at_take(
           [](const fs::path& t) {
             // The header declares no samples at all, so the length can come only from the size of
             // the file.
             write_file(t, header_text(0));
             // More than the 4 294 967 295 a 32-bit size field can hold, so the take cannot be
             // kept whole as one WAV file.
             fs::resize_file(t, uintmax_t{5'000'000'000});
           },
           keep),
       "",
       0,
       "",
       {"offer.tsv", "run.replay"},
       [](const fs::path& d, const Ran& r) {
         const fs::path kept = d / "data" / "take recovered 1.wav";
         // Rounded down to whole frames of 4 bytes, as 11 / 4 * 4 gives 8; a cut inside a frame
         // would leave half a sample pair at the end.
         const uint64_t data = audio::WAV_MAX_DATA_BYTES / 4 * 4;
         EXPECT_EQ(fs::file_size(kept), 44 + data);
         const std::string head = read_file_start(kept, 44);
         // The declared sizes must agree with the capped length, or readers would see a damaged
         // file.
         EXPECT_EQ(head, header_text(uint32_t(data)));
         EXPECT_NE(read_tree(d / "offer.tsv")
                       .at("/root/guitar/recover_take/card/teks")
                       .text.find("the most a WAV file holds"),
                   std::string::npos);
         EXPECT_NE(r.out.find("notice Recording has been saved as take recovered 1."),
                   std::string::npos)
             << r.out;
       }},
  };
  run_cases(cases);
}

// Files that cannot be used end with status 1 and no out.wav. The large presets that are within
// the limit must be applied within the 5 s that run_cases allows, which catches a reader whose
// time grows with the square of the number of keys.
TEST(HostileInputs, PresetFiles) {
  const auto preset_at = [](std::function<std::string(const fs::path&)> make) {
    return [make](const fs::path& d) {
      // A good take is in place in each row, so that only the preset can be at fault.
      write_take(d / "take.wav");
      return preset_args(make(d));
    };
  };
  const auto preset_text = [&](std::string text) {
    // Builds on preset_at, so these rows get their take the same way; the text is copied because
    // the setup runs later.
    return preset_at([text](const fs::path& d) {
      write_file(d / "p.json", text);
      return std::string("p.json");
    });
  };
  const Names take_and_preset = {"p.json", "take.wav"};
  const std::vector<Case> cases = {
      {"a directory",
       preset_at([](const fs::path&) { return std::string("/"); }),
       "",
       1,
       "cannot read /: is a directory",
       {"take.wav"}},
      {"a FIFO",
       preset_at([](const fs::path& d) {
         make_fifo(d / "fifo");
         return std::string("fifo");
       }),
       "",
       1,
       "cannot read fifo: is a FIFO, not a file",
       {"fifo", "take.wav"}},
      {"a device",
       preset_at([](const fs::path&) { return std::string("/dev/zero"); }),
       "",
       1,
       "cannot read /dev/zero: is a device, not a file",
       {"take.wav"}},
      {"a link to a device", preset_at([](const fs::path& d) {
         fs::create_symlink("/dev/zero", d / "p.json");
         return std::string("p.json");
       }),
       "", 1, "cannot read p.json: is a device, not a file", take_and_preset},
      {"a preset file of 5 MiB",
       preset_at([](const fs::path& d) { return sparse_file(d / "p.json", 5u << 20); }), "", 1,
       "cannot read p.json: is larger than 4 MiB", take_and_preset},
      // Keys that name no effect are left alone, so these presets apply: what counts is that
      // reading them takes no time.
      {"40 000 keys",
       preset_text(json_object(40000, "k")),
       "",
       0,
       "",
       {"out.wav", "p.json", "take.wav"}},
      {"300 000 keys in 3.9 MB",
       preset_text(json_object(300000, "k")),
       "",
       0,
       "",
       {"out.wav", "p.json", "take.wav"}},
      {"300 000 keys in 4.6 MB", preset_text(json_object(300000, "param")), "", 1,
       "cannot read p.json: is larger than 4 MiB", take_and_preset},
      {"nesting 100 deep", preset_text(std::string(100, '[') + std::string(100, ']')), "", 1,
       "p.json: line 1, column 66: nesting deeper than 64", take_and_preset},
  };
  run_cases(cases);
}

}  // namespace
}  // namespace tavrin::test
