// Rendering must never allocate or lock. This program replaces the allocator and
// pthread_mutex_lock to count what the rendering thread does while a flag is up.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/audio/capture.h"
#include "platform/audio/file_player.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/temp_dir.h"
#if TAVRIN_HAVE_EFFECTS
#include "platform/audio/effects/effect_factory.h"
#endif

namespace {
// The flag is thread-local, so only calls made by the thread that raised it count; the counters
// are atomic and shared by every hook below.
thread_local bool counting = false;
std::atomic<int> allocations{0};
std::atomic<int> locks{0};
std::atomic<int> reads{0};
[[maybe_unused]] void note_allocation() {
  if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Reads from files are counted too (under sanitizers as well): the audio thread never does I/O.
extern "C" {
ssize_t read(int fd, void* buf, size_t n) {
  // RTLD_NEXT looks up the definition that follows this program's own, which is the C library's.
  // Calling read by name here would recurse without end. The static keeps the lookup to the first
  // call.
  static auto real = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
  if (counting) reads.fetch_add(1, std::memory_order_relaxed);
  return real(fd, buf, n);
}
ssize_t pread(int fd, void* buf, size_t n, off_t at) {
  static auto real =
      reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pread"));
  if (counting) reads.fetch_add(1, std::memory_order_relaxed);
  return real(fd, buf, n, at);
}
ssize_t pread64(int fd, void* buf, size_t n, off_t at) {
  // Going through the pread above counts the call once, in one place.
  return pread(fd, buf, n, at);
}
}

// Sanitizers bring allocators of their own; under them the counting is left out.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TAVRIN_COUNTING 1
extern "C" {
// glibc's own entry points to its heap. The replacements must call these, since malloc would lead
// back into itself, and all of them must use this one heap so that any block can go to
// __libc_free.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) {
  note_allocation();
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  note_allocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  note_allocation();
  return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  note_allocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  note_allocation();
  *out = __libc_memalign(alignment, size);
  // posix_memalign reports failure by its return value, not by a null result alone.
  return *out ? 0 : ENOMEM;
}
// Releases are not counted, here or in the delete operators; only acquiring memory is.
void free(void* p) {
  __libc_free(p);
}

// glibc keeps its own implementation under this versioned name.
int real_pthread_mutex_lock(pthread_mutex_t*);
// Binds the name to glibc's symbol at link time, so the replacement below reaches the real lock
// instead of itself.
__asm__(".symver real_pthread_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  if (counting) locks.fetch_add(1, std::memory_order_relaxed);
  return real_pthread_mutex_lock(mutex);
}
}

void* operator new(size_t size) {
  note_allocation();
  // This calls glibc directly rather than the malloc above, which would count one new twice. A
  // size of zero becomes 1 because new must return a distinct non-null pointer.
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  // The array forms forward to the single-object forms, which do the counting.
  return operator new(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
  note_allocation();
  if (void* p = __libc_memalign(size_t(alignment), size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete[](void* p) noexcept {
  __libc_free(p);
}
void operator delete(void* p, size_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, size_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
#endif

namespace tavrin::audio {
namespace {

struct Counted {
  int allocations, locks;
};
// Runs f with the flag up and returns what it did. Both counters start from zero on each call, so
// callers that measure several blocks must add the results up. The reads counter is left alone; a
// caller interested in it clears it first.
template <typename F>
Counted count_during(F&& f) {
  allocations = 0;
  locks = 0;
  counting = true;
  f();
  counting = false;
  return {allocations.load(), locks.load()};
}

// Shows that the hooks are really linked in; without this, the zeros expected in the tests below
// could come from counters that never move.
TEST(RealTime, TheCountersSeeAllocationsAndLocks) {
#ifndef TAVRIN_COUNTING
  GTEST_SKIP() << "allocator replaced by a sanitizer";
#endif
  std::mutex m;
  Counted c = count_during([&] {
    delete new int(1);
    std::lock_guard<std::mutex> hold(m);
  });
  EXPECT_GE(c.allocations, 1);
  EXPECT_GE(c.locks, 1);
}

// Falls back to the test effects when no real one is available: an echo for odd indexes, a gain
// for even ones. The index must lie within EFFECT_KINDS; callers pass 0 to 10.
std::unique_ptr<Effect> chain_effect(int index) {
#if TAVRIN_HAVE_EFFECTS
  if (auto effect = make_effect(EFFECT_KINDS[size_t(index)])) return effect;
#endif
  if (index % 2) return std::make_unique<testing::TestEcho>();
  return std::make_unique<testing::TestGain>();
}

TEST(RealTime, RenderingWithEveryEffectSixteenVoicesALooperAndCaptureNeitherAllocatesNorLocks) {
#ifndef TAVRIN_COUNTING
  GTEST_SKIP() << "allocator replaced by a sanitizer";
#endif
  Mixer mixer;
  mixer.set_bus_count(5);
  mixer.set_bus_name(2, "Recording");
  Capture* tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
  for (int bus : {1, 3}) {
    for (int i = 0; i < 11; ++i) {
      int pos = mixer.add_bus_effect(bus, chain_effect(i), "effect " + std::to_string(i));
      mixer.set_bus_effect_enabled(bus, pos, true);
    }
  }
#if TAVRIN_HAVE_EFFECTS
  ASSERT_EQ(mixer.get_bus_effect_kind(3, 10), "StereoEnhance");  // the real chain
#endif
  mixer.set_bus_send(3, "Recording");
  mixer.set_bus_send(4, "Recording");
  // Recording starts before the warm-up, so the warm-up blocks count towards the frames checked at
  // the end.
  tap->set_recording_active(true);

  StreamPtr sound = testing::sine_stream(196.0, 0.2, 44100 * 4);
  StreamPtr mono = testing::sine_stream(82.4, 0.2, 44100 * 4, 1);
  std::vector<std::unique_ptr<SamplePlayer>> voices;
  for (int v = 0; v < 16; ++v) {
    voices.push_back(std::make_unique<SamplePlayer>(mixer));
    voices.back()->set_stream(v % 3 ? sound : mono);
    voices.back()->set_bus(v < 14 ? 3 : (v == 14 ? 4 : 1));
    voices.back()->set_pitch_scale(std::pow(2.0, (v - 4) / 6.0));  // 0.63 to 4.0
    voices.back()->play();
  }
  // The looper's voice: a short loop, so joints and their crossfades fall in many blocks.
  voices[14]->set_loop(0.06, 0.16);
  voices[14]->play(0.06);
  // Every parameter of the guitar bus's chain, to be swung between its ends while rendering:
  // the longest delays and the most chorus voices must already have their memory.
  struct Swing {
    int pos;
    std::string name;
    float low, high;
  };
  std::vector<Swing> swings;
  for (int pos = 0; pos < 11; ++pos) {
    // A throwaway effect of the same kind, made only to read its parameter ranges. It dies at the
    // end of each pass, hence the copied names.
    std::unique_ptr<Effect> same_kind = chain_effect(pos);
    for (const ParamInfo& p : same_kind->params())
      swings.push_back({pos, std::string(p.name), p.min, p.max});
  }
  std::vector<float> buffer(2 * 735);
  for (int frame = 0; frame < 10; ++frame) {  // warm up: every effect switched on and reset
    mixer.render(buffer.data(), 735);
    mixer.process_main_thread();
  }

  Counted total{0, 0};
  for (int frame = 0; frame < 120; ++frame) {
    // Main-thread work between the blocks: bends, restarts, parameter changes.
    voices[size_t(frame % 16)]->set_pitch_scale(1.0 + 0.01 * frame);
    if (frame % 30 == 0) voices[3]->play(0.5);
    if (frame % 30 == 10) voices[14]->set_loop(0.06, 0.1 + 0.01 * (frame / 30));
    if (frame % 30 == 20) voices[14]->play(0.07);
    if (frame == 95) voices[14]->stop();
    // This start lies past the loop's end: frame 100 also satisfies frame % 30 == 10, so the loop
    // was just set to 0.06 to 0.13 seconds.
    if (frame == 100) voices[14]->play(0.15);
    if (frame == 110) voices[14]->clear_loop();
    // The parameter's name depends on whether position 0 holds the test gain or the real effect.
    mixer.set_bus_effect_param(
        3, 0, mixer.get_bus_effect_kind(3, 0) == "TestGain" ? "gain" : "volume_db", 0.5);
    // Each block sets a third of the parameters, and each parameter changes ends every time its
    // turn comes. Swing 1, for example, goes low at frame 1, high at frame 4 and low again at
    // frame 7.
    for (size_t i = size_t(frame) % 3; i < swings.size(); i += 3) {
      const Swing& sw = swings[i];
      mixer.set_bus_effect_param(3, sw.pos, sw.name, (frame / 3) % 2 ? sw.high : sw.low);
    }
    // Kept outside the count, as the main thread may allocate and lock.
    mixer.process_main_thread();
    Counted c = count_during([&] { mixer.render(buffer.data(), 735); });
    total.allocations += c.allocations;
    total.locks += c.locks;
  }
  EXPECT_EQ(total.allocations, 0);
  EXPECT_EQ(total.locks, 0);
  EXPECT_TRUE(tap->is_recording_active());
  // 10 warm-up blocks and 120 counted ones, 95550 frames in all: the capture was working
  // throughout and lost none.
  EXPECT_EQ(tap->get_recording_frames(), uint64_t(130 * 735));
}

TEST(RealTime, TakesPlayedFromTheirFilesAreReadOnTheMainThreadOnly) {
  test::TempDir dir;
  WavData wav;
  // Eight seconds of sawtooth between -10000 and 9999, rising by 3 per frame on the left and 4 on
  // the right. The 400 blocks below last about 6.7 seconds, so no take reaches its end.
  for (int i = 0; i < 44100 * 8; ++i)
    for (int c = 0; c < 2; ++c) wav.samples.push_back(int16_t((i * (c + 3)) % 20000 - 10000));
  ASSERT_TRUE(write_wav(dir.path() / "take.wav", wav, nullptr));
  Mixer mixer;
  std::vector<std::unique_ptr<FilePlayer>> takes;
  for (int t = 0; t < 3; ++t) {
    takes.push_back(std::make_unique<FilePlayer>(mixer));
    ASSERT_TRUE(takes.back()->open(dir.path() / "take.wav", nullptr));
    takes.back()->play(0.2 * t);
  }
  std::vector<float> buffer(2 * 735);
  Counted total{0, 0};
  int main_thread_reads = 0;
  for (int frame = 0; frame < 400; ++frame) {                  // past the ring's three seconds
    if (frame % 50 == 10) takes[0]->play(0.1 * (frame / 50));  // restarts fade under the new
    if (frame == 120) takes[1]->set_paused(true);
    if (frame == 150) takes[1]->set_paused(false);
    if (frame == 300) takes[2]->stop();
    // The main thread's pass reads the files ahead; the block that follows reads nothing.
    reads = 0;
    // The flag is raised by hand because only reads matter here; allocations made in this pass are
    // wiped when count_during resets its counters.
    counting = true;
    mixer.process_main_thread();
    counting = false;
    // Takes the count and clears it in one step, so the check after the render sees that block's
    // reads alone.
    main_thread_reads += reads.exchange(0);
    Counted c = count_during([&] { mixer.render(buffer.data(), 735); });
    total.allocations += c.allocations;
    total.locks += c.locks;
    EXPECT_EQ(reads.load(), 0) << "frame " << frame;
  }
  EXPECT_GT(main_thread_reads, 10);  // the counting sees the reads where they happen
#ifdef TAVRIN_COUNTING
  // Under a sanitizer these counters are not fed, so only the reads are checked there.
  EXPECT_EQ(total.allocations, 0);
  EXPECT_EQ(total.locks, 0);
#endif
  // Take 0 last restarted at frame 360, from 0.7 seconds, and has most of its file left.
  EXPECT_TRUE(takes[0]->is_playing());
  // Reading nothing while rendering is not enough: the main thread's passes must also have kept
  // every take supplied.
  for (const auto& t : takes) EXPECT_EQ(t->starved_frames(), 0u);
}

}  // namespace
}  // namespace tavrin::audio
