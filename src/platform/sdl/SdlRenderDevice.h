#pragma once
// RenderDevice over an SDL_Renderer: the same drawing code for the window and offscreen.

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/RenderDevice.h"

namespace ml {

class SdlRenderDevice : public RenderDevice {
 public:
  explicit SdlRenderDevice(SDL_Renderer* renderer);
  ~SdlRenderDevice() override;

  Size OutputSize() const override;
  void Clear(Color color) override;
  TextureId LoadTexture(const std::string& path, int pixelW, int pixelH) override;
  TextureId LoadSvg(const std::string& key, const std::string& svg, int pixelW, int pixelH) override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  Size TextureSize(TextureId id) const override;
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                     TextureId texture) override;
  void DrawTexture(TextureId texture, Rect dst, float angleDegrees, Color tint) override;
  void FillRect(Rect rect, Color color) override;
  TextureId CreateTarget(int w, int h, Color clear) override;
  bool SetTarget(TextureId target) override;
  void SetClip(std::optional<Rect> clip) override;
  bool ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) override;

  SDL_Renderer* renderer() const { return renderer_; }
  void DropAllTextures();

 private:
  TextureId Adopt(SDL_Texture* tex);
  TextureId FromSurface(SDL_Surface* surface);

  SDL_Renderer* renderer_;
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  std::map<std::tuple<std::string, int, int>, TextureId> cache_;
  std::map<std::string, bool> failed_;  // files already reported as unloadable
  std::vector<SDL_Vertex> scratch_;
  TextureId next_ = 1;
};

}  // namespace ml
