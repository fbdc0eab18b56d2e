#pragma once

// The chord pad in the guitar screen's small app: its own chords in the chord-pad document, the
// real mixer rendered here block by block, fingers driven frame by frame.

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/stream.h"
#include "scenes/chord_parts/chord_block.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/chord_parts/tone_player.h"
#include "scenes/guitar/senar.h"
#include "tests/scenes/guitar/guitar_fixture.h"
#include "tests/support/chord_records.h"

namespace tavrin::test {

// A chord record as the pad stores it, no fingers given.
inline Value chord_record(const std::vector<int>& frets, int base_fret, std::string key = "C",
                          std::string suffix = "major") {
  return chord_value(frets, std::vector<int>(frets.size(), 0), base_fret, std::move(key),
                     std::move(suffix));
}

inline const std::vector<int> C_MAJOR{-1, 3, 2, 0, 1, 0};
inline const std::vector<int> E_MAJOR{0, 2, 2, 1, 0, 0};
inline const std::vector<int> G_MAJOR{3, 2, 0, 0, 0, 3};

// Every note in the step sound (see use_step_sounds) lifts the output by this much for as long
// as it lasts, so the output is a staircase with one step per note.
inline constexpr double STEP = 0.1;
inline constexpr int STEP_FRAMES = 2 * 44100;

// Where the staircase rises past each half step: the first frame of each note.
inline std::vector<int> step_onsets(const std::vector<float>& x) {
  std::vector<int> out;
  int k = 0;
  for (size_t n = 0; n < x.size(); ++n)
    if (x[n] > (k + 0.5) * STEP) {
      out.push_back(int(n));
      ++k;
    }
  return out;
}

class ChordPadTest : public GuitarTest {
 protected:
  void SetUp() override {
    GuitarTest::SetUp();
    settings_flag("show_chord_guide_anim", false);
  }

 public:
  using Chords = std::vector<std::pair<std::string, Value>>;

  void store_pad(const Chords& chords) {
    g().load_chordsdata();
    Dict pad;
    for (const auto& [key, record] : chords) pad.set(key, record);
    g().chordsdata["current_active_chords"] = Value(std::move(pad));
    ASSERT_TRUE(g().save_chordsdata());
  }
  // n chords, each a different pad key, all C major's shape.
  void store_pad_of(int n) {
    Chords chords;
    for (int i = 0; i < n; ++i)
      chords.push_back({"C" + std::to_string(i) + "_1", chord_record(C_MAJOR, 1)});
    store_pad(chords);
  }

  // Frames of the app with their sound rendered, as in the app.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) play_frame(nullptr);
  }

  // Every string plays a flat step instead of its pluck (under the same name), so the output
  // shows to the frame where each note starts.
  void use_step_sounds() {
    std::vector<int16_t> samples(size_t(STEP_FRAMES), int16_t(std::lround(STEP * 32768)));
    for (app::ChordBlock* b : pad()->blocks())
      for (int s = 1; s <= 6; ++s) {
        app::TonePlayer* tp = b->tone_player(s);
        auto step = std::make_shared<const audio::Stream>(
            samples, 1, app::TonePlayer::tone_path(tp->string_type, s));
        tp->senar()->player()->set_stream(step);
        // Heard as it is: a set's colour would round the steps off.
        tp->senar()->player()->set_bus(app::Global::GUITAR_BUS);
      }
  }

  app::ChordsGuitar* open_pad() {
    tree->change_scene(app::ChordsGuitar::PATH);
    tree->flush();
    frames(1);
    return pad();
  }
  app::ChordsGuitar* pad() { return dynamic_cast<app::ChordsGuitar*>(tree->current_scene()); }
  app::ChordBlock* block(int number) { return pad() ? pad()->block(number) : nullptr; }
  app::TonePlayer* string_of(int number, int senar) {
    app::ChordBlock* b = block(number);
    return b ? b->tone_player(senar) : nullptr;
  }
  Vec2 string_point(int number, int senar, double along = 0.5) {
    render::Rect r = string_of(number, senar)->frame_rect();
    return {r.x + r.w / 2, r.y + r.h * along};
  }
  std::vector<std::string> pad_keys() {
    std::vector<std::string> keys;
    for (const auto& [k, v] : g().chordsdata["current_active_chords"].as_dict()) keys.push_back(k);
    return keys;
  }
  std::string notice() { return app::popup().last_text(); }

  // Frames with the sound rendered alongside in blocks of `block` frames, as a device would;
  // the left channel heard.
  std::vector<float> play_for(double seconds, int block = 735) {
    std::vector<float> left;
    for (int f = 0; f < int(std::lround(seconds * 60)); ++f) {
      play_frame(&left, block);
    }
    return left;
  }
  void play_frame(std::vector<float>* left, int block = 735) {
    tree->frame(scene::SceneTree::TICK);
    mixer->process_main_thread();
    render_frames(left, 735, block);
  }
  void render_frames(std::vector<float>* left, int total, int block) {
    std::vector<float> buf(2 * size_t(block));
    for (int done = 0; done < total; done += block) {
      const int n = std::min(block, total - done);
      mixer->render(buf.data(), n);
      if (left)
        for (int i = 0; i < n; ++i) left->push_back(buf[size_t(2 * i)]);
    }
  }
  // The strings that started, in order ("sound/clean/3.wav" -> 3).
  std::vector<int> started;
  void watch_starts() {
    mixer->set_trace([this](const std::string& line) {
      const auto at = line.find(".wav");
      if (line.starts_with("sample start") && at != std::string::npos && at > 0)
        started.push_back(line[at - 1] - '0');
    });
  }
};

}  // namespace tavrin::test
