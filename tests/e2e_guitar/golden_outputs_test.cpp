// Writes what long replays of the guitar screen and the preset tool produce (recorded output,
// trace, tree dumps, shots) into $TAVRIN_GOLDEN_DIR, one folder per case, so that
// scripts/golden_hashes can tell whether a reshaping of the code changed anything heard or seen.
// Without that variable every case skips: the outputs depend on the machine's vector units, so
// they are compared on one machine, before and after a change, never against stored figures.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/format/wav.h"
#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;
using app::Global;

// An unset variable and one set to nothing both give an empty path. Each test checks for that
// before doing anything else, since joining a case name to an empty path would write into the
// working directory.
fs::path golden_dir() {
  const char* d = std::getenv("TAVRIN_GOLDEN_DIR");
  return d ? fs::path(d) : fs::path();
}

// Every gesture of the neck, the controls and the pads, in one long performance.
std::string performance(bool electric) {
  // Finger 0 plays most of the notes and finger 1 holds the electric's mode buttons. Changing a
  // time, a coordinate or the order here changes the recorded outputs, so hashes taken before such
  // an edit can't be compared with those taken after it.
  std::string r;
  auto line = [&](double t, const std::string& e) { r += std::to_string(t) + " " + e + "\n"; };
  line(0.5, "press 0 neck/1/3/TouchButton");
  line(0.8, "release 0");
  line(0.9, "press 0 neck/2/2/TouchButton");
  // Eight steps of 6 units push the finger sideways from 540 to 588, and the next loop brings it
  // back to 540. The last loop then drags it along the string from y 470 to 1046 before the
  // release at 1.9.
  for (int i = 1; i <= 8; ++i)
    line(1.0 + 0.03 * i, "move 0 " + std::to_string(540 + 6 * i) + " 470");
  for (int i = 1; i <= 8; ++i)
    line(1.3 + 0.03 * i, "move 0 " + std::to_string(588 - 6 * i) + " 470");
  for (int i = 1; i <= 6; ++i) line(1.6 + 0.02 * i, "move 0 540 " + std::to_string(470 + 96 * i));
  line(1.9, "release 0");
  // Fingerstyle has the percussion pads where the electric has its hold buttons.
  const std::string fretless = electric ? "press 1 fretless_mode" : "tap perc_1";
  const std::string mute = electric ? "press 1 muted_mode" : "tap perc_2";
  const std::string strum = electric ? "press 1 autosrtum_mode" : "tap perc_3";
  line(2.0, fretless);
  line(2.1, "press 0 neck/3/3/TouchButton");
  for (int i = 1; i <= 6; ++i) line(2.2 + 0.03 * i, "move 0 420 " + std::to_string(650 + 40 * i));
  line(2.6, "release 0");
  // Only the electric has finger 1 down here. A pad tap lifts its own finger, so fingerstyle needs
  // no release, and the same holds for the two later releases of finger 1 that depend on the type.
  if (electric) line(2.7, "release 1");
  line(2.8, "press 0 neck/4/3/harmButton");
  for (int i = 1; i <= 4; ++i) line(2.9 + 0.03 * i, "move 0 300 " + std::to_string(755 + 30 * i));
  line(3.2, "release 0");
  line(3.3, mute);
  line(3.4, "press 0 neck/5/2/TouchButton");
  line(3.6, "release 0");
  if (electric) line(3.7, "release 1");
  // One finger plays all six open strings, so each has to be lifted before the next: op_1 is
  // pressed at 3.92 and released at 3.98, and op_2 follows at 4.04.
  for (int n = 1; n <= 6; ++n) {
    line(3.8 + 0.12 * n, "press 0 op_" + std::to_string(n));
    line(3.86 + 0.12 * n, "release 0");
  }
  // These taps fall at 4.85, 5.0, 5.15 and 5.3, in the gap between the last open string and the
  // strum line at 5.4.
  if (!electric)
    for (int n = 1; n <= 4; ++n) line(4.7 + 0.15 * n, "tap perc_" + std::to_string(n));
  line(5.4, strum);
  line(5.5, "press 0 neck/2/3/TouchButton");
  // Stop-all comes while finger 0 still holds the cell, so the recording also covers what a held
  // note does between 6.3 and the release at 6.6.
  line(6.3, "tap stop_all_sound");
  line(6.6, "release 0");
  if (electric) line(6.7, "release 1");
  // The first tap opens the quick settings, which hold the whammy toggle, and the third line
  // closes them again before the neck is played. The tilt lines below need the toggle on, and they
  // swing both ways and back to 0 under one held note.
  line(6.75, "tap btn_neck_setup");
  line(6.8, "tap btn_whammybar_mode");
  line(6.85, "tap btn_neck_setup");
  line(6.9, "press 0 neck/1/4/TouchButton");
  line(7.0, "accel 2.5");
  line(7.3, "accel -3.0");
  line(7.6, "accel 0");
  line(7.8, "release 0");
  // Three fingers overlap on three strings and lift in another order than they landed (1, 0, 2),
  // so each release has to find its own note among those still held.
  line(7.9, "press 0 neck/6/1/TouchButton");
  line(8.0, "press 1 neck/3/2/TouchButton");
  line(8.1, "press 2 neck/1/4/TouchButton");
  line(8.5, "release 1");
  line(8.6, "release 0");
  line(8.7, "release 2");
  line(8.8, "tree after.tsv");
  line(8.9, "shot after.png");
  // The last finger lifts at 8.7, so the remaining 1.8 s record the tails, and the fixed end keeps
  // the recordings of two runs comparable.
  line(10.5, "quit");
  return r;
}

