#pragma once
// Tweens: a rectangle's anchored position, or an object's scale, moved to a target over a
// duration in scaled game time, with an out-quad ease unless another is chosen.
//
//   Tween::AnchorPos(panel, {0, 0}, 0.2f);      // slides the panel in
//   Tween::Scale(*dailyPanel, {1, 1}, 0.4f);     // grows an object to full size
//
// Timing: a tween starts from the value its target has when it is made, at the game time
// of that frame; each frame's animation step (after the routines, before drawing) sets
// value = from + (to - from) * ease(elapsed / duration), elapsed counted from the start, so
// no time is lost or gained however the frames fall: the frame in which it starts shows
// the start value and the first frame at or after start + duration shows exactly `to`.
// A duration of 0 (or less) sets the target at once, in the same frame. A new tween of the
// same target and property replaces the running one (which stops where it stands). A
// tween whose target is destroyed ends silently. With time scale 0 tweens stand still.
//
// The tween system is one of the engine's own: the boot adds it, or else the first tween.

#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/anim/Ease.h"

namespace ml {

class Engine;
class GameObject;
class RectTransform;

class Tween {
 public:
  Tween() = default;

  static Tween AnchorPos(RectTransform& target, Vec2 to, float duration, Ease ease = Ease::OutQuad);
  static Tween Scale(GameObject& target, Vec2 to, float duration, Ease ease = Ease::OutQuad);

  // Still running (not finished, replaced, killed, or its target gone).
  bool active() const;
  // Stops it where it stands, or at its end when `complete` (then runs its completion).
  void Kill(bool complete = false);
  // Runs once when it reaches its end (not when killed or replaced).
  Tween& OnComplete(std::function<void()> done);

  // Running tweens in the live engine.
  static int RunningCount();

  struct State;

 private:
  explicit Tween(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

namespace anim {
// Adds the tween and animator step to the engine unless it has it (the boot does this; so do
// the first tween and the first Animator of an engine built by hand).
void Install(Engine& engine);
}  // namespace anim

}  // namespace ml
