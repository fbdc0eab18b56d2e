// Loaded into a program with LD_PRELOAD: when its first SDL_RenderPresent returns (its first
// frame is in the window), writes the monotonic clock's time in nanoseconds, 8 bytes, to the
// file descriptor TAVRIN_FIRST_FRAME_FD names. The program itself runs unchanged.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  static bool told = false;
  if (told) return;
  told = true;
  const char* fd = std::getenv("TAVRIN_FIRST_FRAME_FD");
  if (!fd || !*fd) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t ns = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
  if (write(std::atoi(fd), &ns, sizeof ns) != sizeof ns) return;
}
