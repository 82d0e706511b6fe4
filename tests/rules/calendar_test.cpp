// The daily calendar's rules as functions: which day is due, what each day gives, a week
// walked with gaps, midnight, a clock set back or far forward, a reset save.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Clock.h"
#include "rules/Calendar.h"

namespace {

using rules::ClaimDue;
using rules::kNeverClaimed;

// The day number the game takes from the local clock at `t`.
int DayAt(const ml::LocalDateTime& t) {
  return rules::DayNumber(ml::DaysSince1998(t));
}

const int kToday = DayAt({2026, 12, 23, 12, 0});

TEST(Calendar, AClaimIsDueOnALaterDayUntilTheSeventhIsClaimed) {
  struct Case {
    const char* what;
    int claimed, lastClaim, today;
    bool due;
  };
  const Case cases[] = {
      {"first run", 0, kNeverClaimed, kToday, true},
      {"the day of the claim", 1, kToday, kToday, false},
      {"the next day", 1, kToday, kToday + 1, true},
      {"three days later: skipped days cost nothing", 1, kToday, kToday + 3, true},
      {"the seventh day", 6, kToday, kToday + 1, true},
      {"the week complete", 7, kToday, kToday + 1, false},
      {"the week complete, months later", 7, kToday - 60, kToday + 100, false},
      {"more than seven", 9, kNeverClaimed, kToday, false},
      {"fewer than none", -1, kNeverClaimed, kToday, false},
      {"the clock set back before the claim", 1, kToday, kToday - 3, false},
      {"a reset save on the day of the claim", 0, kToday, kToday, false},
      {"a reset save on the next day", 0, kToday, kToday + 1, true},
      {"a claim dated far ahead", 1, DayAt({9999, 1, 1}), kToday, false},
      {"the smallest last claim", 0, INT_MIN, INT_MAX, true},
      {"the largest last claim", 0, INT_MAX, INT_MIN, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ClaimDue(c.claimed, c.lastClaim, c.today), c.due) << c.what;
}

TEST(Calendar, TheDayChangesAtLocalMidnightAndAClockSetBackWaits) {
  const int claim = DayAt({2026, 12, 23, 0, 1});
  struct Case {
    ml::LocalDateTime at;
    bool due;
  };
  const Case cases[] = {
      {{2026, 12, 23, 23, 59}, false},  // still the day of the claim
      {{2026, 12, 20, 9, 0}, false},    // clock set back before the claim
      {{2026, 12, 24, 0, 0}, true},     // the next day begins at midnight
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClaimDue(1, claim, DayAt(c.at)), c.due)
        << c.at.day << " " << c.at.hour << ":" << c.at.minute;
}

TEST(Calendar, AClaimDatedAfterTodayCountsAsMadeToday) {
  const int farAhead = DayAt({9999, 1, 1});
  struct Case {
    int lastClaim, today, counted;
  };
  const Case cases[] = {
      {kNeverClaimed, kToday, kNeverClaimed},
      {kToday - 5, kToday, kToday - 5},
      {kToday, kToday, kToday},
      {kToday + 1, kToday, kToday},
      {farAhead, kToday, kToday},
      {INT_MAX, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::CountedLastClaim(c.lastClaim, c.today), c.counted) << c.lastClaim;
  // Counted (and stored) as today's, the next claim is due tomorrow, not in the year 10000.
  const int counted = rules::CountedLastClaim(farAhead, kToday);
  EXPECT_FALSE(ClaimDue(1, counted, kToday));
  EXPECT_TRUE(ClaimDue(1, counted, kToday + 1));
}

TEST(Calendar, AWeekWithGapsGivesEachDaysCoinsOnceInOrder) {
  // Days between claims: the first today, the second three days later, then one a day.
  const int gaps[] = {0, 3, 1, 1, 1, 1, 1};
  int claimed = 0, last = kNeverClaimed, today = kToday, coins = 0;
  std::vector<int> given;
  for (int gap : gaps) {
    today += gap;
    ASSERT_TRUE(ClaimDue(claimed, last, today)) << "claim " << claimed + 1;
    const int reward = rules::DayReward(rules::kDailyRewardCoins, claimed);
    given.push_back(reward);
    coins += reward;
    claimed += 1;
    last = today;
    EXPECT_FALSE(ClaimDue(claimed, last, today)) << "a second claim the same day";
  }
  EXPECT_EQ(given, (std::vector<int>{20, 30, 40, 50, 60, 80, 150}));
  EXPECT_EQ(coins, 20 + 30 + 40 + 50 + 60 + 80 + 150);
  EXPECT_EQ(claimed, 7);
  EXPECT_TRUE(rules::CalendarComplete(claimed));
  for (int later : {1, 30, 100000}) EXPECT_FALSE(ClaimDue(claimed, last, today + later)) << later;
}

TEST(Calendar, EachPositionGivesItsCoinsAndNothingOutsideTheList) {
  struct Case {
    std::vector<int> rewards;
    int position, coins;
  };
  const std::vector<int> week(rules::kDailyRewardCoins.begin(), rules::kDailyRewardCoins.end());
  const Case cases[] = {
      {week, 0, 20}, {week, 1, 30},    {week, 5, 80}, {week, 6, 150}, {week, 7, 0},
      {week, -1, 0}, {{20, 30}, 2, 0}, {{}, 0, 0},    {{-5}, 0, 0},  // a negative amount takes
                                                                     // nothing away
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::DayReward(c.rewards, c.position), c.coins) << c.position;
  for (int claimed = 0; claimed <= 7; ++claimed)
    EXPECT_EQ(rules::CalendarComplete(claimed), claimed == 7) << claimed;
}

TEST(Calendar, TheDayNumberIsCutTowardsZeroAndKeptInsideInt) {
  struct Case {
    double days;
    int day;
  };
  const Case cases[] = {
      {0.0, 0},
      {0.999, 0},
      {1.5, 1},
      {-0.25, 0},  // cut towards zero: the evening before 1998 is day 0 too
      {-1.5, -1},
      {1e12, 2000000000},
      {-1e12, -2000000000},
      {std::numeric_limits<double>::infinity(), 2000000000},
      {-std::numeric_limits<double>::infinity(), -2000000000},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::DayNumber(c.days), c.day) << c.days;
  EXPECT_EQ(DayAt({2026, 12, 23, 23, 59}) + 1, DayAt({2026, 12, 24, 0, 0}));
}

}  // namespace
