// A second yardstick for screens that keep moving: the bare loop, but each frame it copies one
// picture over the whole window instead of clearing it, as the least a frame that shows
// something new must do with SDL's renderer (it cannot show a part of a frame). Under software
// GL this copy costs more than the clear the bare loop does, so it says how much of a moving
// screen's cost is that copy alone. `copy_loop [FRAMES [WxH]]` as bare_loop.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "peer_window.h"

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (frames < 0) frames = 0;
  int width = 540, height = 960;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "copy_loop: the size %s is not WxH\n", argv[2]);
    return 2;
  }
  peer::Window w;
  if (!w.Open(width, height)) return 1;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
  SDL_Texture* picture =
      SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
  if (!picture) {
    std::fprintf(stderr, "copy_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(w.renderer, picture);
  SDL_SetRenderDrawColor(w.renderer, 0xF4, 0xEF, 0xE6, 255);
  SDL_RenderClear(w.renderer);
  SDL_SetRenderTarget(w.renderer, nullptr);
  for (long n = 0; frames == 0 || n < frames; ++n) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) return 0;
    SDL_RenderCopy(w.renderer, picture, nullptr, nullptr);
    w.Present();
  }
  return 0;
}
