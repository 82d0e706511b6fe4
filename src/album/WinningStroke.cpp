#include "album/WinningStroke.h"

#include "album/Album.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "rules/LevelNumbers.h"

namespace album {

void WinningStroke::Update() {
  if (!drawer) return;
  const std::vector<ml::Vec2>& points = drawer->fingerPositions;
  // A new stroke (or none): start timing afresh.
  if (points.size() < seen_.size() || (!points.empty() && points.front() != first_)) seen_.clear();
  if (!points.empty()) first_ = points.front();
  const double now = engine().time().time;
  while (seen_.size() < points.size()) seen_.push_back(now);
}

void WinningStroke::Keep(const std::vector<ml::Vec2>& points, ml::Color ink) {
  const double now = engine().time().time;
  // The ink as drawn leaves out the first of the drawing component's two finger-down seeds, and
  // may end at the finger's last position, which was never recorded (it is the present).
  const std::size_t seed = drawer && drawer->fingerPositions.size() > 1 ? 1 : 0;
  const auto seenAt = [&](std::size_t i) {
    return i + seed < seen_.size() ? seen_[i + seed] : now;
  };
  std::vector<StrokePoint> stroke;
  stroke.reserve(points.size());
  const double start = seenAt(0);
  for (std::size_t i = 0; i < points.size(); ++i)
    stroke.push_back({points[i], static_cast<float>(seenAt(i) - start)});
  ml::LocalDateTime date = ml::ClockService::Current().Now();
  date.second = 0.0;
  ink.a = 1.0f;
  Album::Of(engine()).KeepWin(rules::LevelOfBuildIndex(engine().activeSceneIndex()),
                              {Simplify(stroke), ink, date});
  seen_.clear();
}

}  // namespace album
