#pragma once
// The judgment of a finished stroke. It wins when it marked at least the level's number of
// checkpoints and its length is at most the level's budget (both bounds inclusive); a lost
// stroke that moved lost either for its length (checked first) or for a checkpoint it missed.
//
// Only the standard library: tools and tests use these without an engine.

namespace rules {

// Whether a stroke that marked `marked` checkpoints of the `needed` and measured `length`
// against the level's `budget` wins.
constexpr bool StrokeWins(int marked, int needed, int length, int budget) {
  return marked >= needed && length <= budget;
}

enum class Miss { None, TooLong, MissedASpot };

// Why a judged stroke lost; None for a win, and for a tap (a stroke that never `moved`).
constexpr Miss MissOf(int marked, int needed, int length, int budget, bool moved) {
  if (!moved) return Miss::None;
  if (length > budget) return Miss::TooLong;
  if (marked < needed) return Miss::MissedASpot;
  return Miss::None;
}

}  // namespace rules
