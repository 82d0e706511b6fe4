#pragma once
// AnimatorController: the named states of an Animator (each plays one clip) and the
// transitions between them. A transition leaves its state (or any state) when its trigger
// is fired, or, with no trigger, when the state's clip has played to its end.

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace ml {

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;  // multiplies the clip's time
};

struct AnimatorTransition {
  std::string from;     // a state's name; empty: from any state
  std::string trigger;  // empty: when `from`'s clip ends (a looping clip never ends)
  std::string to;
};

struct AnimatorController {
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state
  // Triggers that no transition uses but that may be fired without a complaint.
  std::vector<std::string> extraTriggers;

  const AnimatorState* Find(const std::string& name) const {
    for (const AnimatorState& s : states)
      if (s.name == name) return &s;
    return nullptr;
  }
  bool HasTrigger(const std::string& name) const {
    for (const AnimatorTransition& t : transitions)
      if (!t.trigger.empty() && t.trigger == name) return true;
    for (const std::string& t : extraTriggers)
      if (t == name) return true;
    return false;
  }
};

}  // namespace ml
