// A take played from its file as it goes sounds exactly as the same take held in memory, whatever
// is done to it on the way (pause, stop, restart, its end), holds no more than its ring, leaves a
// gap rather than a skip when its feed falls behind, and ends where a cut file ends.

#include "platform/audio/file_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_file.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_feed.h"
#include "platform/audio/stream_loading.h"
#include "tests/support/temp_dir.h"

namespace tavrin::audio {
namespace {

namespace fs = std::filesystem;

// A take of a few tones, different on each side, loud enough that every bit counts.
WavData take(int frames, int channels) {
  WavData wav;
  wav.channels = channels;
  // Frames outside and channels inside give interleaved samples. The tones add up to at most 12000
  // + 9000 = 21000, which fits 16 bits and is about -3.9 dBFS, low enough for the limiter on
  // "Master" to pass a single take bit for bit.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      wav.samples.push_back(int16_t(
          std::lround(12000 * std::sin(0.013 * i * (c + 1)) + 9000 * std::sin(0.0007 * i + c))));
  return wav;
}

struct Heard {
  std::vector<float> out;
  std::vector<int> finished_at;   // blocks after which the finished event came
  std::vector<double> positions;  // after every block
};

// Blocks of 256 frames, the main thread's pass after each; before block b, at[b] (when set) is
// done to the player.
template <class Player>
Heard run(Player& player, Mixer& mixer, int blocks,
          const std::vector<std::function<void(Player&)>>& at) {
  Heard h;
  // The position of a block is stored after its main thread pass, so the size of positions is the
  // number of the block in progress: an event during the pass after block 78 is noted as 78.
  player.on_finished = [&] { h.finished_at.push_back(int(h.positions.size())); };
  std::vector<float> buffer(512);
  for (int b = 0; b < blocks; ++b) {
    // The list may be shorter than the run, and an empty entry means nothing happens before that
    // block. Acting before the render lets the change be heard in the same block.
    if (size_t(b) < at.size() && at[size_t(b)]) at[size_t(b)](player);
    mixer.render(buffer.data(), 256);
    h.out.insert(h.out.end(), buffer.begin(), buffer.end());
    mixer.process_main_thread();
    h.positions.push_back(player.get_playback_position());
  }
  return h;
}

