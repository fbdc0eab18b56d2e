/*
 * Checks that 16-bit PCM sound survives the trip from samples to WAV bytes on disk and back, and
 * that a loaded stream holds exactly those samples as floats. The WAV tests write files into a
 * temporary directory, or build the bytes by hand, then read them back and compare samples, header
 * sizes or the words of the error. The stream tests go on to the half-rate copies a stream keeps
 * for higher pitches, which a background thread and a direct request can both make. That thread is
 * shared by the tests, so they wait for it before comparing copies it may still be building.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_writer.h"
#include "platform/audio/level_builder.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_loading.h"
#include "tests/support/temp_dir.h"

namespace tavrin::audio {
namespace {

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
  // Binary mode and the stream buffer iterators keep every byte, including newlines and spaces. A
  // file that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // caller reads them. Opening truncates, which lets one file name serve case after case.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
  // Little-endian, as WAV stores its sizes. The top byte is widened to unsigned first, since
  // shifting it as an int could reach the sign bit. The caller must make sure that four bytes
  // exist from this position.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// A header like the canonical one with any format fields, then `data_bytes` of data.
std::vector<uint8_t> wav_bytes(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                               uint32_t data_bytes, uint32_t claimed_data_bytes) {
  // Starts from a valid mono file and overwrites single fields, so a test can spoil one thing at a
  // time. The count should be even, because each sample takes two bytes: 402 bytes become 201
  // samples.
  WavData wav;
  wav.channels = 1;
  wav.samples.assign(data_bytes / 2, 1000);
  std::vector<uint8_t> bytes = encode_wav(wav);
  auto put16 = [&](size_t at, uint16_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
  };
  // These fixed offsets hold only for the 44-byte header with the format chunk first and the data
  // chunk right after it. The byte rate at 28 and the block size at 32 stay as encoded.
  put16(20, format);
  put16(22, channels);
  put32(24, rate);
  put16(34, bits);
  // The claimed size may differ from what follows: 4000 claimed over 400 real bytes makes a chunk
  // that runs past the end of the file.
  put32(40, claimed_data_bytes);
  return bytes;
}

TEST(WavFiles, AStereoRecordingComesBackSampleForSample) {
  test::TempDir dir;
  WavData wav;
  wav.channels = 2;
  for (int i = 0; i < 1000; ++i) {
    // Both formulas stay within 16 bits for all 1000 frames: the left runs from -20000 to 16963,
    // the right from 0 down to -10989.
    wav.samples.push_back(int16_t(i * 37 - 20000));
    wav.samples.push_back(int16_t(-i * 11));
  }
  // One last frame holds both extremes, making 1001 frames; it is the frame at index 1000 checked
  // below.
  wav.samples.push_back(32767);
  wav.samples.push_back(-32768);
  std::string error;
  ASSERT_TRUE(write_wav(dir.path() / "take.wav", wav, &error)) << error;
  auto back = read_wav(dir.path() / "take.wav", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->sample_rate, 44100);
  EXPECT_EQ(back->samples, wav.samples);
  EXPECT_EQ(read_bytes(dir.path() / "take.wav").size(), 44u + wav.samples.size() * 2);

  StreamPtr stream = load_stream(dir.path() / "take.wav", &error);
  ASSERT_TRUE(stream) << error;
  EXPECT_EQ(stream->frames(), 1001);
  // Samples are scaled by 1/32768, so the lowest value becomes exactly -1 while the highest stays
  // just under 1.
  EXPECT_FLOAT_EQ(stream->sample(0, 1000), 32767.0f / 32768.0f);
  EXPECT_FLOAT_EQ(stream->sample(1, 1000), -1.0f);
}

TEST(WavFiles, FormatsThatWouldPlayAsNoiseAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"8-bit", wav_bytes(1, 1, 44100, 8, 400, 400), "8-bit"},
      {"24-bit", wav_bytes(1, 1, 44100, 24, 402, 402), "24-bit"},
      {"float", wav_bytes(3, 1, 44100, 32, 400, 400), "not PCM"},
      {"3 channels", wav_bytes(1, 3, 44100, 16, 402, 402), "3 channels"},
      {"48 kHz", wav_bytes(1, 2, 48000, 16, 400, 400), "48000 Hz"},
      {"chunk larger than the file", wav_bytes(1, 1, 44100, 16, 400, 4000), "larger than the file"},
  };
  std::vector<uint8_t> truncated = wav_bytes(1, 1, 44100, 16, 400, 400);
  // Thirty bytes end inside the format chunk, which spans bytes 20 to 35, so the bit depth and the
  // data chunk are gone.
  truncated.resize(30);
  cases.push_back({"truncated", truncated, "WAV"});
  cases.push_back({"not a WAV", std::vector<uint8_t>(100, 'x'), "not a WAV"});

  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(dir.path() / "bad.wav", c.bytes);
    // A fresh string for each case, so a reason left by the previous file cannot satisfy the
    // check.
    std::string error;
    EXPECT_EQ(load_stream(dir.path() / "bad.wav", &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(load_stream(dir.path() / "missing.wav", &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(WavFiles, ChunksBeforeTheSoundAndTheirPadBytesAreSkipped) {
  // RIFF header, an odd-sized "LIST" chunk with its pad byte, the format, a "fact" chunk, data.
  std::vector<uint8_t> bytes;
  const auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  const auto u16 = [&](uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  tag("RIFF");
  u32(0);  // patched below
  tag("WAVE");
  tag("LIST");
  // The size counts the three letters but not the zero after them. A reader that stepped on by
  // three would look for the next tag one byte early and lose its place.
  u32(3);
  bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(88200);
  u16(2);
  u16(16);
  tag("fact");
  u32(4);
  u32(3);
  tag("data");
  u32(6);
  for (int16_t s : {int16_t(-32768), int16_t(5), int16_t(32767)}) u16(uint16_t(s));
  // The RIFF size leaves out its own tag and size field: 74 bytes in all here, so 66 is stored.
  const uint32_t riff = uint32_t(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(riff >> (8 * i));
  std::string error;
  auto wav = parse_wav(bytes, &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->samples, (std::vector<int16_t>{-32768, 5, 32767}));

  // No channels at all is no sound either.
  std::vector<uint8_t> none = wav_bytes(1, 0, 44100, 16, 400, 400);
  EXPECT_FALSE(parse_wav(none, &error));
  EXPECT_NE(error.find("0 channels"), std::string::npos) << error;
}

TEST(WavFiles, TheStreamingWriterPatchesItsHeaderAndSaturates) {
  test::TempDir dir;
  std::string error;
  {
    WavWriter writer;
    ASSERT_TRUE(writer.open(dir.path() / "out.wav", 2, 44100, &error)) << error;
    // Half scale becomes 16384, and 3.0 and -3.0 are held at 32767 and -32768 instead of wrapping
    // round to a wrong sign.
    ASSERT_TRUE(writer.append_float(std::vector<float>{0.5f, -0.5f, 3.0f, -3.0f}, &error));
    ASSERT_TRUE(writer.append_pcm16(std::vector<int16_t>{7, -7}, &error));
    ASSERT_TRUE(writer.close(&error)) << error;
  }
  auto wav = read_wav(dir.path() / "out.wav", &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->samples, (std::vector<int16_t>{16384, -16384, 32767, -32768, 7, -7}));
  std::vector<uint8_t> bytes = read_bytes(dir.path() / "out.wav");
  // Six samples make 12 data bytes and a 56-byte file, so the two size fields must read 48 and 12.
  // They depend on all that was appended, hence the check after closing.
  EXPECT_EQ(u32_at(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(u32_at(bytes, 40), bytes.size() - 44);
}

TEST(WavFiles, TheWriterRefusesToGrowPastTheLimitAndKeepsAValidFile) {
  test::TempDir dir;
  std::string error;
  WavWriter writer;
  // Six samples take 12 of the 16 bytes. Four more would make 20, so that append is refused whole,
  // although two of its samples would still fit; the file read back has only the first six.
  writer.set_max_data_bytes(16);
  ASSERT_TRUE(writer.open(dir.path() / "out.wav", 2, 44100, &error));
  EXPECT_TRUE(writer.append_pcm16(std::vector<int16_t>(6, 1), &error));
  EXPECT_FALSE(writer.append_pcm16(std::vector<int16_t>(4, 2), &error));
  EXPECT_NE(error.find("too long"), std::string::npos);
  ASSERT_TRUE(writer.close(&error));
  auto wav = read_wav(dir.path() / "out.wav", &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->samples, std::vector<int16_t>(6, 1));
}

TEST(Streams, TheCacheGivesTheSameStreamForAPathAndForgetsOnlyWhatNoPlayerHolds) {
  test::TempDir dir;
  WavData wav;
  wav.channels = 1;
  wav.samples.assign(100, 5);
  ASSERT_TRUE(write_wav(dir.path() / "1.wav", wav, nullptr));
  ASSERT_TRUE(write_wav(dir.path() / "2.wav", wav, nullptr));
  StreamCache cache;
  std::string error;
  StreamPtr a = cache.load(dir.path() / "1.wav", &error);
  ASSERT_TRUE(a) << error;
  // Comparing the pointers asks for the same object, not equal sound. The two files hold identical
  // samples, so the inequality below shows that the cache goes by path.
  EXPECT_EQ(cache.load(dir.path() / "1.wav", &error), a);
  EXPECT_EQ(cache.load(dir.path() / "sub" / ".." / "1.wav", &error), a);
  EXPECT_NE(cache.load(dir.path() / "2.wav", &error), a);
  EXPECT_EQ(a->path(), dir.path() / "1.wav");
  EXPECT_EQ(a->channels(), 1);
  // The test still holds the first stream, while the second file's pointer was a temporary that is
  // already gone, so one entry is left.
  cache.forget_unused();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.load(dir.path() / "1.wav", &error), a);
}

// Loaded samples get their octave-down copies on the builder's thread; a note that needs one first
// makes it itself. Either way the copies are the same, so playback never depends on who won.
TEST(Streams, OctaveCopiesAreTheSameWhetherBuiltAheadOrOnDemand) {
  test::TempDir dir;
  WavData wav;
  wav.channels = 2;
  for (int i = 0; i < 20000; ++i) wav.samples.push_back(int16_t((i * 7919) % 20000 - 10000));
  ASSERT_TRUE(write_wav(dir.path() / "a.wav", wav, nullptr));
  std::string error;
  StreamPtr ahead = load_stream(dir.path() / "a.wav", &error);
  ASSERT_TRUE(ahead) << error;
  // Loading without the cache gives a second, separate stream of the same file, so this one's
  // copies can be requested here while the other's are left to the builder.
  StreamPtr raced = load_stream(dir.path() / "a.wav", &error);
  raced->ensure_levels_for(8.0);  // racing the builder
  auto on_demand = std::make_shared<const Stream>(wav.samples, 2);
  on_demand->ensure_levels_for(8.0);
  // Without this wait the builder might not have reached the first stream, and its levels could
  // still be null.
  wait_for_background_levels();
  for (int l = 1; l <= 3; ++l) {
    ASSERT_NE(ahead->level(l), nullptr) << l;
    ASSERT_NE(raced->level(l), nullptr) << l;
    // Each level halves the one before and rounds up, so an odd last frame is kept: 10000 frames
    // give 5000, 2500 and 1250.
    EXPECT_EQ(ahead->level(l)->frames, (on_demand->level(l - 1)->frames + 1) / 2);
    EXPECT_EQ(ahead->level(l)->data, on_demand->level(l)->data) << l;
    EXPECT_EQ(raced->level(l)->data, on_demand->level(l)->data) << l;
  }
  EXPECT_EQ(ahead->level(4), nullptr);  // past three octaves only on demand
}

// A WAV file of these interleaved samples; false when it was not written.
bool write_sound(const std::filesystem::path& path, int channels, std::vector<int16_t> samples) {
  WavData wav;
  wav.channels = channels;
  wav.samples = std::move(samples);
  return write_wav(path, wav, nullptr);
}

// Samples are decoded straight from the file's bytes into memory that is not cleared first, and
// files are read into one reused buffer: each level must still hold exactly its sound, with
// silence on both sides, whatever was read or freed before it.
TEST(Streams, ALoadedSoundIsItsSamplesWithSilenceAroundItAtEveryLevel) {
  test::TempDir dir;
  // Full-scale and longer than the next file, so anything left over in a reused buffer or in freed
  // memory would show up as loud samples where silence belongs.
  ASSERT_TRUE(write_sound(dir.path() / "loud.wav", 2, std::vector<int16_t>(200000, 32767)));
  std::vector<int16_t> samples;
  for (int i = 0; i < 30000; ++i) {
    samples.push_back(int16_t((i * 7919) % 60000 - 30000));
    samples.push_back(int16_t(-i));
  }
  ASSERT_TRUE(write_sound(dir.path() / "a.wav", 2, samples));
  std::string error;
  ASSERT_TRUE(load_stream(dir.path() / "loud.wav", &error)) << error;
  StreamPtr a = load_stream(dir.path() / "a.wav", &error);
  ASSERT_TRUE(a) << error;
  ASSERT_EQ(a->frames(), 30000);
  for (int c = 0; c < 2; ++c)
    for (int64_t i = 0; i < a->frames(); ++i)
      ASSERT_EQ(a->sample(c, i), pcm16_to_float(samples[size_t(i * 2 + c)])) << c << " " << i;
  a->ensure_levels_for(8.0);
  for (int l = 0; l <= 3; ++l) {
    const StreamLevel* level = a->level(l);
    ASSERT_NE(level, nullptr) << l;
    for (int c = 0; c < 2; ++c)
      for (int k = 1; k <= STREAM_PAD_FRAMES; ++k) {
        // The channel pointer is to the first real frame, so negative indexes reach the padding
        // before it, and indexes from the frame count on reach the padding after.
        EXPECT_EQ(level->channel(c)[-k], 0) << l;
        EXPECT_EQ(level->channel(c)[level->frames - 1 + k], 0) << l;
      }
  }
}

// The start holds the builder until its first frame; a copy stopped half-way is not kept, and
// the next request makes it whole.
TEST(Streams, AHeldOrStoppedBuilderLeavesNoCopies) {
  test::TempDir dir;
  std::vector<int16_t> samples;
  for (int i = 0; i < 50000; ++i) samples.push_back(int16_t((i * 31) % 20000 - 10000));
  ASSERT_TRUE(write_sound(dir.path() / "a.wav", 1, samples));
  // The hold must come before the load, or the builder could start on the stream at once.
  hold_background_levels(true);
  std::string error;
  StreamPtr held = load_stream(dir.path() / "a.wav", &error);
  ASSERT_TRUE(held) << error;
  // Gives a builder that ignored the hold time to show itself; a held one passes however long this
  // takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(held->level(1), nullptr);
  // Waiting also has to end the hold: nothing here releases it by hand, yet the third level is
  // expected next.
  wait_for_background_levels();
  EXPECT_NE(held->level(3), nullptr);

  auto stopped = std::make_shared<const Stream>(samples, 1);
  // Already set when the work begins, so the request gives up early and must not publish a partial
  // first level.
  const std::atomic<bool> stop = true;
  stopped->ensure_levels_for(8.0, &stop);
  EXPECT_EQ(stopped->level(1), nullptr);
  stopped->ensure_levels_for(8.0);
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(stopped->level(l)->data, held->level(l)->data) << l;
}

TEST(Streams, RawStereoBytesBecomeASound) {
  // Little-endian pairs, left then right: 0x4000 is 0.5, 0xC000 is -0.5 and 0x8000 is -1. A frame
  // takes four bytes, so the ninth byte fills none and is dropped.
  std::vector<uint8_t> bytes = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80, 0x12};
  StreamPtr s = stream_from_pcm16_stereo(bytes);
  ASSERT_EQ(s->frames(), 2);
  EXPECT_EQ(s->channels(), 2);
  EXPECT_FLOAT_EQ(s->sample(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(s->sample(1, 0), -0.5f);
  EXPECT_FLOAT_EQ(s->sample(1, 1), -1.0f);
}

}  // namespace
}  // namespace tavrin::audio
