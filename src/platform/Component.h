#pragma once
// Component: behaviour attached to a scene object.
//
// Lifecycle, written down once and enforced by the engine:
//   Awake      creation step: when its object is built, or first shown if built hidden
//   OnEnable   each time it becomes enabled on a shown object (after Awake)
//   Start      once, before its first Update, in the frame's first-frame step
//   Update     every frame while enabled on a shown object, in creation order
//   OnDisable  when disabled or hidden
//   OnDestroy  when destroyed (at the end of the frame of the Destroy call)

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace ml {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on a shown object.
  bool isActiveAndEnabled() const;

  // Runs the routine at once up to its first wait; it ends with this component's object.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  unsigned long long order_ = 0;  // creation order, for Update order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
};

}  // namespace ml
