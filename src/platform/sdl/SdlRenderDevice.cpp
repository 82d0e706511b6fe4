#include "platform/sdl/SdlRenderDevice.h"

#include "platform/AtomicFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace ml {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool IsSvg(const std::string& path) {
  return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  // Untextured geometry ignores its alpha edges unless the renderer blends.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() { DropAllTextures(); }

void SdlRenderDevice::DropAllTextures() {
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  textures_.clear();
  cache_.clear();
}

Size SdlRenderDevice::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

void SdlRenderDevice::Clear(Color c) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(renderer_);
}

TextureId SdlRenderDevice::Adopt(SDL_Texture* tex) {
  if (!tex) return 0;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureId id = next_++;
  textures_[id] = tex;
  return id;
}

TextureId SdlRenderDevice::FromSurface(SDL_Surface* surface) {
  if (!surface) return 0;
  TextureId id = Adopt(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(surface);
  return id;
}

TextureId SdlRenderDevice::LoadTexture(const std::string& path, int pixelW, int pixelH) {
  bool svg = IsSvg(path);
  // A PNG is loaded once at its own size and scaled when drawn.
  auto key = std::make_tuple(path, svg ? pixelW : 0, svg ? pixelH : 0);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (failed_.contains(path)) return 0;
  std::string full = Paths::Asset(path).string();
  // Read through the one checked reader: a regular file of a sane size, never a FIFO.
  std::string bytes, readError;
  if (!ReadWholeFile(full, bytes, readError)) {
    Log::Error("Cannot load the picture {}: {}", full, readError);
    failed_[path] = true;
    return 0;
  }
  SDL_Surface* surface = nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw) surface = svg ? IMG_LoadSizedSVG_RW(rw, pixelW, pixelH) : IMG_Load_RW(rw, 0);
  if (rw) SDL_RWclose(rw);
  TextureId id = FromSurface(surface);
  if (!id) {
    Log::Error("Cannot load the picture {}: {}", full, IMG_GetError());
    failed_[path] = true;
    return 0;
  }
  cache_[key] = id;
  return id;
}

TextureId SdlRenderDevice::LoadSvg(const std::string& key, const std::string& svg, int pixelW,
                                   int pixelH) {
  auto k = std::make_tuple("svg:" + key, pixelW, pixelH);
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;
  if (failed_.contains(std::get<0>(k))) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, pixelW, pixelH) : nullptr;
  if (rw) SDL_RWclose(rw);
  TextureId id = FromSurface(surface);
  if (!id) {
    Log::Error("Cannot draw the picture {}: {}", key, IMG_GetError());
    failed_[std::get<0>(k)] = true;
    return 0;
  }
  cache_[k] = id;
  return id;
}

TextureId SdlRenderDevice::CreateTexture(int w, int h, const uint8_t* rgba) {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return 0;
  SDL_UpdateTexture(tex, nullptr, rgba, w * 4);
  return Adopt(tex);
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
  std::erase_if(cache_, [id](const auto& kv) { return kv.second == id; });
}

Size SdlRenderDevice::TextureSize(TextureId id) const {
  auto it = textures_.find(id);
  if (it == textures_.end()) return {};
  int w = 0, h = 0;
  SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
  return {w, h};
}

void SdlRenderDevice::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                    TextureId texture) {
  if (vertices.empty()) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    tex = it->second;
  }
  const float height = static_cast<float>(OutputSize().h);
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    scratch_[i].position = {v.position.x, height - v.position.y};
    scratch_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    scratch_[i].tex_coord = {v.uv.x, v.uv.y};
  }
  SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderDevice::DrawTexture(TextureId texture, Rect dst, float angleDegrees, Color tint) {
  auto it = textures_.find(texture);
  if (it == textures_.end() || dst.w <= 0.0f || dst.h <= 0.0f) return;
  SDL_Texture* tex = it->second;
  SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
  const float height = static_cast<float>(OutputSize().h);
  SDL_FRect r{dst.x, height - dst.y - dst.h, dst.w, dst.h};
  // A positive SDL angle turns clockwise on screen; the engine's angles turn the other way.
  SDL_RenderCopyExF(renderer_, tex, nullptr, &r, -static_cast<double>(angleDegrees), nullptr,
                    SDL_FLIP_NONE);
}

TextureId SdlRenderDevice::CreateTarget(int w, int h, Color clear) {
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return 0;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, tex) != 0) {
    SDL_DestroyTexture(tex);
    return 0;
  }
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  return Adopt(tex);
}

bool SdlRenderDevice::SetTarget(TextureId target) {
  SDL_Texture* tex = nullptr;
  if (target) {
    auto it = textures_.find(target);
    if (it == textures_.end()) return false;
    tex = it->second;
  }
  return SDL_SetRenderTarget(renderer_, tex) == 0;
}

void SdlRenderDevice::FillRect(Rect rect, Color c) {
  if (rect.w <= 0.0f || rect.h <= 0.0f || c.a <= 0.0f) return;
  const float height = static_cast<float>(OutputSize().h);
  SDL_FRect r{rect.x, height - rect.y - rect.h, rect.w, rect.h};
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderDevice::SetClip(std::optional<Rect> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const float height = static_cast<float>(OutputSize().h);
  SDL_Rect r{static_cast<int>(std::floor(clip->x)),
             static_cast<int>(std::floor(height - clip->y - clip->h)),
             static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) {
  Size s = OutputSize();
  w = s.w;
  h = s.h;
  rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
}

}  // namespace ml
