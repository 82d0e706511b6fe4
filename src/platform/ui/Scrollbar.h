#pragma once
// Scrollbar: a handle of `size` (a fraction of the track) whose position is `value`, 0 to 1.
// The handle's anchors span [value * (1 - size), value * (1 - size) + size] of its parent,
// the track. Dragging the handle moves the value; pressing the track outside the handle
// moves it one handle's size towards the pointer. A scroll view bound to the bar sets its
// value and size as its content moves, and follows the bar when the player drags it.

#include "platform/Ref.h"
#include "platform/ui/FillDirection.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ml {

class Scrollbar : public Selectable,
                  public InitializeDragHandler,
                  public BeginDragHandler,
                  public DragHandler {
 public:
  Ref<RectTransform> handleRect;                         // the handle; its parent is the track
  FillDirection direction = FillDirection::LeftToRight;  // where 0 and 1 lie
  UiEvent<float> onValueChanged;  // runs with the new value (0 to 1) on every change

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);

  void OnPointerDown(PointerEvent& e) override;
  void OnInitializePotentialDrag(PointerEvent&) override {}
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Set(float v, bool notify);
  void RefreshHandle();
  RectTransform* track() const;
  // The pointer's position along the track in track units, and the track's extent.
  bool Along(Vec2 screen, float& at, float& start, float& length) const;

  float value_ = 0.0f;
  float size_ = 0.2f;
  float grabOffset_ = 0.0f;  // pointer minus handle centre along the track, track units
};

}  // namespace ml
