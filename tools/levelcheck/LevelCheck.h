#pragma once
// The level checker: proves a level file is fair by playing it through the game's real input
// path at 60 frames a second, with no window and a throwaway data folder.
//
// For each file: it parses and has every layer the scene needs; it has at least
// pointsToCollect checkpoints; its solution, traced at a careful 1.5 world units a second,
// wins; a tap loses (unless pointsToCollect is 0); a zig-zag scribble over the whole
// picture that passes every checkpoint loses on the length budget; and, when the solution
// is not a straight line, a straight stroke from its start to its end loses.

#include <filesystem>
#include <string>

namespace levelcheck {

struct Result {
  bool ok = false;
  std::string line;  // one line for the report, without a newline
};

// A solution that never strays further than this from the line between its ends (world
// units) counts as straight.
inline constexpr float kStraightTolerance = 0.05f;

Result CheckLevel(const std::filesystem::path& file);

}  // namespace levelcheck
