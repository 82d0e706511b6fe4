/*
 * Turns a recorded stroke into the compact form an album keeps, and works out its playback.
 * Simplify cleans positions and times first, then thins the result with Reduce, coarsening until
 * it fits. ReplayTimes turns the kept times into replay moments, and ReplayedPoints takes those
 * moments with the same points to cut the stroke at a given time.
 */
#include "album/Drawing.h"

#include <algorithm>
#include <cmath>

namespace album {
namespace {

// Douglas-Peucker over the whole stroke, without recursion: marks the points that stay.
std::vector<StrokePoint> Reduce(const std::vector<StrokePoint>& in, float tolerance) {
  // Two points or fewer are all ends; leaving here also keeps in.size() - 1 below from wrapping on
  // an empty stroke.
  if (in.size() <= 2) return in;
  std::vector<bool> keep(in.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, in.size() - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    float farthest = -1.0f;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const float d = ml::DistanceToSegment(in[i].at, in[first].at, in[last].at);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (farthest > tolerance) {
      keep[at] = true;
      spans.push_back({first, at});
      spans.push_back({at, last});
    }
  }
  std::vector<StrokePoint> out;
  for (std::size_t i = 0; i < in.size(); ++i)
    if (keep[i]) out.push_back(in[i]);
  return out;
}

float Clamp(float v, float bound) {
  // A coordinate that is no number counts as the origin.
  return std::isfinite(v) ? std::clamp(v, -bound, bound) : 0.0f;
}

}  // namespace

std::vector<StrokePoint> Simplify(std::span<const StrokePoint> stroke) {
  std::vector<StrokePoint> clean;
  clean.reserve(stroke.size());
  float clock = 0.0f;
  float previous = 0.0f;
  for (std::size_t i = 0; i < stroke.size(); ++i) {
    const StrokePoint& p = stroke[i];
    const ml::Vec2 at{Clamp(p.at.x, kMaxCoordinate), Clamp(p.at.y, kMaxCoordinate)};
    // Times from the first point, never going back, each rest at most kLongestRest.
    const float raw = std::isfinite(p.time) ? p.time : previous;
    // Only the step is clamped: raw times 5, 5.1 and 7.1 give 0, 0.1 and 0.4.
    if (i > 0) clock += std::clamp(raw - previous, 0.0f, kLongestRest);
    previous = raw;
    // The clock has already moved on, so the time spent on a dropped repeat still counts before
    // the next kept point.
    if (!clean.empty() && clean.back().at == at) continue;
    clean.push_back({at, clock});
  }
  float tolerance = kSimplifyTolerance;
  std::vector<StrokePoint> out = Reduce(clean, tolerance);
  // Each pass starts from clean, not from the last result. Clamped coordinates bound the
  // distances, so a tolerance that keeps doubling ends up keeping just the two ends.
  while (out.size() > kMaxPoints) {
    tolerance *= 2.0f;
    out = Reduce(clean, tolerance);
  }
  return out;
}

std::vector<float> ReplayTimes(std::span<const StrokePoint> points) {
  std::vector<float> times;
  times.reserve(points.size());
  float t = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) t += std::clamp(points[i].time - points[i - 1].time, 0.0f, kMaxGap);
    times.push_back(t);
  }
  if (t > kLongestReplay)
    for (float& v : times) v *= kLongestReplay / t;
  return times;
}

std::vector<ml::Vec2> ReplayedPoints(std::span<const StrokePoint> points,
                                     std::span<const float> times, float t) {
  std::vector<ml::Vec2> out;
  const std::size_t n = std::min(points.size(), times.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (times[i] <= t) {
      out.push_back(points[i].at);
      continue;
    }
    // Part of the way to the next point.
    if (i > 0) {
      const float span = times[i] - times[i - 1];
      const float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
      out.push_back(points[i - 1].at + (points[i].at - points[i - 1].at) * f);
    }
    break;
  }
  return out;
}

}  // namespace album
