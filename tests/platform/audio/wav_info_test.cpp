// Reading what a WAV file holds from its headers alone, as the recordings list does for every
// take: the length of our own files to the frame, in any chunk order, and clear refusals.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_info.h"
#include "platform/audio/format/wav_writer.h"
#include "tests/support/temp_dir.h"

namespace tavrin::audio {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, as RIFF wants it: the low byte goes first, whatever the host's own byte order.
// 44100 is 0xAC44 and comes out as 44 AC 00 00.
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Copies exactly four characters and no terminator, so t must have at least four; shorter names
// carry a space, as in "fmt " and "cue ".
void tag(Bytes& b, const char* t) {
  b.insert(b.end(), t, t + 4);
}

// A 16-byte format body whose two derived fields always agree with the others. Two channels of 16
// bits at 48000 give 192000 bytes a second and 4 bytes a frame, so a refusal can only come from
// the format, channel count or depth a case asks for.
Bytes fmt_chunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes b;
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * bits / 8);
  put16(b, uint16_t(channels * bits / 8));
  put16(b, bits);
  return b;
}

// The header states claimed while the body really holds size zero bytes, so a case can make the
// header lie. An odd body gets one pad byte that the claimed size leaves out: a LIST of 27 takes
// 28 bytes, and a reader that forgot the pad would look for the next header one byte early.
Bytes chunk(const char* t, uint32_t size, uint32_t claimed) {
  Bytes b;
  tag(b, t);
  put32(b, claimed);
  b.resize(b.size() + size + (size & 1), 0);
  return b;
}

// RIFF/WAVE around the chunks, in the order given.
Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  tag(body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  tag(b, "RIFF");
  // The RIFF size counts "WAVE" and the chunks, but not the eight bytes of the RIFF header itself.
  put32(b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the test reads the file. Opening also truncates, so each case replaces the previous take.wav
  // entirely.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(WavInfo, OurOwnTakesReadToTheFrame) {
  test::TempDir dir;
  // A ten-second take as the recorder streams it, and a short mono one written whole.
  {
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir.path() / "ten.wav", 2, 44100, &error)) << error;
    // One second of interleaved stereo: 88200 samples are 44100 frames. The ten appends below
    // therefore make 441000 frames, and counting samples instead would give twice the length.
    std::vector<int16_t> second(2 * 44100, 1200);
    for (int s = 0; s < 10; ++s) ASSERT_TRUE(w.append_pcm16(second, &error)) << error;
    ASSERT_TRUE(w.close(&error)) << error;
  }
  WavData mono;
  mono.channels = 1;
  mono.sample_rate = 22050;
  // With one channel a sample is a frame, so 12345 samples are 12345 frames, about 0.56 s at 22050
  // Hz.
  mono.samples.assign(12345, -7);
  ASSERT_TRUE(write_wav(dir.path() / "mono.wav", mono, nullptr));

  auto ten = read_wav_info(dir.path() / "ten.wav", nullptr);
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->frames, 441000u);
  EXPECT_EQ(ten->channels, 2);
  EXPECT_EQ(ten->sample_rate, 44100);
  EXPECT_DOUBLE_EQ(ten->seconds(), 10.0);
  auto short_one = read_wav_info(dir.path() / "mono.wav", nullptr);
  ASSERT_TRUE(short_one);
  EXPECT_EQ(short_one->frames, 12345u);
  EXPECT_EQ(short_one->channels, 1);
  EXPECT_NEAR(short_one->seconds(), 12345.0 / 22050, 1e-12);
  // The whole-file reader agrees.
  EXPECT_EQ(read_wav(dir.path() / "mono.wav", nullptr)->frames(), short_one->frames);
}

TEST(WavInfo, OnlyTheDataChunkCountsWhereverTheChunksSit) {
  test::TempDir dir;
  const Bytes fmt = fmt_chunk(1, 2, 48000, 16);
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
  };
  // All four cases must give the same answer: 4800 data bytes at 4 bytes a frame are 1200 frames,
  // or 0.025 s at 48000 Hz. In the last case 4802 bytes leave two over, which are dropped rather
  // than rounded up to a frame.
  const std::vector<Case> cases{
      {"list before the format", {chunk("LIST", 27, 27), fmt, chunk("data", 4800, 4800)}},
      {"data before the format", {chunk("data", 4800, 4800), fmt}},
      {"a chunk after the data", {fmt, chunk("data", 4800, 4800), chunk("cue ", 24, 24)}},
      {"a trailing half frame", {fmt, chunk("data", 4802, 4802)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(dir.path() / "take.wav", riff(c.chunks));
    std::string error;
    auto info = read_wav_info(dir.path() / "take.wav", &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->frames, 1200u);
    EXPECT_EQ(info->sample_rate, 48000);
    EXPECT_NEAR(info->seconds(), 0.025, 1e-12);
  }
}

TEST(WavInfo, WhatIsNotAReadableWavIsRefusedWithAReason) {
  test::TempDir dir;
  const Bytes fmt = fmt_chunk(1, 2, 44100, 16);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  std::string text = "notes, not sound";
  // Each entry has one thing wrong. The 24-bit and six-channel data are whole numbers of frames
  // (600 / 6 and 1200 / 12, both 100), so the length is not what refuses them, and the float case
  // keeps 16 bits so that only its format number differs from a good file.
  const std::vector<Case> cases{
      {"text", Bytes(text.begin(), text.end()), "not a WAV"},
      {"empty", {}, "not a WAV"},
      {"data longer than the file", riff({fmt, chunk("data", 400, 40000)}), "larger than the file"},
      {"no data", riff({fmt}), "no data chunk"},
      {"no format", riff({chunk("data", 400, 400)}), "no format chunk"},
      {"24-bit", riff({fmt_chunk(1, 2, 44100, 24), chunk("data", 600, 600)}), "24-bit"},
      {"float", riff({fmt_chunk(3, 2, 44100, 16), chunk("data", 400, 400)}), "not PCM"},
      {"six channels", riff({fmt_chunk(1, 6, 44100, 16), chunk("data", 1200, 1200)}), "6 channels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(dir.path() / "take.wav", c.bytes);
    std::string error;
    EXPECT_FALSE(read_wav_info(dir.path() / "take.wav", &error));
    // Only a fragment of the reason is looked for, so the rest of the wording may change; the
    // file's name has to be in the message too.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("take.wav"), std::string::npos) << error;
  }
  // Nothing was ever written under this name, so the failure comes from opening the file and not
  // from its contents.
  std::string error;
  EXPECT_FALSE(read_wav_info(dir.path() / "missing.wav", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavrin::audio
