#pragma once
// Slider: a value from 0 to 1 set by pressing or dragging along its track. The fill
// rectangle's anchors run from the start to the value and the handle's anchors sit at the
// value, both inside the track (the handle's parent, else the fill's parent, else the
// slider's own rectangle). A slider takes drags itself, so it works inside a scroll view.
//
//   event                        Slider
//   pointer down on the track    value jumps to the pointer; onValueChanged(value)
//   drag                         value follows the pointer; onValueChanged on each change
//   SetValue(v)                  clamps to 0..1; onValueChanged when it changed

#include "platform/Ref.h"
#include "platform/ui/FillDirection.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ml {

class Slider : public Selectable, public InitializeDragHandler, public DragHandler {
 public:
  Ref<RectTransform> fillRect;    // stretched from the start of the track to the value
  Ref<RectTransform> handleRect;  // placed at the value
  FillDirection direction = FillDirection::LeftToRight;  // where 0 and 1 lie
  UiEvent<float> onValueChanged;  // runs with the new value (0 to 1) on every change

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  void OnPointerDown(PointerEvent& e) override;
  void OnInitializePotentialDrag(PointerEvent&) override {}
  void OnDrag(PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Set(float v, bool notify);
  void FollowPointer(const PointerEvent& e);
  void RefreshRects();
  RectTransform* track() const;

  float value_ = 0.0f;
};

}  // namespace ml
