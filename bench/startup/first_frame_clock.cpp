// Loaded into a program with LD_PRELOAD: when its first frame is in the window (its first
// SDL_RenderPresent, or its first SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects where
// it draws into the window's surface), writes the monotonic clock's time in nanoseconds, 8 bytes,
// to the file descriptor TAVRIN_FIRST_FRAME_FD names. The program itself runs unchanged.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace {

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void tell_once() {
  static std::atomic<bool> told = false;
  if (told.exchange(true)) return;
  const char* fd = std::getenv("TAVRIN_FIRST_FRAME_FD");
  if (!fd || !*fd) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t ns = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
  if (write(std::atoi(fd), &ns, sizeof ns) != sizeof ns) return;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto present = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  if (present) present(renderer);
  tell_once();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto update = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int status = update ? update(window) : -1;
  if (status == 0) tell_once();
  return status;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
  static const auto update =
      real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int status = update ? update(window, rects, n) : -1;
  if (status == 0) tell_once();
  return status;
}
