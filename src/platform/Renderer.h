#pragma once
// Base of everything drawn in the world pass, back to front by `sortingOrder` and, within one
// order, in scene-tree order.

#include "platform/Component.h"

namespace ml {

class Camera;
class RenderDevice;

class Renderer : public Component {
 public:
  int sortingOrder = 0;
  virtual void Render(RenderDevice& device, const Camera& camera) = 0;
};

}  // namespace ml
