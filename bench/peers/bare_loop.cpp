// The yardstick for the game's idle cost: a bare SDL2 program that opens the same window with
// the same renderer as the game and clears and presents a frame in a loop, as a game loop
// with nothing to draw would. `bare_loop [FRAMES [WxH]]` stops after FRAMES frames (0: runs
// until the window is closed) in a window of WxH (540x960 unless given).

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "peer_window.h"

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (frames < 0) frames = 0;
  int width = 540, height = 960;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "bare_loop: the size %s is not WxH\n", argv[2]);
    return 2;
  }
  peer::Window w;
  if (!w.Open(width, height)) return 1;
  for (long n = 0; frames == 0 || n < frames; ++n) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) return 0;
    w.PresentCleared();
  }
  return 0;
}
