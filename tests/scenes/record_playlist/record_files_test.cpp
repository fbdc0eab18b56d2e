// Which files the recordings list shows and the texts of their lengths and sizes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/format/wav_writer.h"
#include "scenes/recorder/record_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

// Writes short stereo takes at 44100 Hz into a temporary directory, lists it, and checks the
// entries along with the functions that turn sizes and lengths into text. Entries to be skipped
// lie beside two to be listed, so a filter too wide or too narrow changes the count. The
// assertions in this helper return only from the helper, so a failed write fails the test but lets
// it run on.
void write_take(const std::filesystem::path& file, double seconds) {
  audio::WavWriter w;
  std::string error;
  ASSERT_TRUE(w.open(file, 2, 44100, &error)) << error;
  std::vector<int16_t> samples(size_t(seconds * 44100) * 2, 500);
  ASSERT_TRUE(w.append_pcm16(samples, &error)) << error;
  ASSERT_TRUE(w.close(&error)) << error;
}

TEST(RecordFiles, OnlyOurTakesAreListedByName) {
  test::TempDir dir;
  write_take(dir.path() / "a.wav", 10);
  write_take(dir.path() / "b.WAV", 1);
  write_take(dir.path() / "recorded_loop_sound.wav", 1);
  write_take(dir.path() / "take 2.wav.part", 1);  // a take still being streamed
  write_take(dir.path() / ".wav", 1);
  std::ofstream(dir.path() / "notes.txt") << "chords for Sunday";
  std::ofstream(dir.path() / "qolmex2.bin") << "sealed";
  std::filesystem::create_directory(dir.path() / "old.wav");
  std::ofstream(dir.path() / "Broken take.wav") << "not sound";

  auto files = list_record_files(dir.path());
  ASSERT_TRUE(files);
  ASSERT_EQ(files->size(), 2u);
  // Upper case sorts before lower case, so Broken take comes ahead of a. Its content is no WAV,
  // yet it is listed, without a length.
  const RecordFile& broken = (*files)[0];
  const RecordFile& a = (*files)[1];
  EXPECT_EQ(a.file_name, "a");
  EXPECT_EQ(a.path, dir.path() / "a.wav");
  ASSERT_TRUE(a.file_length);
  EXPECT_DOUBLE_EQ(*a.file_length, 10.0);
  // 44 header bytes plus 441000 frames of 4 bytes make 1764044; divided by 1048576 that is 1.682,
  // written as 1.68mb.
  EXPECT_EQ(a.file_size, 44u + 10 * 44100 * 4);
  EXPECT_EQ(record_length_text(a.file_length), "00:10");
  EXPECT_EQ(file_size_converter(a.file_size), "1.68mb");
  EXPECT_EQ(broken.file_name, "Broken take");
  EXPECT_FALSE(broken.file_length);
  EXPECT_EQ(record_length_text(broken.file_length), "--:--");

  // A missing directory gives no value at all, which a caller can tell from an empty list.
  EXPECT_FALSE(list_record_files(dir.path() / "missing"));
}

TEST(RecordFiles, SizesAreRoundedToHundredthsHalvesUp) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: 1048575 is below 1048576, so it stays in kb, where
  // 1023.999 rounds to 1024.
  const std::vector<Case> cases{
      {0, "0b"},
      {1, "1b"},
      {500, "500b"},
      {1023, "1023b"},
      {1024, "1kb"},
      {1029, "1kb"},     // 1.0049
      {1030, "1.01kb"},  // 1.0059
      {1152, "1.13kb"},  // 1.125 exactly: the half goes up
      {1536, "1.5kb"},
      {1048575, "1024kb"},  // just below a megabyte the rounding reaches it
      {1048576, "1mb"},
      {1764044, "1.68mb"},  // ten seconds as we record them
      {1073741823, "1024mb"},
      {1073741824, "1gb"},
      {uint64_t{5} << 30, "5gb"},
  };
  for (const Case& c : cases) EXPECT_EQ(file_size_converter(c.bytes), c.text) << c.bytes;
}

TEST(RecordFiles, LengthsDropFractionsOfASecond) {
  EXPECT_EQ(record_length_text(0.0), "00:00");
  EXPECT_EQ(record_length_text(9.9999), "00:09");
  EXPECT_EQ(record_length_text(75.0), "01:15");
  EXPECT_EQ(record_length_text(std::nullopt), "--:--");
}

}  // namespace
}  // namespace tavrin::app
