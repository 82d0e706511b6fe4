// The yardstick for the game's idle cost: a bare SDL2 program that opens the same window with
// the same renderer as the game and clears and presents a frame in a loop, as a game loop
// with nothing to draw would. `bare_loop [FRAMES]` stops after FRAMES frames; without it, it
// runs until the window is closed.

#include <SDL.h>

#include <cstdlib>

#include "peer_window.h"

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (frames < 0) frames = 0;
  peer::Window w;
  if (!w.Open()) return 1;
  for (long n = 0; frames == 0 || n < frames; ++n) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) return 0;
    w.PresentCleared();
  }
  return 0;
}