// Each case plays one file through a FilePlayer and a SamplePlayer with the same steps at the same
// blocks, then compares samples, finish times and positions with no tolerance. A difference in
// timing of even one frame therefore fails it.
TEST(FilePlayer, SoundsExactlyAsTheSameTakeInMemoryWhateverIsDoneToIt) {
  // The two players are unrelated types to this test, so each action is made twice, once for each,
  // and kept as a pair: first drives the file player, second the one in memory.
  const auto play_from = [](double s) {
    return std::make_pair([s](FilePlayer& p) { p.play(s); }, [s](SamplePlayer& p) { p.play(s); });
  };
  const auto pause = [](bool on) {
    return std::make_pair([on](FilePlayer& p) { p.set_paused(on); },
                          [on](SamplePlayer& p) { p.set_paused(on); });
  };
  const auto stop =
      std::make_pair([](FilePlayer& p) { p.stop(); }, [](SamplePlayer& p) { p.stop(); });
  struct Event {
    // Must be below the case's block count, because it indexes step lists of that size. Two events
    // on one block do not add up: the later one replaces the earlier.
    int block;
    std::pair<std::function<void(FilePlayer&)>, std::function<void(SamplePlayer&)>> act;
  };
  struct Case {
    const char* what;
    int channels;
    int frames;
    // Decides whether the end is reached: 20000 frames last 78.1 blocks of 256, so 90 blocks
    // include the finished event, while 40 blocks of a 40000-frame take stop long before it.
    int blocks;
    std::vector<Event> events;
  };
  // In the case played again, 9000 frames run out during block 35, so the second play at block 50
  // starts from a finished player. From 0.1 s it has 4590 frames left, 18 blocks, and so ends a
  // second time within the 90.
  const std::vector<Case> cases = {
      {"stereo from the start to its end", 2, 20000, 90, {{0, play_from(0.0)}}},
      {"mono from 0.2 s", 1, 30000, 100, {{0, play_from(0.2)}}},
      {"paused and resumed",
       2,
       40000,
       120,
       {{0, play_from(0.2)}, {10, pause(true)}, {30, pause(false)}}},
      {"stopped: its fade", 2, 40000, 40, {{0, play_from(0.0)}, {12, stop}}},
      {"restarted while playing: the old sound dies away under the new",
       2,
       40000,
       60,
       {{0, play_from(0.5)}, {9, play_from(0.1)}, {20, play_from(0.3)}}},
      {"played again after its end", 2, 9000, 90, {{0, play_from(0.0)}, {50, play_from(0.1)}}},
      {"longer than its ring", 2, int(StreamFeed::CAPACITY) * 2 + 777, 1100, {{0, play_from(0.0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path file = dir.path() / "take.wav";
    ASSERT_TRUE(write_wav(file, take(c.frames, c.channels), nullptr));
    std::vector<std::function<void(FilePlayer&)>> file_steps(size_t(c.blocks));
    std::vector<std::function<void(SamplePlayer&)>> memory_steps(size_t(c.blocks));
    for (const Event& e : c.events) {
      file_steps[size_t(e.block)] = e.act.first;
      memory_steps[size_t(e.block)] = e.act.second;
    }
    // One mixer per player keeps the two sounds apart; on a shared mixer they would be summed.
    Mixer from_disk;
    FilePlayer fed(from_disk);
    std::string error;
    ASSERT_TRUE(fed.open(file, &error)) << error;
    Mixer in_memory;
    SamplePlayer held(in_memory);
    // Read from the same file as the streamed player, so both start from the same 16-bit samples.
    StreamPtr stream = load_stream(file, &error);
    ASSERT_TRUE(stream) << error;
    held.set_stream(stream);
    const Heard a = run(fed, from_disk, c.blocks, file_steps);
    const Heard b = run(held, in_memory, c.blocks, memory_steps);
    ASSERT_EQ(a.out.size(), b.out.size());
    for (size_t i = 0; i < a.out.size(); ++i) ASSERT_EQ(a.out[i], b.out[i]) << "sample " << i;
    EXPECT_EQ(a.finished_at, b.finished_at);
    EXPECT_EQ(a.positions, b.positions);
    // run makes a main thread pass after every block, which tops the ring up, so even the take
    // longer than the ring must have no gap.
    EXPECT_EQ(fed.starved_frames(), 0u);
  }
}

TEST(FilePlayer, AFeedThatFallsBehindLeavesAGapAndGoesOnWhereItStopped) {
  test::TempDir dir;
  const fs::path file = dir.path() / "take.wav";
  const int frames = int(StreamFeed::CAPACITY) * 3;
  const WavData wav = take(frames, 2);
  ASSERT_TRUE(write_wav(file, wav, nullptr));
  Mixer mixer;
  FilePlayer player(mixer);
  ASSERT_TRUE(player.open(file, nullptr));
  player.play(0.0);
  // The main thread stands still for longer than the ring holds: nothing tops it up.
  std::vector<float> buffer(512);
  // 40 blocks, or 10240 frames, more than the ring can hold.
  const int blocks = int(StreamFeed::CAPACITY / 256) + 40;
  for (int b = 0; b < blocks; ++b) mixer.render(buffer.data(), 256);
  // Whatever is rendered beyond one full ring counts as starved. This needs the ring to be full
  // before the first render, since no main thread pass has run by now.
  EXPECT_EQ(player.starved_frames(), uint64_t(blocks * 256 - StreamFeed::CAPACITY));
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](float x) { return x == 0.0f; }));
  // The position stands at the last frame really played and does not run on through the gap, and
  // the player still counts as playing: a starved feed is not an end.
  EXPECT_DOUBLE_EQ(player.get_playback_position(), double(StreamFeed::CAPACITY) / SAMPLE_RATE);
  EXPECT_TRUE(player.is_playing());
  // Fed again, it goes on from the first frame it had not played: nothing was skipped.
  mixer.process_main_thread();
  mixer.render(buffer.data(), 256);
  // Samples are interleaved, so index 2 * CAPACITY is the left side of frame CAPACITY, the first
  // one after the full ring. Index 511 further on is the right side of the last frame in this
  // block.
  EXPECT_EQ(buffer[0], float(wav.samples[size_t(2 * StreamFeed::CAPACITY)]) / 32768.0f);
  EXPECT_EQ(buffer[511], float(wav.samples[size_t(2 * StreamFeed::CAPACITY + 511)]) / 32768.0f);
}

TEST(FilePlayer, FedOnOneThreadAndRenderedOnAnotherItSoundsAsInMemory) {
  // As on the desktop: the sound card's thread renders at its pace while the main thread tops
  // the ring up between its frames.
  test::TempDir dir;
  const fs::path file = dir.path() / "take.wav";
  const int frames = 44100 * 5;
  ASSERT_TRUE(write_wav(file, take(frames, 2), nullptr));
  StreamPtr reference = load_stream(file, nullptr);
  ASSERT_TRUE(reference);
  Mixer mixer;
  FilePlayer player(mixer);
  ASSERT_TRUE(player.open(file, nullptr));
  player.play(0.0);
  // Written only by the audio thread and read here only after the join, so it needs no lock.
  std::vector<float> heard;
  // Set after the last render, so the main thread goes on feeding for as long as anything is being
  // rendered.
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> buffer(512);
    auto next = std::chrono::steady_clock::now();
    // Whole blocks only: 220500 frames take 862 blocks, which make 220672 frames. The comparison
    // below stops at the take's own length.
    for (int rendered = 0; rendered < frames; rendered += 256) {
      mixer.render(buffer.data(), 256);
      heard.insert(heard.end(), buffer.begin(), buffer.end());
      // 5804 / 4 = 1451 microseconds per block. The deadline moves on from the previous deadline
      // and not from the present time, so one late wake-up does not slow down the whole run.
      next += std::chrono::microseconds(256 * 1000000 / 44100 / 4);  // four times real time
      std::this_thread::sleep_until(next);
    }
    done = true;
  });
  // A pass about every millisecond, against a block every 1.45 ms, each of which takes only 256
  // frames out of the ring.
  while (!done) {
    mixer.process_main_thread();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  audio.join();
  mixer.process_main_thread();
  EXPECT_EQ(player.starved_frames(), 0u);
  ASSERT_GE(heard.size(), size_t(2 * frames));
  for (int i = 0; i < frames; ++i) {
    ASSERT_EQ(heard[size_t(2 * i)], reference->sample(0, i)) << i;
    ASSERT_EQ(heard[size_t(2 * i + 1)], reference->sample(1, i)) << i;
  }
}

