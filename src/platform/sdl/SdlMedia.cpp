#include "platform/sdl/SdlMedia.h"

#include <SDL.h>

#include "platform/PngWriter.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioDevice.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/ui/FontRasterizer.h"
#include "platform/ui/UiSystems.h"

namespace ml {
namespace {

// A software renderer that owns its surface; textures go before the renderer does.
class SoftwareDevice final : public SdlRenderDevice {
 public:
  SoftwareDevice(SDL_Surface* surface, SDL_Renderer* renderer)
      : SdlRenderDevice(renderer), surface_(surface), renderer_(renderer) {}
  ~SoftwareDevice() override {
    DropAllTextures();
    SDL_DestroyRenderer(renderer_);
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
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SoftwareDevice>(surface, renderer);
}

void InstallSdlMedia(Engine& engine) {
  ui::Install(engine);
  anim::Install(engine);
  static bool processWide = false;
  if (processWide) return;
  processWide = true;
  FontRasterizer::Install(CreateSdlFontRasterizer());
  std::string why;
  std::unique_ptr<AudioDevice> audio = CreateSdlAudioDevice(why);
  bool silent = !audio || !why.empty();
  Audio::Install(std::move(audio), why);
  if (silent) Audio::ReportSilent(why);
  ScreenCapture::InstallBackend(
      [](Size size, std::string& error) { return CreateSdlOffscreenDevice(size, error); },
      [](const std::string& path, const Picture& p, std::string& error) {
        return SavePng(path, p.rgb, p.w, p.h, error);
      });
}

}  // namespace ml
