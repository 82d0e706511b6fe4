/*
 * Makes software render devices that draw into a surface in memory, and fills the media table with
 * fonts, sound and capture. The capture entry reuses the same device factory as the offscreen
 * backend.
 */
#include "platform/sdl/SdlMedia.h"

#include <SDL.h>

#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlRenderDevice.h"

namespace ml {
namespace {

// A software renderer that owns its surface; textures go before the renderer does.
class SoftwareDevice final : public SdlRenderDevice {
 public:
  SoftwareDevice(SDL_Surface* surface, SDL_Renderer* renderer)
      : SdlRenderDevice(renderer), surface_(surface), renderer_(renderer) {}
  ~SoftwareDevice() override {
    // The base destructor drops textures too, but runs after this body, when the renderer is gone;
    // emptied here, its lists leave it nothing to destroy.
    DropAllTextures();
    SDL_DestroyRenderer(renderer_);
    // Last, because the renderer draws into this surface's pixels.
    SDL_FreeSurface(surface_);
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateSdlOffscreenDevice(Size size, std::string& error) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    error = SDL_GetError();
    // No device owns the surface yet, so it is freed here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SoftwareDevice>(surface, renderer);
}

namespace {

class SdlCaptureMedia final : public CaptureMedia {
 public:
  std::unique_ptr<RenderDevice> CreateOffscreenDevice(Size size, std::string& error) override {
    return CreateSdlOffscreenDevice(size, error);
  }
  bool EncodePng(const Picture& p, std::vector<std::byte>& png, std::string& error) override {
    // Qualified because this method's own name hides the free function.
    return ml::EncodePng(p.rgb, p.w, p.h, png, error);
  }
};

}  // namespace

BackendMedia CreateSdlMedia(bool audioInBackground) {
  BackendMedia media;
  media.fonts = CreateSdlFontRasterizer();
  // The problem text can be set even when a device comes back.
  media.audio = CreateSdlAudioDevice(media.audioProblem, audioInBackground);
  media.capture = std::make_unique<SdlCaptureMedia>();
  return media;
}

}  // namespace ml
