/*
 * Wraps packed RGB rows in an SDL surface and has SDL_image encode them to a file.
 */
#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace ml {

bool SavePng(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h,
             std::string& error) {
  if (w <= 0 || h <= 0 || rgb.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 3) {
    error = "no pixels to write";
    return false;
  }
  // The surface borrows the pixels of `rgb` without copying them, so SDL_FreeSurface below leaves
  // the vector's memory alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), w, h, 24,
                                                      w * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace ml
