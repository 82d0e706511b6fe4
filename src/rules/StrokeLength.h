#pragma once
// The stroke's length: positions recorded along the finger's path at a fixed spacing. A fast
// movement fills in positions along its way, a slow one records its next position once it is
// a step away from the last, and a resting finger records nothing while it stays within a
// step, so the same stroke measures the same at any speed, on any display rate, with or
// without a rest. The length the budget counts is half the recorded positions, rounded down:
// kStrokeStep is a sixtieth of a unit, so a stroke costs 30 per world unit.
//
// Pure arithmetic, no engine objects.

#include <vector>

#include "platform/Math.h"

namespace rules {

// Spacing of the recorded positions along the path, world units (a sixtieth of a unit: about
// 0.3 mm on a phone, 4.5 pixels at 1080 wide).
inline constexpr float kStrokeStep = 1.0f / 60.0f;
// At most this many positions are recorded for one movement (a jump across the whole screen
// records about 300); what lies beyond is dropped rather than looping on absurd input.
inline constexpr int kMaxPositionsPerMove = 4096;

// The stroke length for a number of recorded positions.
inline int StrokeLengthOf(int recordedPositions) {
  return recordedPositions / 2;
}

class StrokeSampler {
 public:
  // A stroke begins at `p`: nothing is recorded yet.
  void Begin(ml::Vec2 p);
  // The finger moved to `p`; appends each position recorded on the way (oldest first) to
  // `recorded` and returns how many.
  int MoveTo(ml::Vec2 p, std::vector<ml::Vec2>& recorded);

  int recordedCount() const { return count_; }
  int length() const { return StrokeLengthOf(count_); }
  // Where the finger is now.
  ml::Vec2 tip() const { return tip_; }

 private:
  ml::Vec2 anchor_;  // the last recorded position (the finger-down point before the first)
  ml::Vec2 tip_;     // the finger's last position; always within a step of the anchor
  int count_ = 0;
};

}  // namespace rules
