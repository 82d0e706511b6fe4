/*
 * Moves a picture part after the win and supplies the keyframes for character reactions. WinMotion
 * stores the part's resting pose in Start, waits for the detector's IsChange, then each frame asks
 * PoseAt for a pose and applies it on top of the resting one. PoseAt depends only on the motion
 * settings and the elapsed time, so it keeps no state between frames. ReactionFor is independent
 * of that path and just builds key tracks.
 */
#include "gameplay/WinMotion.h"

#include <algorithm>
#include <cmath>

#include "gameplay/DetectShapes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

namespace gameplay {
namespace {

using levels::Motion;

constexpr float kPi = 3.14159265f;

float Wave(float t, float period) {
  return std::sin(2.0f * kPi * t / period);
}

// Eases from 0 to 1 over `duration` seconds, gently at both ends.
float Ease(float t, float duration) {
  float x = std::clamp(t / duration, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

MotionPose PoseAt(const levels::WinMotion& m, float t) {
  MotionPose p;
  // From here t counts from the end of the delay; until then the default pose is returned.
  t -= m.delay;
  if (t <= 0.0f) return p;
  // Every endless motion grows in over its first moment, so nothing jumps at the win.
  const float in = Ease(t, 0.3f);
  switch (m.motion) {
    case Motion::None:
      break;
    case Motion::Bob:
      p.offset.y = m.amount * Wave(t, 1.2f) * in;
      break;
    case Motion::Swing:
      p.rotation = m.amount * Wave(t, 1.6f) * in;
      break;
    case Motion::Wag:
      p.rotation = m.amount * Wave(t, 0.3f) * in;
      break;
    case Motion::Spin:
      // Needs no ease-in because the angle itself starts at zero. The amount is in turns per
      // second: 0.5 gives -180 degrees after one second.
      p.rotation = -360.0f * m.amount * t;
      break;
    case Motion::Pulse:
      p.scale = 1.0f + m.amount * Wave(t, 0.8f) * in;
      break;
    case Motion::Rise: {
      constexpr float kClimb = 1.5f;
      p.offset.y = m.amount * Ease(t, kClimb);
      // The hover starts at a zero of the sine, so it joins the finished climb without a jump. An
      // amount of 2 climbs to 2, then drifts between 1.7 and 2.3.
      if (t > kClimb) p.offset.y += 0.15f * m.amount * Wave(t - kClimb, 1.6f);
      break;
    }
    case Motion::Slide:
      p.offset = m.offset * Ease(t, 1.2f);
      break;
    case Motion::Tug: {
      // Two quick downward jerks at the start of every second and a half.
      float phase = std::fmod(t, 1.5f);
      // The absolute value folds both halves of the sine the same way, giving peaks at phases 0.1
      // and 0.3 with a return to rest at 0.2.
      if (phase < 0.4f) p.offset.y = -m.amount * std::fabs(Wave(phase, 0.4f));
      break;
    }
  }
  return p;
}

void WinMotion::Start() {
  // Update builds every pose from these values, not from the previous frame's transform, so
  // offsets never accumulate.
  auto& tr = gameObject().transform();
  home_ = tr.position().xy();
  homeRotation_ = tr.localRotation;
  homeScale_ = tr.localScale;
  if (hiddenUntilWin) Show(false);
}

// Switches the renderers on the object and its children, leaving the object itself active.
void WinMotion::Show(bool on) {
  std::vector<ml::Renderer*> renderers;
  gameObject().GetComponentsInChildren<ml::Renderer>(renderers, true);
  for (auto* r : renderers) r->SetEnabled(on);
}

void WinMotion::Update() {
  // A negative sinceWin_ means the win has not been seen yet. The frame that sees it uses time 0,
  // later frames add their delta, and IsChange is not consulted again.
  if (sinceWin_ < 0.0f) {
    if (!detector || !detector->IsChange) return;
    sinceWin_ = 0.0f;
    if (hiddenUntilWin) Show(true);
  } else {
    sinceWin_ += engine().time().deltaTime;
  }
  MotionPose pose = PoseAt(motion, sinceWin_);
  // Turn and size the part about the pivot: its middle moves round the pivot as it turns.
  const float a = pose.rotation * kPi / 180.0f;
  // Scaling the distance as well keeps the pivot fixed as the part grows. With home (3, 1), pivot
  // (2, 1), scale 1 and a 90 degree turn, (1, 0) becomes (0, 1) and the part lands at (2, 2).
  ml::Vec2 fromPivot = (home_ - motion.pivot) * pose.scale;
  ml::Vec2 turned{fromPivot.x * std::cos(a) - fromPivot.y * std::sin(a),
                  fromPivot.x * std::sin(a) + fromPivot.y * std::cos(a)};
  auto& tr = gameObject().transform();
  tr.SetPosition(ml::Vec3(motion.pivot + turned + pose.offset));
  tr.localRotation = homeRotation_ + pose.rotation;
  tr.localScale = homeScale_ * pose.scale;
}

ReactionKeys ReactionFor(levels::Reaction reaction) {
  using levels::Reaction;
  ReactionKeys k;
  switch (reaction) {
    case Reaction::Hop:
      k.position = {{0.0f, {0, 0}},
                    {0.15f, {0, 0.14f}},
                    {0.3f, {0, 0}},
                    {0.42f, {0, 0.07f}},
                    {0.55f, {0, 0}}};
      break;
    case Reaction::Jump:
      // Dips before take-off and again after landing at 0.6; the scale keys squash the picture at
      // both dips and stretch it on the way up.
      k.position = {{0.0f, {0, 0}}, {0.12f, {0, -0.04f}}, {0.35f, {0, 0.3f}},
                    {0.6f, {0, 0}}, {0.7f, {0, -0.03f}},  {0.8f, {0, 0}}};
      k.scale = {{0.0f, {1, 1}}, {0.12f, {1.06f, 0.92f}}, {0.3f, {0.96f, 1.05f}},
                 {0.6f, {1, 1}}, {0.7f, {1.05f, 0.95f}},  {0.8f, {1, 1}}};
      break;
    case Reaction::Sway:
      k.rotation = {{0.0f, 0}, {0.3f, 7}, {0.7f, -7}, {1.1f, 6}, {1.5f, 0}};
      break;
    case Reaction::Nod:
      k.position = {{0.0f, {0, 0}},  {0.12f, {0, -0.04f}}, {0.24f, {0, 0}}, {0.36f, {0, -0.04f}},
                    {0.48f, {0, 0}}, {0.6f, {0, -0.04f}},  {0.72f, {0, 0}}};
      k.rotation = {{0.0f, 0},  {0.12f, -3}, {0.24f, 0}, {0.36f, -3},
                    {0.48f, 0}, {0.6f, -3},  {0.72f, 0}};
      break;
    case Reaction::Spin:
      // Turns round on the spot: the picture narrows to nothing, flips and widens again.
      k.scale = {{0.0f, {1, 1}},      {0.2f, {0.05f, 1}},  {0.21f, {-0.05f, 1}}, {0.4f, {-1, 1}},
                 {0.6f, {-0.05f, 1}}, {0.61f, {0.05f, 1}}, {0.8f, {1, 1}}};
      // The lift peaks at 0.4, when the picture is fully mirrored, and ends as it faces its first
      // way again.
      k.position = {{0.0f, {0, 0}}, {0.4f, {0, 0.08f}}, {0.8f, {0, 0}}};
      break;
    case Reaction::Cheer:
      k.position = {{0.0f, {0, 0}},  {0.12f, {0, 0.1f}}, {0.24f, {0, 0}}, {0.36f, {0, 0.1f}},
                    {0.48f, {0, 0}}, {0.6f, {0, 0.1f}},  {0.72f, {0, 0}}};
      k.rotation = {{0.0f, 0},  {0.12f, 4}, {0.24f, 0}, {0.36f, -4},
                    {0.48f, 0}, {0.6f, 4},  {0.72f, 0}};
      break;
  }
  // Reads only each track's last key, so keys must be in time order. Empty tracks are skipped:
  // Sway contributes just its rotation's 1.5.
  auto end = [&](const auto& keys) {
    if (!keys.empty()) k.length = std::max(k.length, keys.back().time);
  };
  end(k.position), end(k.rotation), end(k.scale);
  return k;
}

}  // namespace gameplay
