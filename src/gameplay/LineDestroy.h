#pragma once
// LineDestroy: the eraser. Pressing its object removes the line of the latest stroke (one
// that stayed on screen because its touch ended while a pop-up held the game).
//
// A press is a pointer going down on it: on a UI control through the event system, or on a
// world object over its collider, as seen through the main camera.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvent.h"

namespace gameplay {

class DrawLine;

class LineDestroy : public ml::Component, public ml::PointerDownHandler {
 public:
  // The drawing whose line it removes (set by the screen that puts the eraser on a control).
  ml::Ref<DrawLine> drawer;

  // Destroys the drawer's current line if it still exists.
  void OnPress();
  void OnPointerDown(ml::PointerEvent&) override { OnPress(); }

 protected:
  void Update() override;
};

}  // namespace gameplay
