// The floor of a start in a window: SDL2 alone opening a window like the app's and the sound
// device as the app opens it, drawing one frame and leaving. bench_startup measures the app's
// start beside it, in turns. It draws with SDL's renderer (an OpenGL context where there is one,
// even a software one); given --surface it fills the window's own surface instead, as the app
// draws where no graphics device is there.
//   bare_sdl_window [--surface]

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

void silence(void*, Uint8* stream, int bytes) {
  SDL_memset(stream, 0, size_t(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const bool surface = argc > 1 && std::strcmp(argv[1], "--surface") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_SENSOR | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 256;
  want.callback = &silence;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device != 0)
    SDL_PauseAudioDevice(device, 0);
  else
    std::fprintf(stderr, "bare_sdl_window: no sound device: %s\n", SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450,
                                        800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (surface) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!pixels) {
      std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0x12, 0x14, 0x17));
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0x12, 0x14, 0x17, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
  }
  SDL_DestroyWindow(window);
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_Quit();
  return 0;
}