// Copies the recording, dumps and shots from the top level of `from` only. The data folder and
// run.replay have other extensions and stay behind. Files of the same name are overwritten, but a
// file that a case no longer produces remains from the earlier run.
void keep(const fs::path& from, const fs::path& to_dir) {
  fs::create_directories(to_dir);
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".wav" || ext == ".tsv" || ext == ".png")
      fs::copy_file(e.path(), to_dir / e.path().filename(), fs::copy_options::overwrite_existing);
  }
}

TEST(GoldenOutputs, GuitarPerformancesOfBothTypesWithAndWithoutTheFastSwitch) {
  if (golden_dir().empty()) GTEST_SKIP() << "TAVRIN_GOLDEN_DIR not set";
  struct Case {
    const char* name;
    int type;
    bool metal;
  };
  const Case cases[] = {{"electric", Global::GITAR_LISTRIK, false},
                        {"electric_metal", Global::GITAR_LISTRIK, true},
                        {"fingerstyle", Global::GITAR_FINGERSTYLE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    store_settings(dir, [&](Value& s) {
      s["app_mode"] = c.type;
      s["expand"] = true;
    });
    // The dump at 0.2 comes before the switch at 0.3, so start.tsv shows the screen before the
    // preset changes even in the metal case.
    std::string replay = "0.2 tree start.tsv\n";
    if (c.metal) replay += "0.3 tap switch_presset\n";
    Played p = play_replay(dir, replay + performance(c.type == Global::GITAR_LISTRIK));
    ASSERT_EQ(p.ran.status, 0) << p.ran.err;
    // keep creates the case's folder, so it runs before the trace is written there.
    keep(dir.path(), golden_dir() / c.name);
    write_file(golden_dir() / c.name / "trace.txt", p.ran.out);
  }
}

TEST(GoldenOutputs, FirstStartAndTheAcousticHandOver) {
  if (golden_dir().empty()) GTEST_SKIP() << "TAVRIN_GOLDEN_DIR not set";
  TempDir dir;
  Played p = play(dir,
                  "0.5 tree first.tsv\n0.6 shot first.png\n1.0 press 0 neck/2/4/TouchButton\n"
                  "1.4 release 0\n2.0 quit\n");
  ASSERT_EQ(p.ran.status, 0) << p.ran.err;
  keep(dir.path(), golden_dir() / "first_start");
  write_file(golden_dir() / "first_start" / "trace.txt", p.ran.out);

  // A second directory keeps the document saved by the first start out of this run. Here the notes
  // are marked as seen, so play_replay is used without the lines that answer them.
  TempDir acoustic;
  store_settings(acoustic, [&](Value& s) { s["app_mode"] = Global::GITAR_AKUSTIK; });
  Played a = play_replay(acoustic, "0.5 tree acoustic.tsv\n0.6 shot acoustic.png\n1.0 quit\n");
  ASSERT_EQ(a.ran.status, 0) << a.ran.err;
  keep(acoustic.path(), golden_dir() / "acoustic");
  write_file(golden_dir() / "acoustic" / "trace.txt", a.ran.out);
}

// One strum is recorded once and then serves as input for each run of the preset tool, so the
// results differ only by the effects applied.
TEST(GoldenOutputs, EveryStoredPresetAppliedToAStrum) {
  if (golden_dir().empty()) GTEST_SKIP() << "TAVRIN_GOLDEN_DIR not set";
  TempDir dir;
  store_settings(dir, [&](Value& s) { s["expand"] = true; });
  // A strum of the six clean samples, a 30 ms stagger, as the input take.
  Played strum = play_replay(dir,
                             "1.0 press 0 op_6\n1.03 press 1 op_5\n1.06 press 2 op_4\n"
                             "1.09 press 3 op_3\n1.12 press 4 op_2\n1.15 press 5 op_1\n3.0 quit\n");
  ASSERT_EQ(strum.ran.status, 0) << strum.ran.err;
  // These results are copied one by one without keep, and copy_file does not create a missing
  // folder.
  fs::create_directories(golden_dir() / "presets");
  for (const char* preset : {"Clean", "Metal"}) {
    SCOPED_TRACE(preset);
    // Each result gets its own name, because out.wav must stay untouched as the input of the
    // following runs.
    const std::string out = std::string(preset) + ".wav";
    Ran r = run_tavrin(std::string("--apply-preset --preset ") + preset + " --in out.wav --out " +
                           out + " --user-data-dir data",
                       dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    fs::copy_file(dir.path() / out, golden_dir() / "presets" / out,
                  fs::copy_options::overwrite_existing);
  }
  // Nine effects are set in one file, each with only some of its values. This run reads its preset
  // from the file and is given no user-data directory.
  write_file(dir.path() / "fx.json",
             R"({"Chorus":{"chorus_dry":0.6,"chorus_wet":0.5},"Phaser":{"pharser_depth":0.8},)"
             R"("Reverb":{"reverb_wet":0.4},"EQ":{"eq_1000hz":6.0},)"
             R"("Compressor":{"compressor_threshold":-20,"compressor_ratio":4},)"
             R"("Filter":{"filter_cutoffhz":2500,"filter_resonance":0.4},)"
             R"("StereoEnhance":{"stereo_surround":0.5},"Panner":{"panner_pan":-0.3},)"
             R"("Limiter":{"limiter_thresholdDb":-12}})");
  Ran r =
      run_tavrin("--apply-preset --preset-file fx.json --in out.wav --out file.wav", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  fs::copy_file(dir.path() / "file.wav", golden_dir() / "presets" / "file.wav",
                fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tavrin::test
