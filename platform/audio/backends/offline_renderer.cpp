/*
 * Pulls the mixer on demand into one reused buffer and, while an output file is open, appends the
 * same samples to it.
 */
#include "platform/audio/backends/offline_renderer.h"

#include "platform/audio/mixer.h"

namespace tavrin::audio {

OfflineRenderer::OfflineRenderer(Mixer& mixer) : mixer_(mixer) {}

bool OfflineRenderer::record_output_to(const std::filesystem::path& path, std::string* error) {
  write_failed_ = false;
  // An output the user names: a FIFO, a device or a link there is refused, never replaced.
  return writer_.open(path, 2, SAMPLE_RATE, error, storage::ExistingTarget::FileOnly);
}

std::span<const float> OfflineRenderer::render(int frames) {
  if (frames < 0) frames = 0;
  buffer_.resize(size_t(frames) * 2);
  mixer_.render(buffer_.data(), frames);
  frames_ += uint64_t(frames);
  // After the first failed append nothing more is written, so write_error_ keeps the original
  // reason while rendering carries on.
  if (writer_.is_open() && !write_failed_ && !writer_.append_float(buffer_, &write_error_))
    write_failed_ = true;
  return buffer_;
}

bool OfflineRenderer::finish(std::string* error) {
  std::string why;
  bool closed = writer_.close(&why);
  // The writer is closed either way, but an earlier write error outranks whatever closing
  // reported.
  if (write_failed_) {
    if (error) *error = write_error_;
    return false;
  }
  if (!closed && error) *error = why;
  return closed;
}

}  // namespace tavrin::audio
