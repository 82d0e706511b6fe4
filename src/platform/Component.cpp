/*
 * Reaches the transform and engine through the owner, which must be set before these calls, and
 * turns changes of the enabled flag into callbacks.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace ml {

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}

bool Component::isActiveAndEnabled() const {
  // A component awaiting destruction already counts as inactive.
  return enabled_ && !destroyPending_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake or on a hidden object, only the flag changes.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (on)
    OnEnable();
  else
    OnDisable();
}

RoutineId Component::StartRoutine(Routine routine) {
  return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
  engine().StopRoutine(id);
}
void Component::StopAllRoutines() {
  engine().StopRoutinesOf(*this);
}

}  // namespace ml
