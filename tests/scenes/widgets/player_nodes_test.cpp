/*
 * Puts three kinds of player node through the same checks, first with the real mixer and then with
 * none. A table of functions hides how each kind is built, started and asked whether it plays, so
 * the first test can treat them alike. The second test needs each kind's own methods and therefore
 * casts the nodes back by their place in the table.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/audio/stream.h"
#include "scenes/guitar/senar.h"
#include "scenes/recorder/stream_player.h"
#include "scenes/recorder/take_player.h"
#include "tests/scenes/app_tree_fixture.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

constexpr int TONE_FRAMES = 2205;  // 50 ms

// A mono 440 Hz sine peaking at 12000 of 32767, about 0.37 of full scale, well above the 0.05 that
// counts as heard.
std::vector<int16_t> tone() {
  std::vector<int16_t> samples(TONE_FRAMES);
  for (int i = 0; i < TONE_FRAMES; ++i)
    samples[size_t(i)] = int16_t(12000 * std::sin(2 * 3.14159265358979 * 440 * i / 44100.0));
  return samples;
}

// The string, the recorder's stream and the recordings list's take, each as the app plays it.
struct Kind {
  const char* name;
  std::function<app::PlayerNode*(scene::Node& root, const std::filesystem::path& take)> make;
  // play and is_playing cast down without a check, so they may only be given a node that came from
  // make in the same entry.
  std::function<void(app::PlayerNode*)> play;
  std::function<bool(app::PlayerNode*)> is_playing;
};

// The order is relied on: the test without a mixer takes entry 0 as the string, 1 as the stream
// player and 2 as the take player.
std::vector<Kind> kinds() {
  auto sound = [] {
    const std::vector<int16_t> samples = tone();
    return std::make_shared<const audio::Stream>(std::span<const int16_t>(samples), 1);
  };
  return {
      {"senar",
       [sound](scene::Node& root, const std::filesystem::path&) {
         auto* s = root.add<app::Senar>("senar", app::Global::GUITAR_BUS);
         // The string is also built with no mixer, where it may have no player to hand the stream
         // to.
         if (s->player()) s->player()->set_stream(sound());
         return s;
       },
       [](app::PlayerNode* p) { static_cast<app::Senar*>(p)->play(); },
       [](app::PlayerNode* p) { return static_cast<app::Senar*>(p)->is_playing(); }},
      {"stream player",
       [sound](scene::Node& root, const std::filesystem::path&) {
         auto* s = root.add<app::StreamPlayer>("sound_player", app::Global::MASTER_BUS);
         s->set_stream(sound());
         return s;
       },
       [](app::PlayerNode* p) { static_cast<app::StreamPlayer*>(p)->play(0); },
       [](app::PlayerNode* p) { return static_cast<app::StreamPlayer*>(p)->is_playing(); }},
      {"take player",
       [](scene::Node& root, const std::filesystem::path& take) {
         auto* t = root.add<app::TakePlayer>("player");
         EXPECT_TRUE(t->load(take, nullptr));
         return t;
       },
       [](app::PlayerNode* p) { static_cast<app::TakePlayer*>(p)->play(0); },
       [](app::PlayerNode* p) { return static_cast<app::TakePlayer*>(p)->is_playing(); }},
  };
}

class PlayerNodesTest : public AppTreeTest {
 protected:
  void SetUp() override {
    start_app("player-nodes-test-device");
    start_tree();
    // The take is one channel at 44100 Hz and must be on disk before a take player is made, since
    // make loads it.
    audio::WavData wav{1, 44100, tone()};
    ASSERT_TRUE(audio::write_wav(take, wav, nullptr));
  }
  void TearDown() override { stop_app(); }

  // The base class is built first, so its temporary directory exists when this path is formed.
  std::filesystem::path take = dir.path() / "take.wav";
};

TEST_F(PlayerNodesTest, EachPlayerIsHeardAndSaysOnceThatItsSoundPlayedToItsEnd) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    // A root for each round, so that one player is gone before the next is heard.
    scene::Node root("root");
    app::PlayerNode* p = k.make(root, take);
    int finished = 0;
    p->on_finished = [&] { ++finished; };
    k.play(p);
    EXPECT_TRUE(k.is_playing(p));
    // Listening for 300 ms covers the 50 ms tone and leaves time for a second, wrong call of
    // on_finished to show up in the count.
    EXPECT_GT(peak(listen(0.3)), 0.05) << "heard";
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(k.is_playing(p)) << "still once its sound has ended";
  }
}

TEST_F(PlayerNodesTest, WithoutAMixerEachPlayerIsSilentButKeepsItsOwnState) {
  // The mixer has to be gone before the nodes are made, so that they are built without it.
  g().mixer = nullptr;
  scene::Node root("root");
  // These pointers are used after the loop, so the root that the nodes were added to is declared
  // outside it.
  std::vector<app::PlayerNode*> players;
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    app::PlayerNode* p = k.make(root, take);
    k.play(p);
    players.push_back(p);
  }
  EXPECT_EQ(peak(listen(0.3)), 0.0);

  auto* senar = static_cast<app::Senar*>(players[0]);
  senar->set_sample("sound/clean/3.wav");
  senar->set_pitch_scale(1.5);
  EXPECT_EQ(senar->sample(), "sound/clean/3.wav");
  EXPECT_DOUBLE_EQ(senar->get_pitch_scale(), 1.5);
  EXPECT_FALSE(senar->has_sound());
  EXPECT_FALSE(senar->is_playing());

  auto* stream = static_cast<app::StreamPlayer*>(players[1]);
  EXPECT_FALSE(stream->has_sound());
  EXPECT_FALSE(stream->is_playing());
  EXPECT_FALSE(stream->set_loop(0, 0.01));

  // The recordings list still follows its take: playing, paused, stopped.
  auto* take_player = static_cast<app::TakePlayer*>(players[2]);
  EXPECT_TRUE(take_player->is_playing());
  // No audio was mixed, so the position has not moved although the take counts as playing.
  EXPECT_EQ(take_player->get_playback_position(), 0.0);
  take_player->set_paused(true);
  EXPECT_TRUE(take_player->is_paused());
  // A paused take still counts as playing; stop() is what ends both states.
  EXPECT_TRUE(take_player->is_playing());
  take_player->stop();
  EXPECT_FALSE(take_player->is_playing());
  EXPECT_FALSE(take_player->is_paused());
}

}  // namespace
}  // namespace tavrin::test
