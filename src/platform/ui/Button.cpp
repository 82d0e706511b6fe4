/*
 * Passes primary-button clicks to onClick, provided the button is interactable.
 */
#include "platform/ui/Button.h"

namespace ml {

void Button::OnPointerClick(PointerEvent& e) {
  if (e.button != PointerButton::Primary) return;
  Click();
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace ml
