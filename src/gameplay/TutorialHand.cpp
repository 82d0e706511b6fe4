#include "gameplay/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace gameplay {
namespace {
constexpr float kFade = 0.25f;  // seconds of fade in and out
// Path points tested for a face when the way the picture lies is chosen (world units apart).
constexpr float kSampleStep = 0.02f;
}  // namespace

WorldBox TutorialHand::PictureBox(ml::Vec2 tip, ml::Vec2 mirror) const {
  if (!picture) return {tip, tip};
  const ml::Sprite& s = picture->sprite;
  const ml::Vec2 lo{-s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
  const ml::Vec2 hi = lo + s.size;
  const float x0 = tip.x + lo.x * mirror.x, x1 = tip.x + hi.x * mirror.x;
  const float y0 = tip.y + lo.y * mirror.y, y1 = tip.y + hi.y * mirror.y;
  return {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
}

WorldBox TutorialHand::PictureBox(ml::Vec2 tip) const {
  return PictureBox(tip, mirror_);
}

bool TutorialHand::CoversAFace(const WorldBox& box) const {
  return std::any_of(faces.begin(), faces.end(),
                     [&](const WorldBox& f) { return box.Overlaps(f); });
}

void TutorialHand::Start() {
  length_ = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length_ += ml::Distance(path[i - 1], path[i]);
  clock_ = 0.0f;
  // The way that covers a face at the fewest points, as drawn when there is a tie.
  const ml::Vec2 ways[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  int fewest = -1;
  const int samples = static_cast<int>(length_ / kSampleStep) + 1;
  for (ml::Vec2 way : ways) {
    int covered = 0;
    for (int i = 0; i <= samples; ++i)
      if (CoversAFace(PictureBox(PointAt(length_ * static_cast<float>(i) / samples), way)))
        ++covered;
    if (fewest < 0 || covered < fewest) {
      fewest = covered;
      mirror_ = way;
    }
  }
  transform().localScale = mirror_;
  faceFade_ = path.empty() ? 1.0f : (CoversAFace(PictureBox(path.front())) ? 0.0f : 1.0f);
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
  // The player is drawing (or about to): out of the way, and from the top when the finger lifts.
  if (engine().input().touchCount() > 0) {
    clock_ = 0.0f;
    if (picture) picture->color.a = 0.0f;
    return;
  }
  const float dt = engine().time().deltaTime;
  const float travel = length_ / speed;
  const float cycle = kFade + rest + travel + rest + kFade;
  clock_ = std::fmod(clock_ + dt, cycle);
  float t = clock_ - kFade - rest;
  const ml::Vec2 tip = PointAt(std::clamp(t, 0.0f, travel) * speed);
  transform().SetPosition(ml::Vec3(tip));
  // Off a face at once; back in over a fade once clear of it.
  if (CoversAFace(PictureBox(tip)))
    faceFade_ = 0.0f;
  else
    faceFade_ = std::min(1.0f, faceFade_ + dt / kFade);
  float alpha = 1.0f;
  if (clock_ < kFade)
    alpha = clock_ / kFade;
  else if (clock_ > cycle - kFade)
    alpha = (cycle - clock_) / kFade;
  if (picture) picture->color.a = alpha * faceFade_;
}

}  // namespace gameplay
