#include "platform/audio/engine/voice_loop.h"

#include <algorithm>
#include <cmath>

namespace tavrin::audio {
namespace {

// The crossfade's curves go in straight pieces this long (eleven for 4 ms): the kernels ramp
// gains linearly, and the summed power of the pieces stays within 0.03 dB of the curves'.
constexpr int JOINT_PIECE_FRAMES = 16;

float rise(int done, int frames) {
  return float(std::sin(M_PI_2 * double(done) / double(frames)));
}
float fall(int done, int frames) {
  return float(std::cos(M_PI_2 * double(done) / double(frames)));
}

void begin_joint(VoiceBlock& voice, VoiceLoop& loop) {
  loop.tail_position = voice.position;
  // What the last frame went past the end carries over, so the loop keeps its exact length at
  // any pitch scale; an end set behind a voice that is further on starts it right at the start.
  const double over = voice.position - loop.end;
  voice.position = loop.start + (over < voice.rate ? over : 0.0);
  // A loop shorter than two crossfades gets shorter ones.
  const double loop_frames = (loop.end - loop.start) / voice.rate;
  loop.joint_frames = int(std::min<double>(loop.crossfade, loop_frames / 2));
  loop.joint_done = 0;
}

}  // namespace

void joint_gains(const VoiceLoop& loop, float& start_gain, float& tail_gain) {
  if (!loop.in_joint()) {
    start_gain = 1.0f;
    tail_gain = 0.0f;
    return;
  }
  start_gain = rise(loop.joint_done, loop.joint_frames);
  tail_gain = fall(loop.joint_done, loop.joint_frames);
}

int render_looping_voice(const Stream& stream, VoiceBlock& voice, VoiceLoop& loop, float* left,
                         float* right, int frames) {
  const float g0 = voice.gain_from;
  const float g1 = voice.gain_to;
  auto gain_at = [&](int i) {
    return i == frames ? g1 : g0 + (g1 - g0) * float(i) / float(frames);
  };
  int at = 0;
  while (at < frames) {
    if (loop.end > 0.0 && voice.position >= loop.end) begin_joint(voice, loop);
    int n = frames - at;
    if (loop.in_joint())
      n = std::min({n, loop.joint_frames - loop.joint_done,
                    JOINT_PIECE_FRAMES - loop.joint_done % JOINT_PIECE_FRAMES});
    bool reaches_end = false;
    if (loop.end > 0.0) {
      const double to_end = std::max(1.0, std::ceil((loop.end - voice.position) / voice.rate));
      if (to_end <= double(n)) {
        n = int(to_end);
        reaches_end = true;
      }
    }
    float from = gain_at(at);
    float to = gain_at(at + n);
    if (loop.in_joint()) {
      const int k = loop.joint_done;
      const int x = loop.joint_frames;
      VoiceBlock tail{loop.tail_position, voice.rate, from * fall(k, x), to * fall(k + n, x)};
      render_voice(stream, tail, left + at, right + at, n);  // ends early where the stream does
      loop.tail_position = tail.position;
      from *= rise(k, x);
      to *= rise(k + n, x);
      loop.joint_done += n;
    }
    VoiceBlock block{voice.position, voice.rate, from, to};
    const int done = render_voice(stream, block, left + at, right + at, n);
    voice.position = block.position;
    at += done;
    if (done < n) return at;
    if (reaches_end) begin_joint(voice, loop);
  }
  return frames;
}

}  // namespace tavrin::audio
