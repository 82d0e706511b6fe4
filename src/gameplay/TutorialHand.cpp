#include "gameplay/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace gameplay {
namespace {
constexpr float kFade = 0.25f;  // seconds of fade in and out
}  // namespace

void TutorialHand::Start() {
  length_ = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length_ += ml::Distance(path[i - 1], path[i]);
  clock_ = 0.0f;
  if (!path.empty()) transform().SetPosition(ml::Vec3(path.front()));
}

ml::Vec2 TutorialHand::PointAt(float distance) const {
  for (size_t i = 1; i < path.size(); ++i) {
    float seg = ml::Distance(path[i - 1], path[i]);
    if (distance <= seg && seg > 0.0f)
      return path[i - 1] + (path[i] - path[i - 1]) * (distance / seg);
    distance -= seg;
  }
  return path.empty() ? ml::Vec2{} : path.back();
}

void TutorialHand::Update() {
  if (path.empty() || speed <= 0.0f) return;
  const float travel = length_ / speed;
  const float cycle = kFade + rest + travel + rest + kFade;
  clock_ = std::fmod(clock_ + engine().time().deltaTime, cycle);
  float t = clock_ - kFade - rest;
  transform().SetPosition(ml::Vec3(PointAt(std::clamp(t, 0.0f, travel) * speed)));
  float alpha = 1.0f;
  if (clock_ < kFade)
    alpha = clock_ / kFade;
  else if (clock_ > cycle - kFade)
    alpha = (cycle - clock_) / kFade;
  if (picture) picture->color.a = alpha;
}

}  // namespace gameplay
