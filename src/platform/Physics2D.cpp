/*
 * Finds the topmost collider under a world point by testing each one the engine lists and keeping
 * the best so far; Raycast wraps that same query as a hit.
 */
#include "platform/Physics2D.h"

#include <cassert>

#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace ml {
namespace Physics2D {

Collider2D* OverlapPoint(Engine& engine, Vec2 world) {
  Collider2D* best = nullptr;
  int bestOrder = 0;
  for (Collider2D* c : engine.FindAll<Collider2D>()) {
    if (!c->enabled() || !c->OverlapPoint(world)) continue;
    const Renderer* r = c->gameObject().GetComponent<Renderer>();
    int order = r ? r->sortingOrder : 0;
    // Later in tree order wins ties, as it is drawn later.
    if (!best || order >= bestOrder) {
      best = c;
      bestOrder = order;
    }
  }
  return best;
}

RaycastHit2D Raycast(Engine& engine, Vec2 origin, Vec2 direction, float distance) {
  assert((distance == 0.0f || (direction.x == 0.0f && direction.y == 0.0f)) &&
         "only point queries are supported");
  (void)direction;
  (void)distance;
  // On a miss the collider is null but the point still holds the origin, so callers must test the
  // hit itself.
  return {OverlapPoint(engine, origin), origin};
}

}  // namespace Physics2D
}  // namespace ml
