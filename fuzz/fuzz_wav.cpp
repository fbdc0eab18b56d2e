// WAV files given to --in and listed as recordings: any bytes are read or refused with a reason,
// and the header-only reading of the recordings list agrees with the full reading.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/audio/format/wav.h"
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
  return 0;
}
