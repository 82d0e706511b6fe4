// The yardstick for the game's cold start: a bare SDL2 program that opens the same window
// with the same renderer as the game, presents one cleared frame and exits.

#include <SDL.h>

#include "peer_window.h"

int main(int, char**) {
  peer::Window w;
  if (!w.Open()) return 1;
  w.PresentCleared();
  return 0;
}
