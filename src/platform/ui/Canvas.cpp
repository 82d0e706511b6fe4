/*
 * Derives a canvas's scale and unit size from the engine's current screen on each call, so nothing
 * is cached that a resize could leave stale. Awake gives the object a RectTransform if it lacks
 * one and installs the UI systems.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystems.h"

namespace ml {

float Canvas::ScaleFor(Size screen, Vec2 reference) {
  // A scale of 1 for an empty screen or reference keeps size() from dividing by zero.
  if (screen.w <= 0 || screen.h <= 0 || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  return std::min(static_cast<float>(screen.w) / reference.x,
                  static_cast<float>(screen.h) / reference.y);
}

float Canvas::scaleFactor() const {
  return ScaleFor(engine().screenSize(), referenceResolution);
}

Vec2 Canvas::size() const {
  Size s = engine().screenSize();
  float scale = scaleFactor();
  return {static_cast<float>(s.w) / scale, static_cast<float>(s.h) / scale};
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  ui::Install(engine());
}

}  // namespace ml
