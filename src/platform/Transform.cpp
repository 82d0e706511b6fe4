/*
 * Converts between an object's local values and the world by walking up the parent chain on each
 * call; nothing is cached, so a change to an ancestor shows in the next result.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace ml {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Order matters: scale, then rotation, then offset. With scale 2, rotation 90 and position (5, 0),
// the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 p{local.x * localScale.x, local.y * localScale.y};
  p = Rotate(p, localRotation) + localPosition.xy();
  if (const Transform* up = parent()) return up->TransformPoint(p);
  return p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent() ? parent()->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition.xy(), -localRotation);
  // An axis scaled to zero has no inverse; it gives 0 instead of a division by zero.
  return {localScale.x != 0.0f ? p.x / localScale.x : 0.0f,
          localScale.y != 0.0f ? p.y / localScale.y : 0.0f};
}

Vec3 Transform::position() const {
  Vec2 p = parent() ? parent()->TransformPoint(localPosition.xy()) : localPosition.xy();
  float z = localPosition.z + (parent() ? parent()->position().z : 0.0f);
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
  Vec2 p = parent() ? parent()->InverseTransformPoint(world.xy()) : world.xy();
  float z = world.z - (parent() ? parent()->position().z : 0.0f);
  localPosition = {p.x, p.y, z};
}

float Transform::rotation() const {
  return localRotation + (parent() ? parent()->rotation() : 0.0f);
}

Vec2 Transform::lossyScale() const {
  Vec2 s = localScale;
  if (const Transform* up = parent()) {
    Vec2 ps = up->lossyScale();
    s = {s.x * ps.x, s.y * ps.y};
  }
  return s;
}

}  // namespace ml
