#pragma once
// The first scene until the game's own scenes exist: the player draws lines with a finger,
// which proves input -> world -> drawing end to end.

#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/LineRenderer.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace scenes {

class DemoDrawer : public ml::Component {
 public:
  ml::Ref<ml::Camera> cam;
  ml::Template lineTemplate;
  ml::Ref<ml::LineRenderer> currentLine;

 protected:
  void Update() override;
};

// Keeps the camera showing `sceneWidth` world units across the screen.
class DemoCameraWidth : public ml::Component {
 public:
  float sceneWidth = 4.0f;

 protected:
  void Update() override;
};

void BuildDrawingDemo(ml::Engine& engine);

}  // namespace scenes
