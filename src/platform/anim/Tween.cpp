/*
 * Moves an anchored position or a scale to a target over game time, and steps the animators in the
 * same pass. The factory functions fill a State that the returned Tween and the AnimationSystem
 * share, so Kill and OnComplete act on the very object being stepped. Stopping or replacing a
 * tween only sets its `finished` flag; AnimationStep later removes it from the list.
 */
#include "platform/anim/Tween.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"

namespace ml {

struct Tween::State {
  enum class Property { AnchorPos, Scale };
  Property property = Property::AnchorPos;
  Ref<RectTransform> rect;  // AnchorPos
  Ref<GameObject> object;   // Scale
  Vec2 from, to;
  float duration = 0.0f;
  Ease ease = Ease::OutQuad;
  double start = 0.0;
  bool landed = false;  // a zero duration put the target there already
  bool finished = false;
  std::function<void()> onComplete;

  // Used only as an identity, to tell whether two tweens move the same thing.
  const void* target() const {
    return property == Property::AnchorPos ? static_cast<const void*>(rect.get())
                                           : static_cast<const void*>(object.get());
  }
  bool alive() const { return property == Property::AnchorPos ? bool(rect) : bool(object); }
  void Apply(Vec2 v) {
    if (property == Property::AnchorPos)
      rect->anchoredPosition = v;
    else
      object->transform().localScale = v;
  }
};

namespace {

void Start(Engine& engine, std::shared_ptr<Tween::State> s, float duration, Ease ease, Vec2 from,
           Vec2 to) {
  s->from = from;
  s->to = to;
  s->duration = duration;
  s->ease = ease;
  s->start = engine.time().time;
  // The target is set now, but the tween is still queued: its completion runs in an animation
  // step, which leaves the caller time to attach OnComplete to the returned tween.
  if (duration <= 0.0f) {
    s->Apply(to);
    s->landed = true;
  }
  AnimationSystem::For(engine).Add(std::move(s));
}

}  // namespace

AnimationSystem& AnimationSystem::For(Engine& engine) {
  if (auto* system = engine.Get<AnimationSystem>()) return *system;
  return engine.Add<AnimationSystem>(engine);
}

void anim::Install(Engine& engine) {
  AnimationSystem::For(engine);
}

void AnimationSystem::Add(std::shared_ptr<Tween::State> tween) {
  // A new tween of the same target and property replaces the running one.
  for (auto& t : tweens_)
    if (!t->finished && t->property == tween->property && t->target() == tween->target())
      t->finished = true;
  tweens_.push_back(std::move(tween));
}

int AnimationSystem::runningTweens() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& t) { return !t->finished && t->alive(); }));
}

void AnimationSystem::AnimationStep(Engine& engine, float scaledDt) {
  // Slack so that 0.2 s of twelve 1/60 s frames counts as arrived despite rounding.
  constexpr double kSlack = 1e-6;
  const double now = engine.time().time;
  // Completions are collected and run after the walk, because one that makes a tween appends to
  // tweens_ and could invalidate the reference held in the loop.
  std::vector<std::shared_ptr<Tween::State>> completed;
  // Tweens made by a completion run from the next step; the list is walked by index.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    auto& t = tweens_[i];
    if (t->finished) continue;
    if (!t->alive()) {
      t->finished = true;
      continue;
    }
    double elapsed = now - t->start;
    if (t->landed || elapsed + kSlack >= t->duration) {
      // A landed tween is not applied again, so a value set since its creation is kept.
      if (!t->landed) t->Apply(t->to);
      t->finished = true;
      completed.push_back(t);
      continue;
    }
    // With Linear, a quarter of the duration gives 0.25; with OutQuad it gives 0.25 x 1.75 =
    // 0.4375, so a move from 0 to 100 stands at 43.75.
    float f = Evaluate(t->ease, static_cast<float>(elapsed / t->duration));
    t->Apply(t->from + (t->to - t->from) * f);
  }
  std::erase_if(tweens_, [](const auto& t) { return t->finished; });
  for (auto& t : completed)
    if (t->onComplete) t->onComplete();

  // Animators come after the tweens, so where both drive the same value, the clip's value is the
  // one left for this frame.
  for (Animator* a : engine.FindAll<Animator>())
    if (a->isActiveAndEnabled()) a->Step(scaledDt);
}

Tween Tween::AnchorPos(RectTransform& target, Vec2 to, float duration, Ease ease) {
  auto s = std::make_shared<State>();
  s->property = State::Property::AnchorPos;
  s->rect = &target;
  // Starting from the present value lets a new tween take over from a running one without a jump.
  Start(target.engine(), s, duration, ease, target.anchoredPosition, to);
  return Tween(s);
}

Tween Tween::Scale(GameObject& target, Vec2 to, float duration, Ease ease) {
  auto s = std::make_shared<State>();
  s->property = State::Property::Scale;
  s->object = &target;
  Start(target.engine(), s, duration, ease, target.transform().localScale, to);
  return Tween(s);
}

bool Tween::active() const {
  return state_ && !state_->finished && state_->alive();
}

void Tween::Kill(bool complete) {
  if (!active()) return;
  // Set before the completion runs, so a Kill from inside it returns at once and the completion
  // cannot run twice.
  state_->finished = true;
  if (complete) {
    state_->Apply(state_->to);
    if (state_->onComplete) state_->onComplete();
  }
}

Tween& Tween::OnComplete(std::function<void()> done) {
  // There is one slot: a later call replaces the earlier function, and an empty Tween ignores it.
  if (state_) state_->onComplete = std::move(done);
  return *this;
}

int Tween::RunningCount() {
  if (!Engine::Exists()) return 0;
  // For adds the system if the engine lacks it, so even counting can install it.
  return AnimationSystem::For(Engine::Get()).runningTweens();
}

}  // namespace ml
