/*
 * Tests points against shapes. Box and polygon take the point into local space, while the circle
 * is measured in world space and so stays round under uneven scale.
 */
#include "platform/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace ml {

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  const Transform& t = transform();
  Vec2 s = t.lossyScale();
  // Absolute values allow for mirrored objects: radius 0.5 at scale (2, -3) gives 1.5.
  float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  Vec2 centre = t.TransformPoint(offset);
  return Distance(world, centre) <= r;
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  Vec2 p = transform().InverseTransformPoint(world) - offset;
  return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
  if (points.size() < 3) return false;
  Vec2 p = transform().InverseTransformPoint(world) - offset;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    Vec2 a = points[i], b = points[j];
    // Each edge crossed to the right of the point flips the result. The first test also rules out
    // horizontal edges, whose division would be by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace ml
