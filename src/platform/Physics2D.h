#pragma once
// Point queries against the 2D colliders of shown objects.
//
// "Topmost" is the collider drawn last: the highest sortingOrder of a renderer on its
// object (0 without one), then the later object in scene-tree order.

#include "platform/Collider2D.h"
#include "platform/Math.h"

namespace ml {

class Engine;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {

Collider2D* OverlapPoint(Engine& engine, Vec2 world);
// Only zero-length rays are supported: a point query at `origin`.
RaycastHit2D Raycast(Engine& engine, Vec2 origin, Vec2 direction, float distance = 0.0f);

}  // namespace Physics2D
}  // namespace ml
