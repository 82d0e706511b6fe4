#pragma once
// The engine system behind tweens and animators: in each frame's animation step (after the
// routines, before drawing) it advances every running tween, then every Animator.

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/anim/Tween.h"

namespace ml {

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}

  // The engine's system, added to it on first use.
  static AnimationSystem& For(Engine& engine);

  void AnimationStep(Engine& engine, float scaledDt) override;

  void Add(std::shared_ptr<Tween::State> tween);
  int runningTweens() const;
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<Tween::State>> tweens_;
};

}  // namespace ml
