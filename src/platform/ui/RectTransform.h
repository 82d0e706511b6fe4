#pragma once
// RectTransform: the rectangle of a UI object, laid out inside its parent's rectangle.
//
// The anchors are two points given as fractions of the parent's rectangle (0,0 its bottom-left
// corner, 1,1 its top-right). The own rectangle's size is the anchors' span plus `sizeDelta`;
// its `pivot` sits at the anchors' point (interpolated by the pivot) moved by
// `anchoredPosition`. Units are canvas units: a 1080 x 1920 reference screen, y up.
// The object's Transform adds rotation (localRotation, about the pivot) and scale
// (localScale); its localPosition is not used by the UI.
//
// A UI object without a RectTransform counts as one that fills its parent exactly.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Affine.h"

namespace ml {

class GameObject;

// Where a rectangle is: its own rectangle (origin at the pivot) and the map to the screen.
struct RectPlacement {
  Rect rect;        // own units, origin at the pivot
  Affine toScreen;  // own units -> screen pixels (y up)
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};      // fraction of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};      // fraction of the parent's rectangle
  Vec2 pivot{0.5f, 0.5f};          // fraction of the own rectangle
  Vec2 anchoredPosition;           // canvas units, pivot from the anchors' point
  Vec2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchors' span

  // Anchors at the parent's corners, no offsets: the rectangle fills its parent.
  void FillParent();
  // Anchors and pivot at one point of the parent, with a fixed size.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

  // Own rectangle in own units (origin at the pivot) and its width and height.
  Rect rect() const { return placement().rect; }
  Vec2 size() const;
  // Own rectangle and screen map, worked out through the parents up to the canvas.
  RectPlacement placement() const;
  // The same for a rectangle whose parent's placement is known (walking a tree downwards).
  RectPlacement PlaceIn(const RectPlacement& parent) const;

  // Screen pixels (y up) -> own units; false when the rectangle is squashed to nothing.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
  void GetScreenCorners(Vec2 out[4]) const;
  // The smallest screen rectangle holding the four corners.
  Rect screenBounds() const;

  // The placement of any UI object: its RectTransform's, or its parent's when it has none.
  static RectPlacement PlacementOf(const GameObject& obj);
  // The placement of an object below a root canvas, given its parent's.
  static RectPlacement PlaceChild(const GameObject& obj, const RectPlacement& parent);
};

// Corners of a rectangle mapped to the screen, and the bounds of four points.
void CornersOf(const RectPlacement& p, Vec2 out[4]);
Rect BoundsOf(const Vec2 corners[4]);

}  // namespace ml
