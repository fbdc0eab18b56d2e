#pragma once

// The recordings list driven by replays: takes written into the data folder as the recorder
// writes them, the list opened from the guitar screen, and what its tree dumps and trace show.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_writer.h"
#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {

namespace fs = std::filesystem;

inline const std::string LIST = "/root/record_playlist/";
inline const std::string ENTRIES = LIST + "scroll/list/";

// Opens the list from the guitar screen, as a player does: the bar's setup button, then Records.
inline const std::string OPEN_LIST =
    "0.2 tap neck_setup/buttons/gui/btn_neck_setup\n"
    "0.4 tap neck_setup/setup/btn_playlist\n";

// A take as the recorder writes it: 16-bit stereo at 44 100 Hz, a steady tone.
inline void write_take(const fs::path& file, double seconds, double hz) {
  audio::WavWriter w;
  std::string error;
  ASSERT_TRUE(w.open(file, 2, 44100, &error)) << error;
  std::vector<float> samples;
  const size_t frames = size_t(std::lround(seconds * 44100));
  for (size_t i = 0; i < frames; ++i) {
    const float v = 0.3f * float(std::sin(2 * M_PI * hz * double(i) / 44100));
    samples.push_back(v);
    samples.push_back(v);
  }
  ASSERT_TRUE(w.append_float(samples, &error)) << error;
  ASSERT_TRUE(w.close(&error)) << error;
}

// A take whose first half is a low tone and second half a high one, so a listener hears where
// the playing is.
inline void write_two_tone_take(const fs::path& file, double seconds, double low_hz,
                                double high_hz) {
  audio::WavWriter w;
  std::string error;
  ASSERT_TRUE(w.open(file, 2, 44100, &error)) << error;
  std::vector<float> samples;
  const size_t frames = size_t(std::lround(seconds * 44100));
  double phase = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double hz = i < frames / 2 ? low_hz : high_hz;
    phase += 2 * M_PI * hz / 44100;
    const float v = 0.3f * float(std::sin(phase));
    samples.push_back(v);
    samples.push_back(v);
  }
  ASSERT_TRUE(w.append_float(samples, &error)) << error;
  ASSERT_TRUE(w.close(&error)) << error;
}

// A take of no length: its header alone, written without the recorder's syncing, so a test can
// make thousands.
inline void write_empty_take(const fs::path& file) {
  static const std::vector<uint8_t> header = audio::encode_wav(audio::WavData{});
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
}

// "take_00042.wav": names that list in their numbers' order.
inline std::string numbered_take(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "take_%05d.wav", i);
  return name;
}

// The progress bar's point for a share of the take (its track runs 22 units in from each end).
inline std::string bar_at(double share) {
  return std::to_string(140 + 22 + 396 * share) + " 1052";
}

class PlaylistReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    store_settings(dir, [](Value&) {});
  }
  fs::path data() const { return dir.path() / "data"; }
  Played run(const std::string& replay, const std::string& env = {}) {
    Played r = play_replay(dir, OPEN_LIST + replay, env);
    EXPECT_EQ(r.ran.status, 0) << r.ran.err;
    return r;
  }
  std::map<std::string, TreeRow> tree(const std::string& name) {
    return read_tree(dir.path() / name);
  }
  void keep_shot(const std::string& name) {
    const fs::path shots = "playlist_replay_shots";
    fs::create_directories(shots);
    fs::copy_file(dir.path() / name, shots / name, fs::copy_options::overwrite_existing);
  }
  TempDir dir;
};

inline std::string text_of(const std::map<std::string, TreeRow>& t, const std::string& path) {
  auto it = t.find(path);
  return it == t.end() ? "<missing " + path + ">" : it->second.text;
}

inline bool pressed(const std::map<std::string, TreeRow>& t, const std::string& path) {
  auto it = t.find(path);
  return it != t.end() && it->second.pressed;
}

inline bool disabled(const std::map<std::string, TreeRow>& t, const std::string& path) {
  auto it = t.find(path);
  return it == t.end() || it->second.disabled;
}

// Which of the four file buttons are disabled, in their order, e.g. "btn_stop btn_delete".
inline std::string disabled_buttons(const std::map<std::string, TreeRow>& t) {
  std::string out;
  for (const char* b :
       {"transport/btn_play", "transport/btn_stop", "transport/btn_share", "btn_delete"}) {
    if (!disabled(t, LIST + b)) continue;
    if (!out.empty()) out += ' ';
    out += std::string_view(b).substr(std::string_view(b).rfind('/') + 1);
  }
  return out;
}

inline double bar_value(const std::map<std::string, TreeRow>& t) {
  return std::stod(text_of(t, LIST + "transport/slide_bar"));
}

inline bool has_notice(const Played& r, const std::string& text) {
  return r.ran.out.find("notice " + text + "\n") != std::string::npos;
}

}  // namespace tavrin::test
