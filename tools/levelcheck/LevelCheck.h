#pragma once
// The level checker: proves a level file is fair by playing it through the game's real input
// path at 60 frames a second, with no window and a throwaway data folder.
//
// For each file: it parses and has every layer the scene needs; it has at least
// pointsToCollect checkpoints, each of a finger's size; its budget is not tighter than the
// budget rule; its solution and every alternative stroke (alt1, alt2, ...) win when traced
// at a careful speed and at a quick one; a tap loses (unless pointsToCollect is 0); a
// zig-zag scribble over the whole picture that passes every checkpoint loses on the length
// budget; and the solution drawn in the wrong place (shifted well away from the missing
// part) loses.

#include <filesystem>
#include <string>

namespace levelcheck {

struct Result {
  bool ok = false;
  std::string line;  // one line for the report, without a newline
};

// Finger speeds the strokes are traced at, in world units a second (a world unit is about
// 17 mm on a 6.5" phone): a slow, careful trace, and a quick one (a 3 cm line in a third of
// a second).
inline constexpr float kCarefulSpeed = 1.5f;
inline constexpr float kQuickSpeed = 5.0f;

// Checkpoint radius, world units: about half a fingertip's width. Radii outside the range
// fail the check.
inline constexpr float kCheckpointRadius = 0.25f;
inline constexpr float kMinCheckpointRadius = 0.20f;
inline constexpr float kMaxCheckpointRadius = 0.30f;

// The budget rule: totalLineLength = kBudgetPerUnit x the longest natural stroke (the
// solution or an alt, world units) + kBudgetExtra. A budget under kBudgetSlack x the rule
// fails the check as too tight for a slow finger.
inline constexpr float kBudgetPerUnit = 60.0f;
inline constexpr float kBudgetExtra = 10.0f;
inline constexpr float kBudgetSlack = 0.8f;
int BudgetFor(float longestStroke);

// The shifted solution is moved this far (world units, tried in order, each in eight
// directions) to the first place inside the picture that is clear of every checkpoint.
inline constexpr float kShifts[] = {0.8f, 1.2f, 1.6f};

Result CheckLevel(const std::filesystem::path& file);

}  // namespace levelcheck
