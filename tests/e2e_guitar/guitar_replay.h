#pragma once

// Runs the built tavrin headless on a replay of the guitar screen and hands back what a listener
// and an onlooker get: the recorded output, the trace (notices, samples started and stopped) and
// any tree dumps. Settings can be stored beforehand, as the app itself would have saved them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/core/value.h"
#include "scenes/global/global.h"
#include "tests/e2e/run_tavrin.h"
#include "tests/support/pitch.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_dump.h"

namespace tavrin::test {

// The first start's two notes, answered, so that the neck plays.
inline constexpr const char* FIRST_START =
    "0.1 tap msg_dialog/dialog/btn_ok\n"
    "0.3 tap latency_note/card/btn_ok\n";

// Stores the settings document of this device in dir/data, changed by `edit`; the first-start
// notes are marked as seen, so the replay plays from its first line.
inline void store_document(const TempDir& dir, const std::function<void(Value& appdata)>& edit) {
  app::Global& g = app::create_global(app::GlobalOptions{dir.path() / "data", ""});
  g.enter_tree();
  g.appdata["flags"]["show_latency_note"] = false;
  g.appdata["flags"]["show_multitouch_note"] = false;
  edit(g.appdata);
  EXPECT_TRUE(g.save_appdata());
  app::destroy_global();
}

inline void store_settings(const TempDir& dir, const std::function<void(Value& settings)>& edit) {
  store_document(dir, [&](Value& appdata) { edit(appdata["settings"]); });
}

struct Played {
  Ran ran;
  std::vector<float> left;  // the recorded output's left channel
};

// Plays `replay` in dir with dir/data as the user-data directory, with extra environment
// assignments ("TZ=UTC0").
inline Played play_replay(const TempDir& dir, const std::string& replay,
                          const std::string& env = {}) {
  write_file(dir.path() / "run.replay", replay);
  Played r;
  r.ran = run_tavrin(
      "--headless --replay run.replay --user-data-dir data --record-output out.wav --trace",
      dir.path(), env);
  std::string error;
  auto wav = audio::read_wav(dir.path() / "out.wav", &error);
  EXPECT_TRUE(wav) << error;
  if (wav)
    for (size_t i = 0; i < wav->frames(); ++i)
      r.left.push_back(audio::pcm16_to_float(wav->samples[i * size_t(wav->channels)]));
  return r;
}

// A first start: the notes are answered before the replay's own lines.
inline Played play(const TempDir& dir, const std::string& replay) {
  return play_replay(dir, std::string(FIRST_START) + replay);
}

inline std::span<const float> between(const Played& r, double from, double to) {
  const size_t a = std::min(r.left.size(), size_t(from * 44100));
  const size_t b = std::min(r.left.size(), size_t(to * 44100));
  return std::span<const float>(r.left).subspan(a, b - a);
}

inline double pitch_between(const Played& r, double from, double to) {
  return median_pitch(between(r, from, to), 1024);
}

inline double level_between(const Played& r, double from, double to) {
  return rms_dbfs(between(r, from, to));
}

// Times of the trace lines "<t> sample <kind> <path ending in `sample`> ...", kind "start" or
// "stop".
inline std::vector<double> sample_events(const Played& r, const std::string& kind,
                                         const std::string& sample) {
  std::vector<double> times;
  std::istringstream in(r.ran.out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    double t = 0;
    std::string event, word, path;
    if (!(words >> t >> event >> word >> path) || event != "sample" || word != kind) continue;
    if (path.size() >= sample.size() &&
        path.compare(path.size() - sample.size(), sample.size(), sample) == 0)
      times.push_back(t);
  }
  return times;
}

inline std::vector<double> starts_of(const Played& r, const std::string& sample) {
  return sample_events(r, "start", sample);
}

}  // namespace tavrin::test
