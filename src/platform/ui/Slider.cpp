/*
 * Maps a pointer position on the track to a value from 0 to 1 and shows it through the anchors of
 * a fill and a handle, either of which may be missing. Presses and drags both go through
 * FollowPointer to Set, which clamps, ignores repeats and moves the rectangles before notifying.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace ml {

void Slider::Awake() {
  Selectable::Awake();
  RefreshRects();
}

void Slider::Update() {
  Selectable::Update();
  RefreshRects();
}

RectTransform* Slider::track() const {
  // The handle's parent is preferred as the track, then the fill's; the slider's own rectangle is
  // the last resort.
  for (const Ref<RectTransform>& r : {handleRect, fillRect})
    if (r && r->gameObject().parent())
      if (auto* t = r->gameObject().parent()->GetComponent<RectTransform>()) return t;
  return gameObject().GetComponent<RectTransform>();
}

void Slider::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  RefreshRects();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::RefreshRects() {
  const int axis = AxisOf(direction);
  const bool rev = Reversed(direction);
  auto along = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
  if (fillRect) {
    // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The handle's two anchors
    // coincide, so its length comes from sizeDelta alone.
    along(fillRect->anchorMin) = rev ? 1.0f - value_ : 0.0f;
    along(fillRect->anchorMax) = rev ? 1.0f : value_;
  }
  if (handleRect) {
    float at = rev ? 1.0f - value_ : value_;
    along(handleRect->anchorMin) = at;
    along(handleRect->anchorMax) = at;
  }
}

void Slider::FollowPointer(const PointerEvent& e) {
  RectTransform* t = track();
  Vec2 local;
  if (!t || !t->ScreenToLocal(e.position, local)) return;
  Rect r = t->rect();
  const int axis = AxisOf(direction);
  float len = axis == 0 ? r.w : r.h;
  if (len <= 0.0f) return;
  // A pointer beyond the track gives a fraction outside 0 to 1, which Set clamps to the nearer
  // end.
  float f = axis == 0 ? (local.x - r.x) / len : (local.y - r.y) / len;
  SetValue(Reversed(direction) ? 1.0f - f : f);
}

void Slider::OnPointerDown(PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Primary && IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(PointerEvent& e) {
  if (e.button == PointerButton::Primary && IsInteractable()) FollowPointer(e);
}

}  // namespace ml
