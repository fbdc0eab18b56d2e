#include "platform/audio/backends/web_audio_device.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstddef>
#include <cstring>

#include "platform/audio/mixer.h"

namespace tavrin::audio {

namespace {

// How far the render thread runs ahead of the worklet: two blocks at first, so one is ready
// while the next renders; a block more after each underrun (a thread the system let wait), up
// to seven; a block less again after ten seconds without one.
constexpr uint32_t BLOCK = WebAudioDevice::WANTED_BUFFER_FRAMES;
constexpr uint32_t FIRST_LEAD = 2 * BLOCK;
constexpr uint32_t MOST_LEAD = 7 * BLOCK;
constexpr uint32_t CALM_FRAMES = 10 * SAMPLE_RATE;
static_assert(MOST_LEAD + BLOCK <= WebAudioDevice::Ring::FRAMES);

static_assert(offsetof(WebAudioDevice::Ring, read) == 0 &&
                  offsetof(WebAudioDevice::Ring, write) == 4 &&
                  offsetof(WebAudioDevice::Ring, underruns) == 8 &&
                  offsetof(WebAudioDevice::Ring, frames) == 12 &&
                  offsetof(WebAudioDevice::Ring, lead) == 16 &&
                  offsetof(WebAudioDevice::Ring, samples) == 32,
              "audio_worklet.js reads the ring at these offsets");

// The page's audio context at `rate` with the worklet reading the ring at `ring`; 0 when the
// browser has no worklet or runs the context at another rate. The worklet module loads on its
// own; the context waits for the page's first touch to resume.
// clang-format off
EM_JS(int, start_worklet, (int ring, int rate), {
  const Context = self.AudioContext || self.webkitAudioContext;
  if (!Context || typeof AudioWorkletNode !== "function") return 0;
  let context;
  try {
    context = new Context({sampleRate: rate, latencyHint: "interactive"});
  } catch (e) {
    return 0;
  }
  if (context.sampleRate !== rate || !context.audioWorklet) {
    context.close();
    return 0;
  }
  const audio = Module.tavrinAudio = {context: context, onsets: [],
    // Frames the worklet took, frames rendered, quanta it found nothing for, frames kept ready.
    counts: () => Array.from(new Int32Array(wasmMemory.buffer, ring, 5)).filter((_, i) => i != 3)};
  context.audioWorklet.addModule("audio_worklet.js").then(() => {
    const node = new AudioWorkletNode(context, "tavrin-output", {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      processorOptions: {memory: wasmMemory.buffer, ring: ring}});
    // The moments sound starts after silence, on the page's clock and the context's: the block's
    // time, and the context's when the message came (the block on the page's clock is `page`
    // less their difference).
    node.port.onmessage = (e) => audio.onsets.push({page: performance.now(), context: e.data,
                                                    now: context.currentTime});
    node.connect(context.destination);
    audio.node = node;
  }).catch((e) => {
    err("the sound worklet did not start: " + e);
    if (Module.onSoundProblem) Module.onSoundProblem("the sound worklet did not start (" + e + ")");
  });
  return 1;
});

// What the browser says its audio path adds past what it is handed (seconds; -1: it does not
// say): the context's own block (baseLatency) and the system's output (outputLatency), of the
// worklet's context or SDL's.
EM_JS(double, browser_latency, (), {
  const audio = Module.tavrinAudio;
  const context = audio ? audio.context : Module.SDL2 && Module.SDL2.audioContext;
  if (!context || typeof context.baseLatency !== "number") return -1;
  return context.baseLatency + (context.outputLatency || 0);
});

EM_JS(void, stop_worklet, (), {
  const audio = Module.tavrinAudio;
  if (!audio) return;
  if (audio.node) audio.node.disconnect();
  audio.context.close();
  Module.tavrinAudio = null;
});
// clang-format on

}  // namespace

WebAudioDevice::WebAudioDevice() = default;

WebAudioDevice::~WebAudioDevice() {
  close();
}

bool WebAudioDevice::open(Mixer& mixer, std::string* error) {
  close();
  ring_ = std::make_unique<Ring>();
  if (!start_worklet(int(reinterpret_cast<uintptr_t>(ring_.get())), SAMPLE_RATE)) {
    ring_.reset();
    return fallback_.open(mixer, error);
  }
  mixer_ = &mixer;
  rate_ = SAMPLE_RATE;
  running_.store(true);
  render_ = std::thread([this] { run(); });
  return true;
}

void WebAudioDevice::close() {
  if (render_.joinable()) {
    running_.store(false);
    emscripten_futex_wake(&ring_->read, 1);
    render_.join();
    stop_worklet();
  }
  fallback_.close();
  ring_.reset();
  mixer_ = nullptr;
  rate_ = 0;
}

std::string WebAudioDevice::driver_name() const {
  return fallback_.is_open() ? fallback_.driver_name() : "audioworklet";
}

OutputDelay WebAudioDevice::output_delay() const {
  OutputDelay d;
  if (fallback_.is_open()) d = fallback_.output_delay();
  else if (ring_) d.buffered_seconds = double(ring_->lead.load(std::memory_order_relaxed)) / rate_;
  if (const double browser = browser_latency(); browser >= 0) {
    d.system_seconds = browser;
    d.system_known = true;
  }
  return d;
}

// The audio thread: renders a block whenever the ring has room within the lead, else waits for
// the worklet to take some (it wakes this thread on the read index).
void WebAudioDevice::run() {
  Ring& ring = *ring_;
  alignas(16) float block[WANTED_BUFFER_FRAMES * 2];
  uint32_t lead = FIRST_LEAD;
  uint32_t underruns = ring.underruns.load(std::memory_order_relaxed);
  uint32_t calm = 0;  // frames rendered since the last underrun
  ring.lead.store(lead, std::memory_order_relaxed);
  while (running_.load(std::memory_order_relaxed)) {
    const uint32_t read = ring.read.load(std::memory_order_acquire);
    const uint32_t write = ring.write.load(std::memory_order_relaxed);
    if (const uint32_t now = ring.underruns.load(std::memory_order_relaxed); now != underruns) {
      underruns = now;
      calm = 0;
      if (lead < MOST_LEAD) ring.lead.store(lead += BLOCK, std::memory_order_relaxed);
    } else if (calm >= CALM_FRAMES && lead > FIRST_LEAD) {
      calm = 0;
      ring.lead.store(lead -= BLOCK, std::memory_order_relaxed);
    }
    if (write - read + WANTED_BUFFER_FRAMES > lead) {
      emscripten_futex_wait(&ring.read, read, 50);
      continue;
    }
    mixer_->render(block, WANTED_BUFFER_FRAMES);
    const uint32_t at = write & (Ring::FRAMES - 1);
    const uint32_t first = std::min<uint32_t>(WANTED_BUFFER_FRAMES, Ring::FRAMES - at);
    std::memcpy(&ring.samples[at * 2], block, first * 2 * sizeof(float));
    std::memcpy(&ring.samples[0], block + first * 2,
                (WANTED_BUFFER_FRAMES - first) * 2 * sizeof(float));
    ring.write.store(write + WANTED_BUFFER_FRAMES, std::memory_order_release);
    calm += WANTED_BUFFER_FRAMES;
  }
}

}  // namespace tavrin::audio
