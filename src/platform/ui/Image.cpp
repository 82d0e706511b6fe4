/*
 * Draws a sprite, or a flat tinted rectangle when there is none, into a placement worked out by
 * the caller; the texture is asked for at the full rectangle's pixel size, and keeping the aspect
 * shrinks only the rectangle drawn.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace ml {

void Image::Draw(UiDrawContext& ctx, const RectPlacement& p) {
  Color tint = drawnColor();
  if (tint.a <= 0.0f || p.rect.w <= 0.0f || p.rect.h <= 0.0f) return;
  if (sprite.empty()) {
    DrawUiRect(ctx.device, 0, p.rect, p.toScreen, tint);
    return;
  }
  int pw = static_cast<int>(std::lround(p.rect.w * ctx.canvasScale));
  int ph = static_cast<int>(std::lround(p.rect.h * ctx.canvasScale));
  if (pw <= 0 || ph <= 0) return;
  TextureId tex = sprite.svg ? ctx.device.LoadSvg(sprite.key, *sprite.svg, pw, ph)
                             : ctx.device.LoadTexture(sprite.path, pw, ph);
  if (!tex) return;
  Rect r = p.rect;
  if (preserveAspect) {
    Size ts = ctx.device.TextureSize(tex);
    if (ts.w > 0 && ts.h > 0) {
      float aspect = static_cast<float>(ts.w) / static_cast<float>(ts.h);
      if (r.w / r.h > aspect) {
        // A square texture in a 200 x 100 rectangle gets w = 100 and x moves by 50, which keeps it
        // centred.
        float w = r.h * aspect;
        r.x += (r.w - w) * 0.5f;
        r.w = w;
      } else {
        float h = r.w / aspect;
        r.y += (r.h - h) * 0.5f;
        r.h = h;
      }
    }
  }
  DrawUiRect(ctx.device, tex, r, p.toScreen, tint);
}

}  // namespace ml
