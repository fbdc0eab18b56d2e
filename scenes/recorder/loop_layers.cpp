/*
 * Keeps a recorded loop as numbered WAV layers in the loop file's folder and rebuilds the loop
 * file as their mix. LoopLayers::add() stores a take as the next layer and calls write_mix();
 * undo() renames the last layer away and mixes again; mend() repeats a mix that is out of date. No
 * list of layers is held in memory: count() finds them on disk, so creating, renaming or removing
 * a file is what changes the next mix. loop_cycle() gives the cycle they all line up on.
 * write_take_over_loop() stands apart and mixes one take with the loop into a new file.
 */
#include "scenes/recorder/loop_layers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav_file.h"
#include "platform/audio/format/wav_writer.h"

namespace tavrin::app {

namespace fs = std::filesystem;

namespace {

constexpr double RATE = 44100;
// Frames mixed at a time: what is held of the layers at once.
constexpr int64_t PART = 8192;

// Frames of `file` from `first` on, `count` of them, into `out` (stereo); what the file lacks
// is silence.
bool read_part(const audio::WavFile& file, int64_t first, int64_t count, int16_t* out) {
  // Cleared first, so a range that starts or runs past the end of the file needs no padding
  // afterwards; only a negative result from read() counts as failure.
  std::fill(out, out + 2 * count, int16_t(0));
  if (first >= int64_t(file.frames())) return true;
  const int64_t n = std::min<int64_t>(count, int64_t(file.frames()) - first);
  return file.read(uint64_t(first), std::span<int16_t>(out, size_t(2 * n))) >= 0;
}

// `count` frames of a sound that repeats every `period` frames from frame `from` of `file`,
// starting `phase` frames into the period.
bool read_repeating(const audio::WavFile& file, int64_t from, int64_t period, int64_t phase,
                    int64_t count, int16_t* out) {
  // Each pass stops at the end of a period, so one read never crosses the seam: with period 10,
  // phase 8 and count 5 it reads 2 frames at offset 8, then 3 at offset 0. The period must be
  // above zero.
  while (count > 0) {
    const int64_t at = phase % period;
    const int64_t n = std::min(count, period - at);
    if (!read_part(file, from + at, n, out)) return false;
    out += 2 * n;
    count -= n;
    phase += n;
  }
  return true;
}

// Layers are added together frame by frame with no resampling, so another rate or channel count is
// refused here rather than mixed at the wrong speed.
bool open_stereo(audio::WavFile& file, const fs::path& path, std::string* error) {
  if (!file.open(path, error)) return false;
  if (file.format().channels != 2 || file.format().sample_rate != int(RATE)) {
    if (error) *error = path.filename().string() + ": not a layer of the loop";
    return false;
  }
  return true;
}

// `frames` frames of `take` (silence past its end) written to `target`, each part of them passed
// through `alter` (its first frame, its samples, its frames) on the way when there is one.
using Alter = std::function<void(int64_t first, int16_t* samples, int64_t frames)>;
bool write_from_take(const audio::WavFile& take, int64_t frames, const fs::path& target,
                     storage::ExistingTarget existing, const Alter& alter, std::string* error) {
  audio::WavWriter out;
  if (!out.open(target, 2, int(RATE), error, existing)) return false;
  std::vector<int16_t> part(size_t(2 * PART));
  for (int64_t f = 0; f < frames; f += PART) {
    // The last part is usually shorter than PART; where the take ends before `frames`, read_part
    // supplies the silence.
    const int64_t n = std::min(PART, frames - f);
    if (!read_part(take, f, n, part.data())) {
      if (error) *error = "the take cannot be read";
      out.abort();
      return false;
    }
    if (alter) alter(f, part.data(), n);
    if (!out.append_pcm16(std::span(part.data(), size_t(2 * n)), error)) return false;
  }
  return out.close(error);
}

}  // namespace

// Ten seconds (441000 frames) with a start of 0.5 s and a transition of 1 s give head 22050, cycle
// 374850 and tail 44100. The three always add up to `frames`.
LoopCycle loop_cycle(int64_t frames, double start_seconds, double transition_seconds) {
  // The looper's own rule (Recorder::fill_loop_player_stream, SamplePlayer::set_loop).
  LoopCycle c;
  c.head = std::min<int64_t>(frames, std::llround(start_seconds * RATE));
  const double end_seconds = double(frames) / RATE - transition_seconds;
  // A transition that would leave nothing after the start is ignored: the cycle then runs to the
  // end of the loop and the tail is empty.
  int64_t end = end_seconds > start_seconds ? std::llround(end_seconds * RATE) : frames;
  end = std::clamp<int64_t>(end, c.head, frames);
  c.cycle = end - c.head;
  c.tail = frames - end;
  return c;
}

int64_t layer_cycles(int64_t frames, int64_t cycle) {
  if (cycle <= 0) return 1;
  const int64_t whole = frames / cycle;
  const int64_t past = frames - whole * cycle;
  // With a cycle of 100 frames, a take of 224 is kept as 2 cycles and one of 225 as 3; a take of
  // 10 would round down to none and is raised to 1.
  return std::max<int64_t>(1, past * 4 < cycle ? whole : whole + 1);
}

bool write_take_over_loop(const audio::Stream& playing, const LoopCycle& cycle,
                          const fs::path& take, const fs::path& target, std::string* error) {
  std::error_code ec;
  if (fs::exists(target, ec)) {
    if (error) *error = "exists";
    return false;
  }
  audio::WavFile recorded;
  if (!open_stereo(recorded, take, error)) return false;
  // Keeps the modulo below from dividing by zero and every index it gives inside the stream.
  if (cycle.cycle <= 0 || playing.frames() < cycle.head + cycle.cycle) {
    if (error) *error = "the loop is too short to play over";
    return false;
  }
  return write_from_take(
      recorded, int64_t(recorded.frames()), target, storage::ExistingTarget::FileOnly,
      [&](int64_t first, int16_t* samples, int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
          // The take's first frame falls on the cycle's start, so the head is never mixed in: with
          // head 100 and cycle 1000, frame 2300 of the take gets frame 400 of the loop.
          const int64_t at = cycle.head + (first + i) % cycle.cycle;
          for (int c = 0; c < 2; ++c) {
            // A mono loop gives its one channel to both sides. The sum is made in 32 bits and
            // clamped, so loud passages clip instead of wrapping round.
            const int32_t loop =
                audio::float_to_pcm16(playing.sample(std::min(c, playing.channels() - 1), at));
            samples[2 * i + c] =
                int16_t(std::clamp<int32_t>(samples[2 * i + c] + loop, -32768, 32767));
          }
        }
      },
      error);
}

