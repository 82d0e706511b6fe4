#include "rules/StrokeLength.h"

#include <cmath>

namespace rules {

void StrokeSampler::Begin(ml::Vec2 p) {
  anchor_ = tip_ = p;
  count_ = 0;
}

int StrokeSampler::MoveTo(ml::Vec2 p, std::vector<ml::Vec2>& recorded) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
  const ml::Vec2 from = tip_, d = p - from;
  const float dd = ml::Dot(d, d);
  tip_ = p;
  if (!(dd > 0.0f)) return 0;
  // Walk the segment from the last position to p: each time it leaves the circle of one
  // step around the last recorded position, record the point where it leaves. The walk
  // starts inside the circle, so the exit is the larger root of |q + s d| = step.
  constexpr float r2 = kStrokeStep * kStrokeStep;
  constexpr float kOnTheCircle = 0.999f;  // of the step squared: on it, within rounding
  float at = 0.0f;                        // how far along the segment (0 at `from`, 1 at p)
  int added = 0;
  while (added < kMaxPositionsPerMove) {
    const ml::Vec2 q = from + d * at - anchor_;
    const float qd = ml::Dot(q, d);
    const float disc = qd * qd - dd * (ml::Dot(q, q) - r2);
    float s = (-qd + std::sqrt(std::fmax(disc, 0.0f))) / dd;
    // Rounding can leave the walk's start on the circle or just outside it (a movement that
    // ended exactly a step from the last position): the larger root is then zero or a hair
    // below it, and the walk would never record again while the finger moves on. A start a
    // step away is itself the next position.
    if (!(s > 0.0f) && ml::Dot(q, q) >= r2 * kOnTheCircle) s = 0.0f;
    if (!(s >= 0.0f) || at + s > 1.0f) break;
    at += s;
    anchor_ = from + d * at;
    recorded.push_back(anchor_);
    ++added;
  }
  // Past the cap, the walk goes on from the finger (the invariant that the tip lies within a
  // step of the anchor must hold for the next movement).
  if (added == kMaxPositionsPerMove) anchor_ = p;
  count_ += added;
  return added;
}

}  // namespace rules
