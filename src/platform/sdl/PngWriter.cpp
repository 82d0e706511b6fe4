/*
 * Encodes RGB pixels as PNG bytes in memory. EncodePng wraps the caller's pixels in an SDL surface
 * and gives SDL_image a custom stream, whose callbacks reach the output vector through a Sink on
 * EncodePng's own stack.
 */
#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace ml {
namespace {

// An SDL stream that appends what is written to a byte vector.
struct Sink {
  std::vector<std::byte>* bytes = nullptr;
  size_t at = 0;
};

Sink& SinkOf(SDL_RWops* rw) {
  return *static_cast<Sink*>(rw->hidden.unknown.data1);
}

size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  Sink& sink = SinkOf(rw);
  const size_t n = size * count;
  // Grows only past the end: with 100 bytes held, 4 written at 8 overwrite in place, while 4
  // written at 98 make 102.
  if (sink.bytes->size() < sink.at + n) sink.bytes->resize(sink.at + n);
  if (n > 0) std::memcpy(sink.bytes->data() + sink.at, data, n);
  sink.at += n;
  return count;
}

Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  Sink& sink = SinkOf(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                              : static_cast<Sint64>(sink.bytes->size());
  if (base + offset < 0) return -1;
  sink.at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(sink.at);
}

Sint64 SDLCALL SinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(SinkOf(rw).bytes->size());
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

int SDLCALL SinkClose(SDL_RWops* rw) {
  // Frees the stream alone; the Sink and the vector belong to EncodePng and its caller.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool EncodePng(const std::vector<uint8_t>& rgb, int w, int h, std::vector<std::byte>& png,
               std::string& error) {
  // The product is taken in size_t, not int; a 2 by 2 picture needs 12 bytes.
  if (w <= 0 || h <= 0 || rgb.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 3) {
    error = "no pixels to write";
    return false;
  }
  // The surface borrows the pixels without copying, so rgb must outlive it; rows are packed, w * 3
  // bytes each.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), w, h, 24,
                                                      w * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    error = SDL_GetError();
    SDL_FreeSurface(s);
    return false;
  }
  png.clear();
  Sink sink{&png, 0};
  rw->hidden.unknown.data1 = &sink;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  // freedst closes the stream through SinkClose, on failure too, so rw must not be used
  // afterwards.
  const int rc = IMG_SavePNG_RW(s, rw, /*freedst=*/1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace ml
