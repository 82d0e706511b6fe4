#pragma once
// What the event system tells a control about a pointer, and the interfaces a component
// implements to hear it. A component may implement any number of them.

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace ml {

class GameObject;

struct PointerEvent {
  int pointerId = 0;  // the touch's finger id (0: the mouse or first finger)
  PointerButton button = PointerButton::Primary;  // every touch is the primary button
  Vec2 position;                                  // screen pixels, y up
  Vec2 delta;               // screen pixels moved since this pointer's last event
  Vec2 pressPosition;       // screen pixels where it went down
  double pressTime = 0.0;   // real seconds since start-up when it went down
  Ref<GameObject> hit;      // the object under the pointer now (topmost raycast target)
  Ref<GameObject> pressed;  // the object that took the press (nearest down or click handler)
  Ref<GameObject> dragged;  // the object that takes this pointer's drags
  bool dragging = false;
  bool eligibleForClick = false;  // false once a drag took the pointer from the pressed object
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& e) = 0;
};
// A drag handler hears this when a pointer goes down on it, before any drag begins (a
// scroll view stops its glide there).
class InitializeDragHandler {
 public:
  virtual ~InitializeDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEvent& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& e) = 0;
};
// Implementing this is what makes an object "take drags".
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& e) = 0;
};

}  // namespace ml
