/*
 * Flips an on/off value on a primary click and shows it through the alpha of the check graphic's
 * tint. Clicks and code both end in Set, which stores the value, switches off the group's other
 * toggles and only then notifies.
 */
#include "platform/ui/Toggle.h"

#include "platform/Engine.h"

namespace ml {

void Toggle::Awake() {
  Selectable::Awake();
  RefreshCheck();
}

void Toggle::Update() {
  Selectable::Update();
  // Repeated here so that a graphic assigned after Awake also gets the right tint.
  RefreshCheck();
}

void Toggle::RefreshCheck() {
  if (graphic) graphic->stateTint = Color{1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f};
}

void Toggle::OnPointerClick(PointerEvent& e) {
  if (e.button != PointerButton::Primary || !IsInteractable()) return;
  bool grouped = group && group->isActiveAndEnabled();
  // The group's only "on" toggle stays on unless the group lets it go.
  if (isOn_ && grouped && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  RefreshCheck();
  // isOn_ is already true here, so the group's list can contain this toggle and the loop skips it.
  // The nested Set(false) calls don't enter this branch.
  if (on && group && group->isActiveAndEnabled()) {
    for (Toggle* other : group->ActiveToggles())
      if (other != this) other->Set(false, notify);
  }
  if (notify) onValueChanged.Invoke(on);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : engine().FindAll<Toggle>())
    if (t->group == this && t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : ActiveToggles()) t->Set(false, notify);
}

}  // namespace ml
