// The judgment of a finished stroke as a function: both bounds inclusive, and why a lost
// stroke lost.

#include <gtest/gtest.h>

#include "rules/Judging.h"

namespace {

using rules::Miss;

TEST(Judging, EnoughCheckpointsWithinTheBudgetWinAndEachLossSaysWhy) {
  struct Case {
    const char* what;
    // A win needs marked >= needed and length <= budget, so 2 of 2 at 33 of 33 wins, and length 34
    // loses.
    int marked, needed, length, budget;
    // Passed to MissOf alone; winning rests on the four numbers above. When false, even a lost
    // stroke of 200 against a budget of 100 gives Miss::None.
    bool moved;
    bool wins;
    // None does not imply a win, since lost taps expect it too.
    Miss miss;
  };
  const Case cases[] = {
      {"length at the budget", 2, 2, 33, 33, true, true, Miss::None},
      {"one over the budget", 2, 2, 34, 33, true, false, Miss::TooLong},
      {"two of three checkpoints", 2, 3, 33, 80, true, false, Miss::MissedASpot},
      {"more checkpoints than needed", 2, 1, 33, 80, true, true, Miss::None},
      {"too long and a spot missed: too long first", 1, 3, 90, 80, true, false, Miss::TooLong},
      {"nothing to collect, nothing drawn", 0, 0, 0, 0, true, true, Miss::None},
      {"a tap with nothing to collect wins", 0, 0, 0, 100, false, true, Miss::None},
      {"a tap that lost says nothing", 0, 3, 0, 100, false, false, Miss::None},
      {"a long tap that lost says nothing", 0, 3, 200, 100, false, false, Miss::None},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining cases run after a failure, and what names the failing one.
    EXPECT_EQ(rules::StrokeWins(c.marked, c.needed, c.length, c.budget), c.wins) << c.what;
    EXPECT_EQ(rules::MissOf(c.marked, c.needed, c.length, c.budget, c.moved), c.miss) << c.what;
  }
}

}  // namespace
