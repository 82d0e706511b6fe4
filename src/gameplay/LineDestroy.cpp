/*
 * Removes the drawer's current line when this object is pressed, with Update testing the pointer
 * against the object's collider.
 */
#include "gameplay/LineDestroy.h"

#include "gameplay/DrawLine.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"

namespace gameplay {

void LineDestroy::OnPress() {
  if (drawer && drawer->currentLine) engine().Destroy(drawer->currentLine.get());
}

void LineDestroy::Update() {
  const ml::Input& input = engine().input();
  // Leaves before the component and camera lookups on frames with no new press.
  if (!input.pointerPressed()) return;
  auto* collider = gameObject().GetComponent<ml::Collider2D>();
  ml::Camera* cam = engine().mainCamera();
  if (!collider || !collider->enabled() || !cam) return;
  if (collider->OverlapPoint(cam->ScreenToWorldPoint(input.pointerPosition()))) OnPress();
}

}  // namespace gameplay
