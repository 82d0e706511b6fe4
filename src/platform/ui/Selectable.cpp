/*
 * Tracks whether a control is pressed and recomputes its target graphic's tint from that and
 * `interactable`.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"

namespace ml {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  RefreshLook();
}

void Selectable::Update() {
  RefreshLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  RefreshLook();
}

void Selectable::OnPointerDown(PointerEvent& e) {
  if (e.button == PointerButton::Primary && IsInteractable()) pressed_ = true;
  RefreshLook();
}

void Selectable::OnPointerUp(PointerEvent&) {
  pressed_ = false;
  RefreshLook();
}

void Selectable::RefreshLook() {
  if (!targetGraphic) return;
  // Disabled is tested first, so a control switched off while held shows the disabled tint
  // although pressed_ is still set.
  targetGraphic->stateTint = !interactable ? colors.disabledColor
                             : pressed_    ? colors.pressedColor
                                           : colors.normalColor;
}

}  // namespace ml
