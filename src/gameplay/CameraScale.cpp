#include "gameplay/CameraScale.h"

#include "platform/Engine.h"

namespace gameplay {

void CameraScale::Awake() {
  sceneWidth = 4.0f;
}

void CameraScale::Start() {
  sceneWidth = 4.0f;
  _camera = gameObject().GetComponent<ml::Camera>();
}

void CameraScale::Update() {
  if (!_camera) return;
  ml::Size s = engine().screenSize();
  if (s.w <= 0) return;
  // In this order, as floats: width per pixel, times half the screen's height.
  _camera->orthographicSize = sceneWidth / static_cast<float>(s.w) * 0.5f * static_cast<float>(s.h);
}

}  // namespace gameplay
