#pragma once
// Selectable: what the pressable controls (Button, Toggle, Slider, Scrollbar) share: the
// interactable flag and the colour tint of their target graphic by state.
//
//   state        tint of targetGraphic
//   normal       colors.normalColor
//   pressed      colors.pressedColor   from pointer down on it until pointer up (or until a
//                                      scroll view takes the drag)
//   disabled     colors.disabledColor  while not interactable
// The tint is refreshed on every event and every frame, so setting `interactable` from code
// shows in the same frame's drawing.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"

namespace ml {

struct ColorBlock {
  Color normalColor;  // multiplied into the graphic's colour
  Color pressedColor = Color8(200, 200, 200);
  Color disabledColor = Color8(200, 200, 200, 128);
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable = true;    // false: ignores the pointer and shows the disabled tint
  Ref<Graphic> targetGraphic;  // tinted by state; the first Graphic on the object if unset
  ColorBlock colors;

  // Interactable, enabled and shown.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void RefreshLook();

 private:
  bool pressed_ = false;
};

}  // namespace ml