LoopLayers::LoopLayers(fs::path loop_file, double start_seconds)
    : loop_file_(std::move(loop_file)),
      dir_(loop_file_.parent_path()),
      start_seconds_(start_seconds) {}

fs::path LoopLayers::layer_path(int n) const {
  return dir_ / (LAYER_PREFIX + std::to_string(n) + LAYER_EXT);
}

fs::path LoopLayers::undone_path(int n) const {
  return dir_ / (LAYER_PREFIX + std::to_string(n) + LAYER_EXT + ".undone");
}

// Layer 1 is the base and is not counted. The search stops at the first missing number, so the
// layers must stay numbered without gaps; the highest one is count() + 1.
int LoopLayers::count() const {
  std::error_code ec;
  if (!fs::is_regular_file(layer_path(1), ec)) return 0;
  int n = 0;
  while (fs::is_regular_file(layer_path(n + 2), ec)) ++n;
  return n;
}

bool LoopLayers::add(const audio::Stream& playing, const fs::path& take, double transition_seconds,
                     std::string* error) {
  std::error_code ec;
  // The first loop is kept as it plays (converted to the mixer's format when it was loaded).
  if (!fs::is_regular_file(layer_path(1), ec)) {
    audio::WavWriter base;
    if (!base.open(layer_path(1), 2, int(RATE), error)) return false;
    std::vector<int16_t> part(size_t(2 * PART));
    // The whole stream is stored, head and tail included, since write_mix() takes both from this
    // layer.
    for (int64_t f = 0; f < playing.frames(); f += PART) {
      const int64_t n = std::min(PART, playing.frames() - f);
      for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
          part[size_t(2 * i + c)] =
              audio::float_to_pcm16(playing.sample(std::min(c, playing.channels() - 1), f + i));
      if (!base.append_pcm16(std::span(part.data(), size_t(2 * n)), error)) return false;
    }
    if (!base.close(error)) return false;
  }
  audio::WavFile first, recorded;
  if (!open_stereo(first, layer_path(1), error) || !open_stereo(recorded, take, error))
    return false;
  const LoopCycle c = loop_cycle(int64_t(first.frames()), start_seconds_, transition_seconds);
  if (c.cycle <= 0) {
    if (error) *error = "the loop is too short to play over";
    return false;
  }
  // The length is made a whole number of cycles before writing, so write_from_take cuts or pads
  // the take as needed. The layer can then repeat without drifting against the first loop.
  const int64_t frames = layer_cycles(int64_t(recorded.frames()), c.cycle) * c.cycle;
  // Layers 1 to count() + 1 exist, so this is the next free number.
  const int n = count() + 2;
  if (!write_from_take(recorded, frames, layer_path(n), storage::ExistingTarget::FileOrLink, {},
                       error))
    return false;
  if (write_mix(transition_seconds, error)) return true;
  // Without this the failed layer would be counted and turn up in the next mix.
  fs::remove(layer_path(n), ec);  // the loop stays as it was
  return false;
}

