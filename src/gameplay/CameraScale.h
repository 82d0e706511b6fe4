#pragma once
// CameraScale: keeps the camera showing `sceneWidth` world units from the left edge of the
// screen to the right, whatever the screen's shape, following size changes the next frame.

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace gameplay {

class CameraScale : public ml::Component {
 public:
  // World units across the screen.
  float sceneWidth = 4.0f;
  // The camera on this object, taken before the first frame.
  ml::Ref<ml::Camera> _camera;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace gameplay
