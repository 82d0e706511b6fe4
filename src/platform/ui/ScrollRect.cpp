/*
 * Scrolls a content rectangle by changing its anchored position, with all bounds measured in the
 * viewport's units. Drag events place the content from where the drag began, while LateStep does
 * the glide and spring-back, derives velocity from a drag and reports changes to scrollbars and
 * listeners. CalculateOffset is the shared test for content past an end: it returns the correction
 * that would bring it back, or zero. A scrollbar acts on the content through SetNormalized, and is
 * itself updated without notifying, so the two do not drive each other in a loop.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"

namespace ml {
namespace {

float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far content dragged `over` past an end shows: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  // A view without size would mean dividing by zero below, so the distance is passed through
  // undamped.
  if (viewSize <= 0.0f) return over;
  // With a view of 100, going 100 past the end shows as (1 - 1 / 1.55) * 100, about 35.5; the
  // result never exceeds the view's size.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
         (over < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when the elasticity is set to 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::view() const {
  if (viewport) return viewport.get();
  return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = view();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* v = view();
  if (!content || !v) return {};
  RectPlacement vp = v->placement();
  RectPlacement cp = content->placement();
  auto inv = vp.toScreen.Inverse();
  if (!inv) return {};
  // The content's map to the screen followed by the view's inverse leaves the corners in viewport
  // units, whatever scale or rotation lies between.
  RectPlacement inView{cp.rect, *inv * cp.toScreen};
  Vec2 c[4];
  CornersOf(inView, c);
  Rect b = BoundsOf(c);
  Vec2 centre{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
  Vec2 size{b.w, b.h};
  Vec2 viewSize = ViewBounds().size();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = Axis(viewSize, axis) - Axis(size, axis);
    if (excess > 0.0f) {
      // Padding goes on the side away from the pivot. Content from -10 to 50 in a view of 100 with
      // pivot 1 has an excess of 40: its centre moves from 20 to 0 and the bounds become -50 to
      // 50, so the end at 50 stays put.
      Axis(centre, axis) -= excess * (Axis(content->pivot, axis) - 0.5f);
      Axis(size, axis) = Axis(viewSize, axis);
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds(), c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float lo = Axis(c.min, axis) + Axis(delta, axis), hi = Axis(c.max, axis) + Axis(delta, axis);
    // `delta` is a move not yet made, so callers can test a position before setting it. With a
    // view from 0 to 100, content from 10 to 210 leaves a gap at the low end and gives -10;
    // content from -120 to 80 leaves one at the high end and gives 20. The small tolerance keeps
    // rounding noise from counting as a gap.
    float minOffset = Axis(view.min, axis) - lo, maxOffset = Axis(view.max, axis) - hi;
    if (minOffset < -0.001f)
      Axis(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  if (!content) return;
  if (!horizontal) p.x = content->anchoredPosition.x;
  if (!vertical) p.y = content->anchoredPosition.y;
  content->anchoredPosition = p;
}

float ScrollRect::NormalizedOf(int axis) const {
  Bounds view = ViewBounds(), c = ContentBounds();
  float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
  // With almost nothing hidden the division below would be by zero or nearly so; the answer is
  // then just one end or the other.
  if (hidden <= 0.001f) return Axis(view.min, axis) > Axis(c.min, axis) ? 1.0f : 0.0f;
  return (Axis(view.min, axis) - Axis(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  if (!content) return;
  Bounds view = ViewBounds(), c = ContentBounds();
  float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
  // Example: view 0 to 100, content 0 to 300 and value 0.25 hide 200, so the content's low end
  // must go to -50. The shift is added to anchoredPosition unchanged, which relies on the
  // content's parent having the viewport's units.
  float wantMin = Axis(view.min, axis) - value * hidden;
  float now = Axis(content->anchoredPosition, axis);
  float next = now + wantMin - Axis(c.min, axis);
  if (std::fabs(next - now) > 0.01f) {
    Axis(content->anchoredPosition, axis) = next;
    Axis(velocity, axis) = 0.0f;
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEvent& e) {
  if (e.button == PointerButton::Primary) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEvent& e) {
  RectTransform* v = view();
  if (e.button != PointerButton::Primary || !content || !v) return;
  // When the point can't be mapped, dragging_ stays false and OnDrag ignores the moves that
  // follow.
  if (!v->ScreenToLocal(e.position, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEvent& e) {
  RectTransform* v = view();
  Vec2 local;
  if (!dragging_ || e.button != PointerButton::Primary || !content || !v ||
      !v->ScreenToLocal(e.position, local))
    return;
  // Measured from the drag's start rather than from the last position, so the rubber-band damping
  // is not applied again to its own result.
  Vec2 position = contentStart_ + (local - pointerStart_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  // This first pulls the content fully back to its end; the elastic branch then returns the damped
  // part. Dragged 50 past the end of a view of 100, offset is -50 and the content shows about 21.6
  // past it.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = ViewBounds().size();
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEvent& e) {
  if (e.button == PointerButton::Primary) dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
  if (boundH_) boundH_->onValueChanged.RemoveListener(listenerH_);
  if (boundV_) boundV_->onValueChanged.RemoveListener(listenerV_);
  // Forgetting the bound bars makes the next LateStep attach the listeners again.
  boundH_ = boundV_ = nullptr;
}

void ScrollRect::BindScrollbars() {
  // Called every frame, so a scrollbar exchanged by code is noticed. The old bar's listener is
  // removed before the new one is added, or both bars would move the content.
  auto bind = [this](Ref<Scrollbar>& bound, const Ref<Scrollbar>& wanted, int& id, int axis) {
    if (bound == wanted) return;
    if (bound) bound->onValueChanged.RemoveListener(id);
    bound = wanted;
    id = 0;
    if (!bound) return;
    Ref<ScrollRect> self(this);
    id = bound->onValueChanged.AddListener([self, axis](float v) {
      if (self) self->SetNormalized(axis, v);
    });
  };
  bind(boundH_, horizontalScrollbar, listenerH_, 0);
  bind(boundV_, verticalScrollbar, listenerV_, 1);
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  Bounds view = ViewBounds(), c = ContentBounds();
  auto update = [&](const Ref<Scrollbar>& bar, int axis) {
    if (!bar) return;
    float csize = Axis(c.size(), axis);
    // The handle shrinks while content is pulled past an end: a view of 100 on content of 300
    // gives 0.33, and 0.2 when 40 past.
    bar->SetSize(csize > 0.0f
                     ? std::clamp((Axis(view.size(), axis) - std::fabs(Axis(offset, axis))) / csize,
                                  0.0f, 1.0f)
                     : 1.0f);
    // A notifying call would run SetNormalized, which can zero the velocity in the middle of a
    // glide.
    bar->SetValueWithoutNotify(NormalizedOf(axis));
  };
  update(horizontalScrollbar, 0);
  update(verticalScrollbar, 1);
}

void ScrollRect::LateStep(float dt) {
  if (!content) return;
  BindScrollbars();
  Vec2 offset = CalculateOffset({});
  if (dt > 0.0f) {
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
      Vec2 position = content->anchoredPosition;
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
          float speed = Axis(velocity, axis);
          float now = Axis(content->anchoredPosition, axis);
          Axis(position, axis) = SmoothDamp(now, now + Axis(offset, axis), speed, elasticity, dt);
          // The spring only approaches its target, so speeds below one unit per second are cut to
          // zero to let the motion end.
          if (std::fabs(speed) < 1.0f) speed = 0.0f;
          Axis(velocity, axis) = speed;
        } else if (inertia) {
          // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135, half
          // a second leaves about 0.37 of the velocity however many frames it took.
          Axis(velocity, axis) *= std::pow(decelerationRate, dt);
          if (std::fabs(Axis(velocity, axis)) < 1.0f) Axis(velocity, axis) = 0.0f;
          Axis(position, axis) += Axis(velocity, axis) * dt;
        } else {
          Axis(velocity, axis) = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition);
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && havePrev_) {
      Vec2 now = (content->anchoredPosition - prevPosition_) / dt;
      // The weight smooths out uneven frames: a dt of 0.02 takes over a fifth of the new speed,
      // and from 0.1 upwards all of it.
      float t = std::min(dt * 10.0f, 1.0f);
      velocity = velocity + (now - velocity) * t;
    }
  }
  Bounds view = ViewBounds(), c = ContentBounds();
  // The bounds are compared as well, since a resized view or content changes the bars even when
  // the anchored position stays the same. The first run always reports.
  bool moved = !havePrev_ || content->anchoredPosition != prevPosition_ ||
               view.min != prevView_.min || view.max != prevView_.max ||
               c.min != prevContent_.min || c.max != prevContent_.max;
  if (moved) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = content->anchoredPosition;
    prevView_ = view;
    prevContent_ = c;
    havePrev_ = true;
  }
}

}  // namespace ml
