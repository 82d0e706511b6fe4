#pragma once
// A drawing of the album: the stroke that won a level, as the player drew it. Its points are
// the level's world units (the picture is 4 units wide, its middle at the origin, y up), each
// with the moment the finger was there, so a replay can follow the player's own pace.
//
// A stroke keeps what the eye needs: points closer than kSimplifyTolerance to the line through
// their neighbours go (about a pixel on a phone), and a stroke that still has more than
// kMaxPoints is simplified more coarsely until it fits. Its times keep the player's pace, with
// each rest (the finger held still: a gap between two recorded points) shortened to
// kLongestRest. A replay plays a stroke that would take longer than kLongestReplay faster, so
// that it takes kLongestReplay.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/Clock.h"
#include "platform/Math.h"

namespace album {

struct StrokePoint {
  ml::Vec2 at;        // world units
  float time = 0.0f;  // seconds from the first point
};

struct Drawing {
  std::vector<StrokePoint> points;  // oldest first; at least two
  ml::Color ink;                    // the colour the stroke was drawn in (alpha 1)
  ml::LocalDateTime drawnAt;        // the device's local date and time, to the minute
};

// The most points a drawing keeps.
inline constexpr std::size_t kMaxPoints = 200;
// World units: a point this close to the line between its neighbours adds nothing you can see.
inline constexpr float kSimplifyTolerance = 0.004f;
// Bounds of what a drawing's file may hold: coordinates within kMaxCoordinate world units of the
// origin, at most kMaxGap seconds between two points.
inline constexpr float kMaxCoordinate = 20.0f;
inline constexpr float kMaxGap = 10.0f;
// Pace: the longest rest kept, and the longest a replay takes.
inline constexpr float kLongestRest = 0.3f;
inline constexpr float kLongestReplay = 3.0f;

// The points of a stroke (as recorded: a point for each movement) as a drawing keeps them:
// repeated points merged, rests shortened, simplified and bounded as above, coordinates clamped
// to the bounds, times from the first point and never going back. Fewer than two distinct points
// give what there is.
std::vector<StrokePoint> Simplify(std::span<const StrokePoint> stroke);

// The moment, from the start of a replay, at which it reaches each point.
std::vector<float> ReplayTimes(std::span<const StrokePoint> points);
// The part of the stroke a replay shows `t` seconds after its start: the points reached by
// then, and the point between the last of them and the next one.
std::vector<ml::Vec2> ReplayedPoints(std::span<const StrokePoint> points,
                                     std::span<const float> times, float t);

}  // namespace album
