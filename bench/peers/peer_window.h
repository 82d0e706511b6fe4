// The game's window as the bare peers open it: the same size, flags, renderer choice and
// present mode as the game's window backend, and nothing else.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace peer {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::FILE* log = nullptr;
  std::chrono::steady_clock::time_point last{};

  // The window's size, as the game's `--size WxH`.
  bool Open(int w = 540, int h = 960) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2,opengl,software");
    window = SDL_CreateWindow("Missing Line", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return Fail();
    // One line a frame, as the game writes it: microseconds since the last present, and 1.
    if (const char* f = std::getenv("ML_FRAME_LOG"); f && *f) log = std::fopen(f, "w");
    return true;
  }
  void PresentCleared() {
    SDL_SetRenderDrawColor(renderer, 0xF4, 0xEF, 0xE6, 255);
    SDL_RenderClear(renderer);
    Present();
  }
  void Present() {
    SDL_RenderPresent(renderer);
    if (log) {
      const auto now = std::chrono::steady_clock::now();
      const long long us =
          last.time_since_epoch().count() == 0
              ? 0
              : std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
      last = now;
      std::fprintf(log, "%lld 1 0\n", us);
    }
  }
  ~Window() {
    if (log) std::fclose(log);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

 private:
  static bool Fail() {
    std::fprintf(stderr, "peer: %s\n", SDL_GetError());
    return false;
  }
};

}  // namespace peer
