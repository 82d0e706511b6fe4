// The wallet's arithmetic as functions: a negative stored balance is no coins, earning stops
// at the largest balance, spending needs enough.

#include <gtest/gtest.h>

#include <climits>

#include "rules/Coins.h"

namespace {

constexpr int kMax = INT_MAX;

TEST(Coins, AStoredBalanceBelowZeroHoldsNoCoins) {
  const std::pair<int, int> cases[] = {{-50, 0}, {INT_MIN, 0}, {0, 0}, {35, 35}, {kMax, kMax}};
  for (const auto& [stored, coins] : cases)
    EXPECT_EQ(rules::SpendableCoins(stored), coins) << stored;
}

TEST(Coins, EarningAddsFromNothingAtLeastAndStopsAtTheLargestBalance) {
  struct Case {
    int stored, coins, after;
  };
  const Case cases[] = {
      {0, 10, 10},
      {25, 20, 45},
      {kMax - 3, 10, kMax},
      {kMax - 3, 3, kMax},
      {kMax - 3, 2, kMax - 1},
      {kMax, 0, kMax},
      {kMax, kMax, kMax},
      {-50, 20, 20},  // an edited save: the earning counts from nothing
      {INT_MIN, 5, 5},
      {-1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::BalanceAfterEarning(c.stored, c.coins), c.after)
        << c.stored << " + " << c.coins;
}

TEST(Coins, SpendingNeedsEnoughAndTakesThePrice) {
  struct Case {
    int stored, price;
    bool enough;
    int after;  // when enough
  };
  const Case cases[] = {
      {25, 20, true, 5},     {20, 20, true, 0},   {19, 20, false, 0},
      {0, 0, true, 0},       {-50, 20, false, 0}, {-50, 0, true, 0},
      {kMax, kMax, true, 0}, {100, 100, true, 0}, {99, 100, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules::EnoughToSpend(c.stored, c.price), c.enough) << c.stored << " - " << c.price;
    if (c.enough) {
      EXPECT_EQ(rules::BalanceAfterSpending(c.stored, c.price), c.after)
          << c.stored << " - " << c.price;
    }
  }
}

}  // namespace
