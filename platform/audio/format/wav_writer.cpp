/*
 * Streams 16-bit samples into an atomic file behind a header whose sizes start at zero. open()
 * writes that header, appends count data bytes, and close() patches the sizes in and commits. A
 * disk error stays in `failure_`, which turns close() into an abort until the next open() clears
 * it.
 */
#include "platform/audio/format/wav_writer.h"

#include <utility>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/core/little_endian.h"

namespace tavrin::audio {
namespace {

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

WavWriter::~WavWriter() {
  // Commits a healthy file but drops any error, so a caller that must know whether the file was
  // saved calls close() first.
  if (is_open()) close(nullptr);
}

bool WavWriter::failed(std::string* error) const {
  return fail(error, "cannot write " + path_.string() + ": " + failure_);
}

bool WavWriter::open(const std::filesystem::path& path, int channels, int sample_rate,
                     std::string* error, storage::ExistingTarget existing) {
  if (is_open()) close(nullptr);
  if (channels != 1 && channels != 2) return fail(error, "a WAV file here is mono or stereo");
  max_data_bytes_ = max_data_bytes_ ? max_data_bytes_ : WAV_MAX_DATA_BYTES;
  path_ = path;
  failure_.clear();
  if (!file_.open(path, &failure_, storage::FileAccess::Shared, existing)) return failed(error);
  channels_ = channels;
  data_bytes_ = 0;
  const auto header = wav_header(channels, sample_rate, 0);  // sizes patched on close
  if (!file_.write({reinterpret_cast<const char*>(header.data()), header.size()}, &failure_))
    return failed(error);
  return true;
}

bool WavWriter::append_pcm16(std::span<const int16_t> samples, std::string* error) {
  if (!failure_.empty()) return failed(error);
  if (!is_open()) return fail(error, "the WAV file is not open");
  uint64_t bytes = uint64_t(samples.size()) * 2;
  // Checked before anything is written and not kept in `failure_`: a shorter append may still fit,
  // and close() commits what came before.
  if (data_bytes_ + bytes > max_data_bytes_)
    return fail(error, "recording is too long for a WAV file");
  scratch_.resize(size_t(bytes));
  // The cast keeps the bit pattern: -2 becomes 0xFFFE and is stored as the bytes FE FF.
  for (size_t i = 0; i < samples.size(); ++i)
    store_le16(scratch_.data() + 2 * i, uint16_t(samples[i]));
  if (!file_.write({reinterpret_cast<const char*>(scratch_.data()), size_t(bytes)}, &failure_))
    return failed(error);
  data_bytes_ += bytes;
  return true;
}

bool WavWriter::append_float(std::span<const float> samples, std::string* error) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) pcm[i] = float_to_pcm16(samples[i]);
  return append_pcm16(pcm, error);
}

void WavWriter::abort() {
  file_.abort();
}

bool WavWriter::close(std::string* error) {
  if (!failure_.empty()) {
    file_.abort();
    return failed(error);
  }
  if (!is_open()) return true;
  uint8_t riff_size[4], data_size[4];
  // The RIFF size counts everything after its own field: 1000 samples are 2000 data bytes, so it
  // becomes 2036.
  store_le32(riff_size, uint32_t(36 + data_bytes_));
  store_le32(data_size, uint32_t(data_bytes_));
  // Both sizes must be in place before commit() puts the file at its target, or readers would find
  // a header that claims no samples.
  if (!file_.write_at(4, {reinterpret_cast<const char*>(riff_size), 4}, &failure_) ||
      !file_.write_at(40, {reinterpret_cast<const char*>(data_size), 4}, &failure_) ||
      !file_.commit(&failure_))
    return failed(error);
  return true;
}

}  // namespace tavrin::audio
