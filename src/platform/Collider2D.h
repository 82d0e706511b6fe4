#pragma once
// 2D colliders for point queries: circle, box and polygon, in their object's local space
// (offset, then the object's transform).

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

class Collider2D : public Component {
 public:
  Vec2 offset;
  // True when the world point lies inside (edges included).
  virtual bool OverlapPoint(Vec2 world) const = 0;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // world units at scale 1; scaled by the larger scale axis
  bool OverlapPoint(Vec2 world) const override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1.0f, 1.0f};
  bool OverlapPoint(Vec2 world) const override;
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;  // one closed outline, local space
  bool OverlapPoint(Vec2 world) const override;
};

}  // namespace ml