TEST(FilePlayer, ATakeCutShortWhileItPlaysEndsWhereTheFileEnds) {
  test::TempDir dir;
  const fs::path file = dir.path() / "take.wav";
  const int frames = int(StreamFeed::CAPACITY) * 2;
  ASSERT_TRUE(write_wav(file, take(frames, 2), nullptr));
  Mixer mixer;
  FilePlayer player(mixer);
  ASSERT_TRUE(player.open(file, nullptr));
  bool finished = false;
  player.on_finished = [&] { finished = true; };
  player.play(0.0);
  // Beyond one full ring, so the cut lies in a part of the file that is still to be read when
  // playing starts.
  const uint64_t kept = StreamFeed::CAPACITY + 10000;
  // 44 bytes of header, then 4 bytes per frame of 16-bit stereo. Only the file's size changes: the
  // header still states the old length, so the end shows only when the data runs out.
  fs::resize_file(file, 44 + kept * 4);
  std::vector<float> buffer(512);
  // Bounded a little past the uncut length, so a player that never finishes fails the checks below
  // instead of hanging the test.
  for (int b = 0; b < frames / 256 + 10 && !finished; ++b) {
    mixer.render(buffer.data(), 256);
    mixer.process_main_thread();
  }
  EXPECT_TRUE(finished);
  EXPECT_FALSE(player.is_playing());
  // Running out of file is an end and not a late feed, so the frames cut off are not counted as
  // starved.
  EXPECT_EQ(player.starved_frames(), 0u);
}

TEST(FilePlayer, WhatItCannotPlayIsNamedByWhatItIs) {
  test::TempDir dir;
  // Builds a small WAV by hand with the given format fields and 64 zero bytes of data. Each call
  // writes over the same x.wav, so a file has to be opened before the next one is made.
  const auto wav_of = [&](uint16_t format, int channels, int rate, int bits) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                              'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    const auto put = [&](uint32_t v, int n) {
      // Lowest byte first, as WAV stores numbers: 44100, or 0xAC44, becomes 44 AC 00 00.
      for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    put(format, 2);
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    // Bytes per second: 48000 Hz, 2 channels and 24 bits give 288000. The next field is the bytes
    // per frame, 6 in that case.
    put(uint32_t(rate * channels * bits / 8), 4);
    put(uint32_t(channels * bits / 8), 2);
    put(uint32_t(bits), 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(64, 4);
    b.resize(b.size() + 64);
    const fs::path p = dir.path() / "x.wav";
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return p;
  };
  struct Case {
    uint16_t format;
    int channels, rate, bits;
    // Text the error has to contain, not the whole message, so some entries stop early.
    const char* said;
  };
  const std::vector<Case> cases = {
      {1, 2, 48000, 24,
       "x.wav: is a 24-bit 48 kHz WAV; only 16-bit PCM, mono or stereo, is played"},
      {1, 2, 48000, 16, "x.wav: is a 16-bit 48 kHz WAV; only 44.1 kHz is played"},
      {1, 1, 22050, 16, "x.wav: is a 16-bit 22.05 kHz WAV; only 44.1 kHz is played"},
      {1, 2, 44100, 8, "x.wav: is an 8-bit 44.1 kHz WAV; only 16-bit PCM"},
      {1, 6, 44100, 16, "x.wav: is a 16-bit 6-channel 44.1 kHz WAV; only 16-bit PCM"},
      {3, 2, 96000, 32, "x.wav: is a 32-bit float 96 kHz WAV; only 16-bit PCM"},
      {2, 2, 44100, 4, "x.wav: is a compressed WAV (format 2); only 16-bit PCM"},
  };
  Mixer mixer;
  // One player goes through all the refusals and then opens a good file, which shows that a failed
  // open leaves nothing behind that blocks the next.
  FilePlayer player(mixer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::string error;
    EXPECT_FALSE(player.open(wav_of(c.format, c.channels, c.rate, c.bits), &error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_FALSE(player.is_open());
  }
  std::string error;
  EXPECT_TRUE(player.open(wav_of(1, 1, 44100, 16), &error)) << error;
  // 64 bytes of 16-bit mono are 32 frames.
  EXPECT_EQ(player.frames(), 32);
}

}  // namespace
}  // namespace tavrin::audio
