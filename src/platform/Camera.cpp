/*
 * Converts between pixels and world units by scaling offsets from the screen centre. Both
 * directions share PixelsPerUnit.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace ml {

float Camera::PixelsPerUnit() const {
  float h = static_cast<float>(engine().screenSize().h);
  // A screen 1920 high at size 5 gives 960 / 5 = 192; sizes of zero or less give 1.
  return orthographicSize > 0.0f ? h * 0.5f / orthographicSize : 1.0f;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Size s = engine().screenSize();
  Vec2 centre{static_cast<float>(s.w) * 0.5f, static_cast<float>(s.h) * 0.5f};
  return transform().position().xy() + (screen - centre) / PixelsPerUnit();
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  Size s = engine().screenSize();
  Vec2 centre{static_cast<float>(s.w) * 0.5f, static_cast<float>(s.h) * 0.5f};
  return centre + (world - transform().position().xy()) * PixelsPerUnit();
}

}  // namespace ml
