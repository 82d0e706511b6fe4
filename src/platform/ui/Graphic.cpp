#include "platform/ui/Graphic.h"

#include <cmath>

namespace ml {

void DrawUiRect(RenderDevice& device, TextureId texture, const Rect& rect, const Affine& toScreen,
                Color tint, bool snapToPixels) {
  const float det = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
  if (texture && det > 0.0f) {
    // Unmirrored: the device's fast path, a rectangle turned about its centre.
    Vec2 axis = toScreen.AxisScale();
    float w = rect.w * axis.x, h = rect.h * axis.y;
    Vec2 centre = toScreen.Apply({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f});
    float angle = 0.0f;
    if (!toScreen.axisAligned())
      angle = std::atan2(toScreen.b, toScreen.a) * 180.0f / 3.14159265358979f;
    Rect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // Text drawn at its own pixel size stays sharp only on whole pixels.
    if (snapToPixels && angle == 0.0f) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
    }
    device.DrawTexture(texture, dst, angle, tint);
    return;
  }
  if (!texture && det > 0.0f && toScreen.axisAligned()) {
    // Plain-colour panels are far cheaper as a filled rectangle than as triangles.
    Vec2 lo = toScreen.Apply({rect.x, rect.y});
    Vec2 hi = toScreen.Apply({rect.x + rect.w, rect.y + rect.h});
    device.FillRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, tint);
    return;
  }
  RectPlacement p{rect, toScreen};
  Vec2 corners[4];
  CornersOf(p, corners);
  DrawQuad(device, texture, corners, tint);
}

}  // namespace ml
