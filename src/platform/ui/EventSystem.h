#pragma once
// EventSystem: turns the frame's touches and mouse buttons into pointer events for the
// controls, in the engine's input step (before any component's every-frame step).
//
// Per pointer, frame by frame:
//   goes down   the topmost raycast target under it is hit; the nearest object from there
//               up that handles pointer-down gets OnPointerDown and becomes the pressed
//               object (or, if none does, the nearest that handles clicks); the nearest
//               that takes drags becomes the drag target and gets OnInitializePotentialDrag
//   moves       once it is `dragThreshold` from where it went down, the drag target gets
//               OnBeginDrag; if that is not the pressed object, the pressed object gets
//               OnPointerUp at once and will not be clicked; later moves give OnDrag
//   goes up     the pressed object gets OnPointerUp, then OnPointerClick if it is still
//               the nearest click handler under the pointer and no drag took the press;
//               a drag target that was dragging gets OnEndDrag
//   cancelled   as going up, without the click
// A second tap of a quick double tap that lands on a different control than the first one
// took is dropped whole (no down, up, click or drag): the first tap opened or closed
// something, and what appeared under the finger was not what the player aimed at. It is
// a press within `multiTapTime` seconds (real time) of the previous tap's press and within
// `multiTapRadius` canvas units of it; a tap on the same control goes through (press buttons
// guard their own repeats), and so does any press elsewhere or later. A dropped tap extends
// the guard, so the third tap of a triple tap is dropped too. A press that became a drag
// guards nothing. When the tapped control goes away (its tap led into another scene), the
// guard runs from that moment instead: a tap where it was, aimed at the scene it belonged to
// and arriving while the next one opens, does nothing there.
// Only the primary button drags; secondary and middle buttons go down, up and click.
// Handlers are components that are enabled on shown objects; every such component on the
// chosen object hears the event.

#include <vector>

#include "platform/Engine.h"
#include "platform/ui/PointerEvent.h"

namespace ml {

class CanvasSystem;

class EventSystem : public EngineSystem {
 public:
  EventSystem(Engine& engine, CanvasSystem& canvases) : engine_(engine), canvases_(canvases) {}

  // The event system of the live engine (installed on first use).
  static EventSystem& current();

  float dragThreshold = 10.0f;    // canvas units a pointer moves before a drag begins
  float multiTapTime = 0.4f;      // seconds from one tap's press in which a second is guarded
  float multiTapRadius = 100.0f;  // canvas units around a tap that its guard covers

  // The object of the topmost raycast target under a screen point (y up), or nullptr.
  GameObject* Raycast(Vec2 screen) const;
  // Whether the primary pointer (the first touch, the left mouse button) is over a raycast
  // target: the drawing code ignores touches that land on controls.
  bool IsPointerOverControl() const;
  bool IsPointerOverControl(Vec2 screen) const { return Raycast(screen) != nullptr; }
  // The state of a pointer that is down, or nullptr.
  const PointerEvent* pointer(int pointerId, PointerButton button = PointerButton::Primary) const;

  void InputStep(Engine& engine) override;
  void OnObjectDestroyed(GameObject& obj) override;

 private:
  PointerEvent* Find(int pointerId, PointerButton button);
  void Press(PointerEvent& e);
  void Move(PointerEvent& e, Vec2 position);
  void Release(PointerEvent& e, bool cancelled);

  // Whether a press on `target` is the second tap of a double tap that the first tap's
  // control did not take (see above); records the tap otherwise.
  bool DropAsRepeatTap(const PointerEvent& e, GameObject* target);

  // The last primary tap that went down on a control, for the double-tap guard.
  struct LastTap {
    bool valid = false;
    int pointerId = 0;
    Vec2 at;            // screen pixels
    double time = 0.0;  // real seconds since start-up of its press (or of the last dropped one)
    Ref<GameObject> target;
  };

  Engine& engine_;
  CanvasSystem& canvases_;
  std::vector<PointerEvent> pointers_;
  LastTap lastTap_;
};

}  // namespace ml
