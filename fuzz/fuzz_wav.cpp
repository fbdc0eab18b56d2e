// WAV files given to --in and listed as recordings: any bytes are read or refused with a reason,
// the header-only reading of the recordings list agrees with the full reading, and a take read
// from the disk in parts (as it plays) gives the full reading's samples.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/audio/format/wav_file.h"
#include "platform/audio/format/wav_info.h"

using namespace tavrin;
namespace fs = std::filesystem;

namespace {

const fs::path& scratch_file() {
  static const fs::path path = [] {
    const fs::path dir =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = dir / ("tavrin-fuzz-wav-" + std::to_string(getpid()) + ".wav");
    std::atexit([] {
      std::error_code ec;
      fs::remove(scratch_file(), ec);
    });
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<audio::WavData> wav = audio::parse_wav(std::span(data, size), &error);
  if (!wav && error.empty()) std::abort();
  if (wav) {
    if (wav->channels != 1 && wav->channels != 2) std::abort();
    if (wav->samples.size() % static_cast<size_t>(wav->channels) != 0) std::abort();
  }

  {
    std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string info_error;
  const std::optional<audio::WavInfo> info = audio::read_wav_info(scratch_file(), &info_error);
  if (!info && info_error.empty()) std::abort();
  // The list shows what the player would play.
  if (wav && info &&
      (info->channels != wav->channels || info->sample_rate != wav->sample_rate ||
       info->frames != wav->frames()))
    std::abort();

  audio::WavFile file;
  std::string file_error;
  const bool opened = file.open(scratch_file(), &file_error);
  if (!opened && file_error.empty()) std::abort();
  // What the list shows as a length is what plays.
  if (opened != info.has_value() || (opened && file.frames() != info->frames)) std::abort();
  if (opened && wav) {
    if (file.frames() != wav->frames()) std::abort();
    const size_t channels = size_t(wav->channels);
    std::vector<int16_t> part(7 * channels);  // an odd piece, so reads meet the data's end
    for (uint64_t first = 0; first < file.frames(); first += 7) {
      const int64_t got = file.read(first, part);
      const uint64_t want = std::min<uint64_t>(7, file.frames() - first);
      if (got != int64_t(want)) std::abort();
      for (size_t i = 0; i < size_t(want) * channels; ++i)
        if (part[i] != wav->samples[size_t(first) * channels + i]) std::abort();
    }
  }
  return 0;
}
