#pragma once
// Draws a picture (PNG or SVG) in the world. An SVG is rasterised at the size it is drawn,
// so it stays sharp on any screen; the device keeps the raster until that size changes.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace ml {

struct Sprite {
  std::string path;                        // an asset file, or empty when `svg` holds the picture
  std::shared_ptr<const std::string> svg;  // an SVG document held in memory
  std::string key;                         // cache key of an in-memory SVG
  Vec2 size{1.0f, 1.0f};                   // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};                  // 0..1 from the bottom-left corner

  static Sprite FromFile(std::string path, Vec2 size) {
    return {std::move(path), nullptr, {}, size};
  }
  static Sprite FromSvg(std::string key, std::string svg, Vec2 size) {
    return {{}, std::make_shared<const std::string>(std::move(svg)), std::move(key), size};
  }
  bool empty() const { return path.empty() && !svg; }
};

class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color;
  void Render(RenderDevice& device, const Camera& camera) override;
};

}  // namespace ml
