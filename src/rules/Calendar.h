#pragma once
// The daily calendar's rules: seven rewards, one claim a day, in order.
//
// A claim is due when fewer than seven are claimed and the last claim was on an earlier day;
// missed days cost nothing (the next claim is simply the next day of the calendar). After the
// seventh claim the calendar is complete.
//
//   day number     whole days from 1 January 1998, 00:00, to the local clock now, cut towards
//                  zero: a new number begins at local midnight
//   last claim     the day number of the last claim; kNeverClaimed before the first
//
// A last claim dated after today was made with the clock set forward (to 9999, say): once the
// clock is behind it, it counts as made today, so the next claim is due tomorrow.
//
// Only the standard library: tools and tests use these without an engine.

#include <span>

#include "rules/Prices.h"

namespace rules {

// One day for each of the calendar's rewards (kDailyRewardCoins).
inline constexpr int kCalendarDays = static_cast<int>(kDailyRewardCoins.size());
// The last claim's day before the first claim.
inline constexpr int kNeverClaimed = -1;

// The day number of a moment `daysSince1998` (fractional) days after 1 January 1998, 00:00:
// cut towards zero, and kept inside int for a clock set absurdly far.
int DayNumber(double daysSince1998);

// The day the last claim counts as made on `today`: a claim dated after today counts as today's.
constexpr int CountedLastClaim(int lastClaim, int today) {
  return lastClaim <= today ? lastClaim : today;
}

// Whether all seven rewards are claimed.
constexpr bool CalendarComplete(int claimedDays) {
  return claimedDays > kCalendarDays - 1;
}

// Whether a claim is due on `today` with `claimedDays` claimed and the last on `lastClaim`.
constexpr bool ClaimDue(int claimedDays, int lastClaim, int today) {
  return claimedDays >= 0 && !CalendarComplete(claimedDays) &&
         static_cast<long long>(today) - CountedLastClaim(lastClaim, today) >= 1;
}

// The coins a claim of calendar position `position` (0 to 6) grants from `rewards` (the scene's,
// kDailyRewardCoins in the game): 0 for a
// position the list does not have and for a negative amount.
constexpr int DayReward(std::span<const int> rewards, int position) {
  if (position < 0 || position >= static_cast<int>(rewards.size())) return 0;
  const int coins = rewards[static_cast<size_t>(position)];
  return coins < 0 ? 0 : coins;
}

}  // namespace rules
