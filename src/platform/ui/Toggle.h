#pragma once
// Toggle: an on/off control. Its value-changed actions run whenever the value changes, by a
// click or from code (SetIsOn); setting the value it already has calls nothing. Code that
// only shows a stored state uses SetIsOnWithoutNotify.
//
//   frame   event                      Toggle
//   1       pointer down inside        pressed look
//   2       pointer up inside          value flips, onValueChanged(new value), check mark
//                                      shown or hidden
//           (in a group without switch-off, a click on the only "on" toggle changes nothing)

#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiEvent.h"

namespace ml {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;  // runs with the new value on every change
  Ref<Graphic> graphic;          // the check mark, drawn only while on
  Ref<ToggleGroup> group;        // optional: exclusive with the group's other toggles

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  void OnPointerClick(PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void RefreshCheck();

  bool isOn_ = false;
};

}  // namespace ml
