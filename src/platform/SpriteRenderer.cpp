/*
 * Draws a sprite by working out its size in screen pixels, asking the device for a texture to
 * match, and placing it either as a turned rectangle or, when mirrored, as four corners through
 * DrawQuad.
 */
#include "platform/SpriteRenderer.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/RenderDevice.h"

namespace ml {

void DrawQuad(RenderDevice& device, TextureId texture, const Vec2 corners[4], Color tint) {
  const Vertex v[4] = {
      {corners[0], tint, {0.0f, 1.0f}},
      {corners[1], tint, {1.0f, 1.0f}},
      {corners[2], tint, {1.0f, 0.0f}},
      {corners[3], tint, {0.0f, 0.0f}},
  };
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  device.DrawTriangles(v, kIdx, texture);
}

void SpriteRenderer::Render(RenderDevice& device, const Camera& camera) {
  if (sprite.empty() || color.a <= 0.0f) return;
  const Transform& t = transform();
  Vec2 scale = t.lossyScale();
  float ppu = camera.PixelsPerUnit();
  int pw = static_cast<int>(std::lround(std::fabs(sprite.size.x * scale.x) * ppu));
  int ph = static_cast<int>(std::lround(std::fabs(sprite.size.y * scale.y) * ppu));
  // A side under half a pixel rounds to 0, which LoadTexture would take as "the picture's own
  // size".
  if (pw <= 0 || ph <= 0) return;
  TextureId tex = sprite.svg ? device.LoadSvg(sprite.key, *sprite.svg, pw, ph)
                             : device.LoadTexture(sprite.path, pw, ph);
  if (!tex) return;
  // The pivot is a fraction of the size: size 2 x 1 with pivot (0.5, 0) spans (-1, 0) to (1, 1).
  Vec2 lo{-sprite.pivot.x * sprite.size.x, -sprite.pivot.y * sprite.size.y};
  Vec2 hi = lo + sprite.size;
  if (scale.x < 0.0f || scale.y < 0.0f) {
    // A mirrored sprite needs its corners mapped one by one.
    Vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = camera.WorldToScreenPoint(t.TransformPoint(local[i]));
    DrawQuad(device, tex, screen, color);
    return;
  }
  // Unmirrored sprites take the device's fast path: a rectangle turned about its centre.
  Vec2 centre = camera.WorldToScreenPoint(t.TransformPoint((lo + hi) * 0.5f));
  // Uses the unrounded size, so a scaling sprite changes smoothly; the rounded one only picks the
  // raster.
  float w = sprite.size.x * scale.x * ppu, h = sprite.size.y * scale.y * ppu;
  device.DrawTexture(tex, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, t.rotation(), color);
}

}  // namespace ml
