#pragma once

// While alive, the processor treats denormal numbers as zero. Decaying tails (reverb combs,
// feedback lines, filter states) would otherwise crawl through denormals after a few seconds of
// silence, where each operation costs about a hundred times more. The previous mode comes back
// when the guard ends, so the caller's thread is left as it was. Audio thread.

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#define TAVRIN_HAS_MXCSR 1
#endif

namespace tavrin::audio {

class DenormalGuard {
 public:
#ifdef TAVRIN_HAS_MXCSR
  DenormalGuard() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | FLUSH_TO_ZERO | DENORMALS_ARE_ZERO);
  }
  ~DenormalGuard() {
    _mm_setcsr(saved_);
  }
#else
  // Nothing to set (WebAssembly has no such mode); user-provided, so a guard is not "unused".
  DenormalGuard() {}
#endif
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
#ifdef TAVRIN_HAS_MXCSR
  static constexpr unsigned FLUSH_TO_ZERO = 0x8000;
  static constexpr unsigned DENORMALS_ARE_ZERO = 0x0040;
  unsigned saved_;
#endif
};

}  // namespace tavrin::audio
