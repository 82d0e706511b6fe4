#pragma once
// Animator: plays the states of its controller on its object.
//
//   SetTrigger("Done")  marks the trigger; in this frame's animation step a transition from
//                       the current state (or any state) that waits for it moves to its
//                       state, which starts at time 0 and shows its first frame. A trigger
//                       stays marked until a transition uses it or ResetTrigger clears it.
//   Play("Idle")        switches to the state at once and shows its first frame.
//   every frame         (animation step, scaled game time) the state's clip advances by
//                       dt x speed; a looping clip wraps, another holds its end and then
//                       takes a transition without trigger, if there is one (the time past
//                       the end carries over).
// A trigger or state the controller does not have is an information line in the log, and
// nothing else happens.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/AnimatorController.h"

namespace ml {

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;  // shared by objects animated alike
  float speed = 1.0f;                                    // multiplies scaled game time

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void Play(const std::string& state);

  // The current state's name (empty before the first state starts) and its clip time.
  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }

  // Run by the animation system every frame.
  void Step(float scaledDt);

 protected:
  void Awake() override;

 private:
  void Enter(const AnimatorState& s, float time);
  void EnsureStarted();
  void ApplyPose();
  const AnimatorState* current() const;

  std::string state_;
  float time_ = 0.0f;
  std::vector<std::string> triggers_;
};

}  // namespace ml
