#pragma once
// The wallet's arithmetic: what a stored balance is worth, what earning and spending make of it.
//
// The balance stops at the largest int rather than wrapping round, and a negative balance (a
// save file edited by hand) counts as no coins at all: nothing to spend, and the next earning
// starts from 0.
//
// Only the standard library: tools and tests use these without an engine.

#include <limits>

namespace rules {

inline constexpr int kMaxBalance = std::numeric_limits<int>::max();

// The coins a stored balance holds: never below 0.
constexpr int SpendableCoins(int stored) {
  return stored < 0 ? 0 : stored;
}

// The balance after earning `coins` (0 or more) on top of `stored`; stops at kMaxBalance.
constexpr int BalanceAfterEarning(int stored, int coins) {
  const int before = SpendableCoins(stored);
  return before > kMaxBalance - coins ? kMaxBalance : before + coins;
}

// Whether `price` (0 or more) can be paid from `stored`.
constexpr bool EnoughToSpend(int stored, int price) {
  return SpendableCoins(stored) >= price;
}

// The balance after paying `price` from `stored`, which must hold enough (EnoughToSpend).
constexpr int BalanceAfterSpending(int stored, int price) {
  return SpendableCoins(stored) - price;
}

}  // namespace rules
