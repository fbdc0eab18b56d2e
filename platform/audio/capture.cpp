/*
 * Keeps the main thread's side of a recording: it allocates chunks, hands them to the capture
 * effect and reads back how far the effect has written. Starting and stopping travel as commands
 * through the mixer, while progress returns tagged with a generation number. process_main_thread()
 * must run regularly during a capture to top up the chunks, feed the spill and notice a stop at
 * the limit. Finished frames leave through the spill, a cached stream or a WAV file; once spilling
 * has begun, the last two are refused.
 */
#include "platform/audio/capture.h"

#include <algorithm>

#include "platform/audio/engine/capture_effect.h"
#include "platform/audio/format/wav_writer.h"
#include "platform/audio/mixer.h"
#include "platform/audio/mixer_impl.h"

namespace tavrin::audio {

Capture::Capture(Mixer& mixer, CaptureEffect* effect) : mixer_(mixer), effect_(effect) {}

Capture::~Capture() = default;

// Progress carries the low 20 bits of the generation, so generation 1048577 is compared as 1.
// Until the effect reports the current generation, its count belongs to an earlier capture and is
// taken as 0.
uint64_t Capture::frames_now() const {
  if (!active_) return stopped_frames_;
  CaptureEffect::Progress p = effect_->progress();
  return p.generation == (generation_ & ((1u << 20) - 1)) ? p.frames : 0;
}

void Capture::set_recording_active(bool on) {
  auto& m = *mixer_.impl_;
  if (on) {
    // A running capture ends first, so the chunk its writer holds is freed only after the
    // audio thread has let go of it.
    if (active_) set_recording_active(false);
    // Drop the last capture: its chunks are freed once the audio thread has moved on.
    for (auto& chunk : chunks_) {
      MixerImpl::Retired item;
      item.chunk = std::move(chunk);
      m.retire(std::move(item));
    }
    chunks_.clear();
    spilled_frames_ = 0;
    recording_.reset();
    recording_frames_ = 0;
    stopped_frames_ = 0;
    limit_hit_ = false;
    ++generation_;
    active_ = true;
    process_main_thread();  // chunks first, so the writer has room from its first block
    m.send(SwitchCapture{effect_, generation_, true, frame_limit_});
  } else if (active_) {
    // Must be read before active_ is cleared, since frames_now() then returns stopped_frames_
    // itself.
    stopped_frames_ = frames_now();
    active_ = false;
    m.send(SwitchCapture{effect_, generation_, false, 0});
    flush_spill();
  }
}

void Capture::set_spill(Spill spill) {
  spill_ = std::move(spill);
}

// Works chunk by chunk from spilled_frames_. With 30000 of 40000 frames spilled, the first pass
// hands over 2768 frames and retires chunk 0; the second hands over 7232 from chunk 1, which stays
// because it is not full.
bool Capture::flush_spill() {
  if (!spill_ || generation_ == 0) return true;
  const uint64_t frames = frames_now();
  auto& m = *mixer_.impl_;
  while (spilled_frames_ < frames) {
    // Frames below `frames` are written and published; the audio thread only writes past them.
    const size_t chunk = size_t(spilled_frames_ / CHUNK_FRAMES);
    const size_t offset = size_t(spilled_frames_ % CHUNK_FRAMES);
    const size_t n = size_t(std::min<uint64_t>(frames - spilled_frames_, CHUNK_FRAMES - offset));
    // A refusal leaves spilled_frames_ unchanged, so the next call offers the same frames again.
    if (!spill_(std::span<const int16_t>(chunks_[chunk].get() + offset * 2, n * 2))) return false;
    spilled_frames_ += n;
    if (offset + n == size_t(CHUNK_FRAMES)) {  // the writer has moved past this chunk
      MixerImpl::Retired item;
      // The emptied slot stays in chunks_, so frame / CHUNK_FRAMES remains the right index and the
      // count of handed chunks stays correct.
      item.chunk = std::move(chunks_[chunk]);
      m.retire(std::move(item));
    }
  }
  return true;
}

// The generation check keeps an earlier capture's limit flag from ending a new one.
bool Capture::is_recording_active() const {
  if (!active_) return false;
  CaptureEffect::Progress p = effect_->progress();
  return !(p.generation == (generation_ & ((1u << 20) - 1)) && p.stopped_at_limit);
}

bool Capture::reached_limit() const {
  if (limit_hit_) return true;
  if (!active_) return false;
  CaptureEffect::Progress p = effect_->progress();
  return p.generation == (generation_ & ((1u << 20) - 1)) && p.stopped_at_limit;
}

void Capture::process_main_thread() {
  if (!active_) {
    if (spilled_frames_ < stopped_frames_) flush_spill();  // retried after a refusal
    return;
  }
  if (reached_limit()) {  // stopped itself: the recording is complete
    stopped_frames_ = frames_now();
    limit_hit_ = true;
    active_ = false;
    flush_spill();
    return;
  }
  flush_spill();
  uint64_t written = frames_now();
  uint64_t handed = uint64_t(chunks_.size()) * CHUNK_FRAMES;
  // From frame 0 this asks for 8 chunks. Near the limit it asks for less: a limit of 1000 frames
  // gives 33768, hence two chunks.
  uint64_t needed = std::min<uint64_t>(written + uint64_t(CHUNKS_AHEAD) * CHUNK_FRAMES,
                                       frame_limit_ + CHUNK_FRAMES);
  while (handed < needed) {
    auto chunk = std::make_unique<int16_t[]>(size_t(CHUNK_FRAMES) * 2);
    // When the effect takes no more, the new chunk is freed and the next pass tries again.
    // Otherwise chunks_ keeps ownership and the effect works through the raw pointer.
    if (!effect_->give_chunk({chunk.get(), generation_ & ((1u << 20) - 1)})) break;
    chunks_.push_back(std::move(chunk));
    handed += CHUNK_FRAMES;
  }
}

double Capture::get_recording_seconds() const {
  return double(frames_now()) / SAMPLE_RATE;
}

uint64_t Capture::get_recording_frames() const {
  return frames_now();
}

void Capture::set_frame_limit(uint64_t frames) {
  frame_limit_ = std::clamp<uint64_t>(frames, 1, WAV_LIMIT_FRAMES);
}

// The range must lie within captured frames whose chunks are still held. A copy may cross chunks:
// 1000 frames from 32000 take 768 from chunk 0 and 232 from chunk 1.
void Capture::copy_frames(uint64_t first, uint64_t count, int16_t* out) const {
  while (count > 0) {
    size_t chunk = size_t(first / CHUNK_FRAMES);
    size_t offset = size_t(first % CHUNK_FRAMES);
    size_t n = std::min<uint64_t>(count, CHUNK_FRAMES - offset);
    std::copy_n(chunks_[chunk].get() + offset * 2, n * 2, out);
    out += n * 2;
    first += n;
    count -= n;
  }
}

StreamPtr Capture::get_recording() {
  if (generation_ == 0 || spilled_frames_ > 0) return nullptr;
  uint64_t frames = frames_now();
  // During a recording the count grows, so the stream is rebuilt; after the stop, repeated calls
  // share one.
  if (!recording_ || recording_frames_ != frames) {
    std::vector<int16_t> samples(size_t(frames) * 2);
    copy_frames(0, frames, samples.data());
    recording_ = std::make_shared<const Stream>(samples, 2);
    recording_frames_ = frames;
  }
  return recording_;
}

bool Capture::save_to_wav(const std::filesystem::path& path, std::string* error) const {
  if (spilled_frames_ > 0) {
    if (error) *error = "the take was handed to its spill";
    return false;
  }
  WavWriter writer;
  if (!writer.open(path, 2, SAMPLE_RATE, error)) return false;
  uint64_t frames = frames_now();
  for (uint64_t first = 0; first < frames; first += CHUNK_FRAMES) {
    uint64_t n = std::min<uint64_t>(CHUNK_FRAMES, frames - first);
    size_t chunk = size_t(first / CHUNK_FRAMES);
    if (!writer.append_pcm16(std::span<const int16_t>(chunks_[chunk].get(), size_t(n) * 2), error))
      return false;
  }
  return writer.close(error);
}

}  // namespace tavrin::audio