bool LoopLayers::undo(double transition_seconds, std::string* error) {
  // The number of the last layer; 1 means only the first loop is left, which undo never takes
  // away.
  const int n = count() + 1;
  if (n < 2) return false;
  std::error_code ec;
  // Set aside first: a kill before the mix is written finds it and finishes the undo.
  fs::rename(layer_path(n), undone_path(n), ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  if (!write_mix(transition_seconds, error)) {
    // Gives the layer its number back, so the files again match the loop file that is still in
    // place.
    fs::rename(undone_path(n), layer_path(n), ec);
    return false;
  }
  fs::remove(undone_path(n), ec);
  return true;
}

void LoopLayers::clear() {
  std::error_code ec;
  // From the highest number down, so a run stopped halfway leaves layers without a gap, which
  // count() still finds.
  for (int n = count() + 1; n >= 1; --n) {
    fs::remove(layer_path(n), ec);
    fs::remove(undone_path(n), ec);
  }
}

bool LoopLayers::mend(double transition_seconds, std::string* error) {
  std::error_code ec;
  const int n = count() + 1;
  if (!fs::is_regular_file(layer_path(1), ec)) return true;
  // An interrupted undo has already renamed layer n + 1, so count() no longer sees it and its
  // set-aside file lies one above the last layer.
  bool stale = fs::exists(undone_path(n + 1), ec);
  const auto mixed = fs::last_write_time(loop_file_, ec);
  if (ec) stale = true;
  // A layer newer than the loop file was written after the last mix. A loop file whose time cannot
  // be read was already taken as stale above.
  for (int k = 1; k <= n && !stale; ++k) stale = fs::last_write_time(layer_path(k), ec) > mixed;
  if (!stale) return true;
  if (!write_mix(transition_seconds, error)) return false;
  // Removed only once the mix is written; until then the file is the sign that the undo is
  // unfinished.
  fs::remove(undone_path(n + 1), ec);
  return true;
}

bool LoopLayers::write_mix(double transition_seconds, std::string* error) const {
  const int n = count() + 1;
  std::vector<std::unique_ptr<audio::WavFile>> layers;
  for (int k = 1; k <= n; ++k) {
    layers.push_back(std::make_unique<audio::WavFile>());
    if (!open_stereo(*layers.back(), layer_path(k), error)) return false;
  }
  const audio::WavFile& first = *layers.front();
  const LoopCycle c = loop_cycle(int64_t(first.frames()), start_seconds_, transition_seconds);
  if (c.cycle <= 0) {
    if (error) *error = "the loop is too short to play over";
    return false;
  }
  // Every layer repeats until all of them end on the same cycle.
  int64_t cycles = 1;
  // The least common multiple, not the longest layer: layers of 2 and 3 cycles need a body of 6
  // for both to end together.
  for (size_t k = 1; k < layers.size(); ++k)
    cycles = std::lcm(cycles, std::max<int64_t>(1, int64_t(layers[k]->frames()) / c.cycle));
  const int64_t body = cycles * c.cycle;
  const int64_t total = c.head + body + c.tail;

  audio::WavWriter mix;
  if (!mix.open(loop_file_, 2, int(RATE), error)) return false;
  std::vector<int32_t> sum(size_t(2 * PART));
  std::vector<int16_t> part(size_t(2 * PART)), out(size_t(2 * PART));
  for (int64_t f = 0, count = 0; f < total; f += count) {
    count = std::min(PART, total - f);
    // A part lies wholly before, in or after the body, so each source reads in one way.
    if (f < c.head) count = std::min(count, c.head - f);
    // This limit also holds for a part in the head, where the one before it is already tighter.
    if (f < c.head + body) count = std::min(count, c.head + body - f);
    std::fill(sum.begin(), sum.end(), 0);
    bool ok = true;
    if (f < c.head)
      ok = read_part(first, f, count, part.data());
    else if (f < c.head + body)
      ok = read_repeating(first, c.head, c.cycle, f - c.head, count, part.data());
    else  // the first loop's own tail, after its last cycle
      ok = read_part(first, f - body + c.cycle, count, part.data());
    for (int64_t i = 0; ok && i < 2 * count; ++i) sum[size_t(i)] += part[size_t(i)];
    // The layers over the first loop are silent in the head and start with the cycle. They run on
    // through the tail, where the phase has come round to their beginning again.
    for (size_t k = 1; ok && k < layers.size() && f >= c.head; ++k) {
      const int64_t len = std::max<int64_t>(1, int64_t(layers[k]->frames()));
      ok = read_repeating(*layers[k], 0, len, f - c.head, count, part.data());
      for (int64_t i = 0; ok && i < 2 * count; ++i) sum[size_t(i)] += part[size_t(i)];
    }
    if (!ok) {
      if (error) *error = "a layer of the loop cannot be read";
      mix.abort();
      return false;
    }
    // Clamped only after all layers are added, so peaks that cancel each other out are not clipped
    // on the way.
    for (int64_t i = 0; i < 2 * count; ++i)
      out[size_t(i)] = int16_t(std::clamp<int32_t>(sum[size_t(i)], -32768, 32767));
    if (!mix.append_pcm16(std::span(out.data(), size_t(2 * count)), error)) return false;
  }
  return mix.close(error);
}

}  // namespace tavrin::app
