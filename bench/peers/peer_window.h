// The game's window as the bare peers open it: the same size, flags, renderer choice and
// present mode as the game's window backend, and nothing else.
#pragma once

#include <SDL.h>

#include <cstdio>

namespace peer {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2,opengl,software");
    window = SDL_CreateWindow("Missing Line", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                              960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    return renderer ? true : Fail();
  }
  void PresentCleared() {
    SDL_SetRenderDrawColor(renderer, 0xF4, 0xEF, 0xE6, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  ~Window() {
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
