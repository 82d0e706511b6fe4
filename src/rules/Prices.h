#pragma once
// Every price and reward of the game, in coins, in one place; every caption that shows one is
// formatted from these.
//
// Only the standard library: tools and tests use these without an engine.

#include <array>

namespace rules {

// A hint picture on the level screen.
inline constexpr int kHintPrice = 20;
// Every decor item in the shop.
inline constexpr int kDecorItemPrice = 100;
// A rewarded video of the coin kinds (the level screen's, the gift's, the chapter's).
inline constexpr int kVideoRewardCoins = 20;
// The first win of every fifth level.
inline constexpr int kFifthLevelBonus = 10;
// The first skip of every tenth level.
inline constexpr int kTenthLevelSkipBonus = 10;
// The daily calendar's rewards, day 1 to day 7: rising, the seventh the largest.
inline constexpr std::array<int, 7> kDailyRewardCoins = {20, 30, 40, 50, 60, 80, 150};

}  // namespace rules
