/*
 * Plays keyframed clips by writing sampled values into a scene object and its children. Each Step
 * first looks for a transition whose trigger is set; failing that, it advances the clip time and
 * may leave a clip that has ended. ApplyPose then samples the tracks at the current time. The
 * current state is held by name and looked up in the controller on each use, so a name the
 * controller lacks counts as no state, and EnsureStarted then enters the default one.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ml {
namespace {

// A clip of 0.2 s ends after twelve frames of 1/60 s despite rounding.
constexpr float kEndSlack = 1e-5f;

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Needs at least one key, and keys sorted by time. Times before the first key or after the last
// hold that key's value. With keys 0 at 0 s and 10 at 0.5 s, t = 0.2 is 0.4 of the way and gives
// 4.
template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t < keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      float span = b.time - a.time;
      return span > 0.0f ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

// Takes the last key whose time has come, without blending. Before the first key's time it still
// returns the first picture, so the list must not be empty.
const Sprite& SampleSprite(const std::vector<Keyframe<Sprite>>& keys, float t) {
  const Sprite* s = &keys.front().value;
  for (const auto& k : keys)
    if (k.time <= t) s = &k.value;
  return *s;
}

}  // namespace

void Animator::Awake() {
  anim::Install(engine());
  EnsureStarted();
}

const AnimatorState* Animator::current() const {
  return controller && !state_.empty() ? controller->Find(state_) : nullptr;
}

// Returns early while a valid state is current, so Step can call it every frame. That also starts
// an Animator whose controller was assigned only after Awake.
void Animator::EnsureStarted() {
  if (!controller || current() || controller->states.empty()) return;
  const AnimatorState* s = controller->defaultState.empty()
                               ? &controller->states.front()
                               : controller->Find(controller->defaultState);
  if (!s) {
    Log::Info("Animator of {}: there is no default state \"{}\"", gameObject().name,
              controller->defaultState);
    s = &controller->states.front();
  }
  Enter(*s, 0.0f);
}

void Animator::Enter(const AnimatorState& s, float time) {
  // The name must be set before ApplyPose, which finds the clip through it.
  state_ = s.name;
  time_ = time;
  ApplyPose();
}

void Animator::SetTrigger(const std::string& name) {
  if (!controller || !controller->HasTrigger(name)) {
    Log::Info("Animator of {}: there is no trigger \"{}\"", gameObject().name, name);
    return;
  }
  // A trigger is held at most once, so firing it twice before a step causes one transition, not
  // two.
  if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(const std::string& name) {
  const AnimatorState* s = controller ? controller->Find(name) : nullptr;
  if (!s) {
    Log::Info("Animator of {}: there is no state \"{}\"", gameObject().name, name);
    return;
  }
  Enter(*s, 0.0f);
}

void Animator::Step(float scaledDt) {
  EnsureStarted();
  const AnimatorState* s = current();
  if (!s) return;
  // A marked trigger of a transition out of this state (or any state) moves on at once.
  for (const AnimatorTransition& t : controller->transitions) {
    if (t.trigger.empty() || (!t.from.empty() && t.from != state_) || !IsTriggerSet(t.trigger))
      continue;
    // The first match in list order wins, and the step ends there. A transition to an unknown
    // state is passed over before its trigger is cleared, so the trigger stays set.
    const AnimatorState* next = controller->Find(t.to);
    if (!next) continue;
    ResetTrigger(t.trigger);
    Enter(*next, 0.0f);
    return;
  }
  time_ += scaledDt * speed * s->speed;
  float length = s->clip.duration();
  if (s->clip.loop) {
    // Keeps the remainder, so no time is lost at the wrap: 0.6 s in a 0.5 s clip becomes 0.1 s. A
    // loop of length 0 is skipped because it has nothing to divide by.
    if (length > 0.0f) time_ = std::fmod(time_, length);
  } else if (time_ + kEndSlack >= length) {
    for (const AnimatorTransition& t : controller->transitions) {
      // An empty `from` does not match here, since the current state's name is not empty; leaving
      // at the clip's end needs a named origin.
      if (!t.trigger.empty() || t.from != state_) continue;
      if (const AnimatorState* next = controller->Find(t.to)) {
        // A 0.2 s clip that has reached 0.21 s starts the next state at 0.01 s. The slack can make
        // this very slightly negative, which Sample treats as the first key.
        Enter(*next, time_ - length);
        return;
      }
    }
  }
  ApplyPose();
}

void Animator::ApplyPose() {
  const AnimatorState* s = current();
  if (!s) return;
  // time_ keeps growing after a clip without a loop has ended, so it is capped here to hold the
  // last frame.
  float t = s->clip.loop ? time_ : std::min(time_, s->clip.duration());
  for (const AnimationTrack& track : s->clip.tracks) {
    GameObject* obj = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
    // A track whose child is not found is skipped, and the other tracks still play.
    if (!obj) continue;
    if (!track.position.empty()) {
      Vec2 p = Sample(track.position, t);
      if (auto* rt = obj->GetComponent<RectTransform>())
        rt->anchoredPosition = p;
      else
        obj->transform().localPosition = {p.x, p.y, obj->transform().localPosition.z};
    }
    if (!track.scale.empty()) obj->transform().localScale = Sample(track.scale, t);
    if (!track.rotation.empty()) obj->transform().localRotation = Sample(track.rotation, t);
    if (!track.color.empty()) {
      Color c = Sample(track.color, t);
      if (auto* g = obj->GetComponent<Graphic>())
        g->color = c;
      else if (auto* sr = obj->GetComponent<SpriteRenderer>())
        sr->color = c;
    }
    if (!track.sprite.empty()) {
      const Sprite& sp = SampleSprite(track.sprite, t);
      if (auto* img = obj->GetComponent<Image>())
        img->sprite = sp;
      else if (auto* sr = obj->GetComponent<SpriteRenderer>())
        sr->sprite = sp;
    }
  }
}

}  // namespace ml
