#pragma once
// The level checker: proves a level file is fair by playing it through the game's real input
// path at 60 frames a second, with no window and a throwaway data folder, as a player would
// and as a cheat would.
//
// For each file: it parses and has every layer the scene needs; it has at least
// pointsToCollect checkpoints, each of a finger's size; its budget follows the budget rule.
//
// Wins: the solution and every alternative stroke (alt1, alt2, ...), each at a slow, a
// careful and a quick speed and in both directions; with a few pixels of hand wobble; with a
// finger resting 3 s in the middle of the stroke (jittering a pixel, as touch screens report
// a still finger); and shifted a quarter of a unit in eight directions.
//
// Loses: a tap; a zig-zag scribble over the checkpoints' own area; a straight chord between
// the solution's ends where the solution bends well away from it; the solution shifted 0.6
// units or more; and every wrong stroke (wrong1, wrong2, ...) of the file.

#include <filesystem>
#include <string>
#include <vector>

namespace levelcheck {

struct Result {
  bool ok = false;
  std::string line;                   // one line for the report, without a newline
  std::vector<std::string> problems;  // each failure on its own, naming the stroke
};

// Finger speeds the natural strokes are traced at, world units a second (a world unit is
// about 17 mm on a 6.5" phone): slow (8 mm a second), careful, quick (a 3 cm line in a third
// of a second).
inline constexpr float kSlowSpeed = 0.5f;
inline constexpr float kCarefulSpeed = 1.5f;
inline constexpr float kQuickSpeed = 5.0f;
inline constexpr float kSpeeds[] = {kSlowSpeed, kCarefulSpeed, kQuickSpeed};

// Hand wobble: a sideways wave of this amplitude and wavelength (world units; 3 pixels at
// 1080 wide) over the whole stroke.
inline constexpr float kWobbleAmplitude = 0.012f;
inline constexpr float kWobbleWavelength = 0.25f;
// A finger resting mid-stroke: this long, jittering a pixel each way.
inline constexpr float kRestSeconds = 3.0f;
inline constexpr float kRestJitterPixels = 1.0f;
// A natural stroke drawn this far off (world units, in eight directions) still wins.
inline constexpr float kNearShift = 0.25f;
// The solution drawn this far off (the first that stays inside the picture, in each of eight
// directions) loses.
inline constexpr float kFarShifts[] = {0.6f, 0.9f, 1.2f};
// A straight chord between the solution's ends loses when the solution bends further than
// this from it (world units).
inline constexpr float kChordBend = 0.3f;

// Checkpoint radius, world units: about half a fingertip's width. Radii outside the range
// fail the check.
inline constexpr float kCheckpointRadius = 0.30f;
inline constexpr float kMinCheckpointRadius = 0.20f;
inline constexpr float kMaxCheckpointRadius = 0.32f;

// The budget rule: totalLineLength = kBudgetPerUnit x the longest natural stroke (the
// solution or an alt, world units) + kBudgetExtra. A stroke measures 30 per unit, so the rule
// is twice the longest natural stroke and a little. A budget outside kBudgetLow to
// kBudgetHigh times the rule fails the check: under it, a natural stroke drawn a little
// longer runs out; over it, scribbles win.
inline constexpr float kBudgetPerUnit = 60.0f;
inline constexpr float kBudgetExtra = 10.0f;
inline constexpr float kBudgetLow = 0.85f;
inline constexpr float kBudgetHigh = 1.15f;
int BudgetFor(float longestStroke);

Result CheckLevel(const std::filesystem::path& file);

}  // namespace levelcheck
