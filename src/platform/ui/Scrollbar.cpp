/*
 * Keeps a handle's anchors in step with a value and a size, and turns presses and drags on the
 * track into new values. Values change only through Set, which clamps, drops repeats and moves the
 * handle before it notifies. A press stores where the handle was grabbed, and the drags after it
 * subtract that offset so the handle does not jump.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace ml {

void Scrollbar::Awake() {
  Selectable::Awake();
  RefreshHandle();
}

void Scrollbar::Update() {
  Selectable::Update();
  RefreshHandle();
}

void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  RefreshHandle();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  RefreshHandle();
  if (notify) onValueChanged.Invoke(value_);
}

RectTransform* Scrollbar::track() const {
  if (handleRect && handleRect->gameObject().parent())
    if (auto* t = handleRect->gameObject().parent()->GetComponent<RectTransform>()) return t;
  return gameObject().GetComponent<RectTransform>();
}

void Scrollbar::RefreshHandle() {
  if (!handleRect) return;
  const int axis = AxisOf(direction);
  // Value 0.25 with size 0.2 spans 0.2 to 0.4; a reversed bar mirrors that to 0.6 to 0.8.
  float lo = value_ * (1.0f - size_), hi = lo + size_;
  if (Reversed(direction)) {
    lo = 1.0f - hi;
    hi = lo + size_;
  }
  (axis == 0 ? handleRect->anchorMin.x : handleRect->anchorMin.y) = lo;
  (axis == 0 ? handleRect->anchorMax.x : handleRect->anchorMax.y) = hi;
}

bool Scrollbar::Along(Vec2 screen, float& at, float& start, float& length) const {
  RectTransform* t = track();
  Vec2 local;
  if (!t || !t->ScreenToLocal(screen, local)) return false;
  Rect r = t->rect();
  const bool x = AxisOf(direction) == 0;
  at = x ? local.x : local.y;
  start = x ? r.x : r.y;
  length = x ? r.w : r.h;
  return length > 0.0f;
}

void Scrollbar::OnPointerDown(PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Primary || !IsInteractable()) return;
  float at = 0, start = 0, len = 0;
  if (!Along(e.position, at, start, len)) return;
  float handleLen = size_ * len;
  float lo = start + (Reversed(direction) ? 1.0f - value_ * (1.0f - size_) - size_
                                          : value_ * (1.0f - size_)) *
                         len;
  // Stays 0 for a press on the bare track, so a drag from there centres the handle on the pointer.
  grabOffset_ = 0.0f;
  if (at >= lo && at <= lo + handleLen) {
    grabOffset_ = at - (lo + handleLen * 0.5f);
    return;
  }
  // On the track: one page towards the pointer.
  bool towardsEnd = (at > lo) != Reversed(direction);
  SetValue(value_ + (towardsEnd ? size_ : -size_));
}

void Scrollbar::OnBeginDrag(PointerEvent&) {}

void Scrollbar::OnDrag(PointerEvent& e) {
  if (e.button != PointerButton::Primary || !IsInteractable()) return;
  float at = 0, start = 0, len = 0;
  if (!Along(e.position, at, start, len)) return;
  float room = len * (1.0f - size_);
  // A handle that fills the track has nowhere to go, and the division below would be by zero.
  if (room <= 0.0f) return;
  // On a track from 0 to 100 with size 0.2, a pointer at 50 and no grab offset give corner 40,
  // room 80 and f = 0.5. Values outside 0 to 1 are clamped by Set.
  float corner = at - grabOffset_ - start - size_ * len * 0.5f;
  float f = corner / room;
  SetValue(Reversed(direction) ? 1.0f - f : f);
}

}  // namespace ml
