/*
 * Turns anchors, pivot and offsets into a rectangle plus an affine map to screen pixels.
 * PlacementOf climbs the parents until a root canvas, or the bare screen when there is none, gives
 * the first placement; PlaceIn then composes one local map per level on the way back down. Nothing
 * is cached: size, corners and hit tests walk the chain again on each call, so they follow a
 * changed ancestor at once but cost more the deeper the object lies.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace ml {
namespace {

RectPlacement ScreenPlacement(const Engine& engine) {
  Size s = engine.screenSize();
  return {{0.0f, 0.0f, static_cast<float>(s.w), static_cast<float>(s.h)}, {}};
}

RectPlacement CanvasPlacement(const Canvas& canvas) {
  Size s = canvas.engine().screenSize();
  float scale = canvas.scaleFactor();
  Vec2 units = canvas.size();
  // Canvas units have their origin at the canvas's centre. The right-hand factor acts first, so a
  // point is scaled to pixels and then moved to the middle of the screen.
  return {{-units.x * 0.5f, -units.y * 0.5f, units.x, units.y},
          Affine::Translate({static_cast<float>(s.w) * 0.5f, static_cast<float>(s.h) * 0.5f}) *
              Affine::Scale({scale, scale})};
}

const Canvas* RootCanvasOn(const GameObject& obj) {
  const Canvas* c = obj.GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

void CornersOf(const RectPlacement& p, Vec2 out[4]) {
  const Rect& r = p.rect;
  out[0] = p.toScreen.Apply({r.x, r.y});
  out[1] = p.toScreen.Apply({r.x + r.w, r.y});
  out[2] = p.toScreen.Apply({r.x + r.w, r.y + r.h});
  out[3] = p.toScreen.Apply({r.x, r.y + r.h});
}

Rect BoundsOf(const Vec2 c[4]) {
  // All four corners are compared because a rotation or a negative scale can make any of them the
  // leftmost or lowest.
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::FillParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {};
  sizeDelta = {};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotAt;
}

Vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.w, r.h};
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
  const Rect& pr = parent.rect;
  Vec2 span{anchorMax.x - anchorMin.x, anchorMax.y - anchorMin.y};
  // Example in x: a parent from -50 to 50, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give a
  // size of 80 and an anchor point of 0, so the rectangle reaches from -40 to 40 around it.
  Vec2 sz{span.x * pr.w + sizeDelta.x, span.y * pr.h + sizeDelta.y};
  Vec2 anchorPoint{pr.x + pr.w * (anchorMin.x + span.x * pivot.x),
                   pr.y + pr.h * (anchorMin.y + span.y * pivot.y)};
  Vec2 at = anchorPoint + anchoredPosition;
  const Transform& t = transform();
  Affine local = Affine::Translate(at);
  // Scale acts before rotation and both before the move. The rectangle's origin is its pivot, so
  // both work about the pivot.
  if (t.localRotation != 0.0f) local = local * Affine::Rotate(t.localRotation);
  if (t.localScale != Vec2{1.0f, 1.0f}) local = local * Affine::Scale(t.localScale);
  return {{-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y}, parent.toScreen * local};
}

RectPlacement RectTransform::PlaceChild(const GameObject& obj, const RectPlacement& parent) {
  // Below a root canvas every Canvas is a plain rectangle, so only the rectangle counts.
  if (const auto* rt = obj.GetComponent<RectTransform>()) return rt->PlaceIn(parent);
  return parent;
}

RectPlacement RectTransform::PlacementOf(const GameObject& obj) {
  // This test must come before the climb: a root canvas is placed from the screen, whatever its
  // parents or its own RectTransform say.
  if (const Canvas* c = RootCanvasOn(obj)) return CanvasPlacement(*c);
  RectPlacement parent = obj.parent() ? PlacementOf(*obj.parent()) : ScreenPlacement(obj.engine());
  return PlaceChild(obj, parent);
}

RectPlacement RectTransform::placement() const {
  return PlacementOf(gameObject());
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  // A scale of 0 here or in an ancestor leaves no inverse. `local` is written only on success, so
  // callers must check the result.
  auto inv = placement().toScreen.Inverse();
  if (!inv) return false;
  local = inv->Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  RectPlacement p = placement();
  auto inv = p.toScreen.Inverse();
  return inv && p.rect.Contains(inv->Apply(screen));
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
  CornersOf(placement(), out);
}

Rect RectTransform::screenBounds() const {
  Vec2 c[4];
  GetScreenCorners(c);
  return BoundsOf(c);
}

}  // namespace ml
