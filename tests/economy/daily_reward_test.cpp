// The daily reward calendar on the home screen, played through taps with a test clock: the
// first claim, the same day again, days later, the end of the week, "don't open by itself",
// claimed days that a hand-edited save puts out of range, a claim made with the clock set far
// forward, a screen left open across midnight, and a game killed in the middle of a claim.
// Which day is due on which date (midnight, a clock set back, a reset save) is the calendar's
// rule, tested as a function in tests/rules/calendar_test.cpp.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <vector>

#include "economy/NewDailyReward.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rules/LevelNumbers.h"
#include "support/GameHarness.h"

namespace {

using economy::NewDailyReward;
using mltest::GameHarness;

constexpr int kCoins[] = {20, 30, 40, 50, 60, 80, 150};

class Daily : public ::testing::Test {
 protected:
  void SetUp() override { ml::ClockService::SetCurrent(&clock); }
  void TearDown() override { ml::ClockService::SetCurrent(nullptr); }

  void Open(float claimed, int coins = 0) {
    h.WriteSave({.savedInt = coins, .savedFloat = claimed, .savedList = {1}});
    Reopen();
  }
  // Opens the home scene again with what is saved now, and lets the panel's tween end.
  void Reopen() {
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.StepSeconds(0.6f);
  }
  void At(int year, int month, int day, int hour = 12, int minute = 0) {
    clock.now = {year, month, day, hour, minute};
  }
  bool PanelOpen() { return h.Find("dailyPanel")->transform().localScale.x > 0.99f; }
  NewDailyReward& daily() { return *h.Find("DailyReward")->GetComponent<NewDailyReward>(); }
  ml::Image& Card(int p) { return *daily().days[static_cast<size_t>(p)]; }
  bool Ticked(int p) { return daily().ticks[static_cast<size_t>(p)]->gameObject().activeSelf(); }
  // Taps the claim button and waits for the delayed close.
  void Claim() {
    ASSERT_TRUE(h.TapObject("ClaimButton"));
    h.StepSeconds(1.6f);
  }
  int SavedCoins() { return h.ReadSave()->savedInt; }
  float SavedDays() { return h.ReadSave()->savedFloat; }

  ml::TestClock clock{{2026, 12, 23, 12, 0}};
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(Daily, FirstRunOpensTheCalendarAndTheClaimIsSavedAndShown) {
  Open(0, 5);
  ASSERT_TRUE(PanelOpen()) << "no claim yet: the calendar opens by itself";
  EXPECT_EQ(Card(0).color, economy::kClaimableDay);
  EXPECT_TRUE(daily().canGetEffect2[0]->gameObject().activeSelf());
  EXPECT_TRUE(h.Shown("DueMark"));
  const int today = static_cast<int>(std::trunc(ml::DaysSince1998(clock.now)));

  ASSERT_TRUE(h.TapObject("ClaimButton"));
  h.StepSeconds(0.1f);  // the claim acts a tenth after the press
  EXPECT_EQ(SavedCoins(), 5 + kCoins[0]) << "the balance rises at the claim";
  EXPECT_EQ(SavedDays(), 1.0f);
  EXPECT_EQ(ml::Prefs::GetInt("_myTimer", -1), today);
  EXPECT_TRUE(h.Shown("coinDaily"));
  EXPECT_EQ(Card(0).color, economy::kClaimedDay);
  EXPECT_TRUE(Ticked(0));
  ml::Selectable& claim = *h.Find("ClaimButton")->GetComponent<ml::Selectable>();
  EXPECT_FALSE(claim.interactable);
  EXPECT_EQ(claim.gameObject().GetComponent<ml::Image>()->color, economy::kClaimHidden);
  EXPECT_FALSE(h.Shown("DueMark"));

  // A second tap on the hidden button grants nothing.
  h.TapObject("ClaimButton");
  h.StepSeconds(1.6f);
  EXPECT_EQ(SavedCoins(), 5 + kCoins[0]);
  EXPECT_FALSE(PanelOpen()) << "the panel closes a second after the claim";
  EXPECT_FALSE(h.Shown("coinDaily"));
}

TEST_F(Daily, TheNextClaimIsTheNextPositionAndTheSeventhCompletesTheWeek) {
  Open(0);
  EXPECT_EQ(daily().rewardToEarn, (std::vector<int>{20, 30, 40, 50, 60, 80, 150}));
  Claim();
  Reopen();
  EXPECT_FALSE(PanelOpen()) << "same day: stays closed";
  EXPECT_TRUE(Ticked(0));

  At(2026, 12, 26);  // three days later
  Reopen();
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(Card(1).color, economy::kClaimableDay)
      << "the next position, skipped days cost nothing";
  Claim();
  EXPECT_EQ(SavedCoins(), kCoins[0] + kCoins[1]);
  EXPECT_EQ(SavedDays(), 2.0f);

  At(2026, 12, 27);
  Open(6);
  ASSERT_TRUE(PanelOpen()) << "day 7";
  EXPECT_EQ(Card(6).color, economy::kClaimableDay);
  Claim();
  EXPECT_EQ(SavedDays(), 7.0f);
  EXPECT_EQ(SavedCoins(), kCoins[6]);
  At(2027, 3, 1);
  Reopen();
  EXPECT_FALSE(PanelOpen()) << "the week is complete";
  for (int p = 0; p < 7; ++p) EXPECT_TRUE(Ticked(p)) << p;
}

TEST_F(Daily, ClaimedDaysOutOfRangeReadAsTheNearestWeekDay) {
  const struct {
    float stored;
    bool opens;
    int ticks;
  } cases[] = {{std::numeric_limits<float>::quiet_NaN(), true, 0},
               {-5.0f, true, 0},
               {1e30f, false, 7},
               {9.0f, false, 7}};
  for (const auto& c : cases) {
    ml::Prefs::DeleteKey("_myTimer");
    Open(c.stored);
    EXPECT_EQ(PanelOpen(), c.opens) << c.stored;
    int ticked = 0;
    for (int p = 0; p < 7; ++p) ticked += Ticked(p);
    EXPECT_EQ(ticked, c.ticks) << c.stored;
  }
}

TEST_F(Daily, DontOpenByItselfIsKeptAndTheCalendarControlStillOpensIt) {
  Open(0);
  ASSERT_TRUE(PanelOpen());
  ASSERT_TRUE(h.TapObject("DontShowThis"));
  h.Step();
  ASSERT_TRUE(h.TapObject("CloseDaily"));
  h.StepSeconds(0.6f);
  EXPECT_FALSE(PanelOpen());

  ml::Prefs::Reload();  // a restart
  Reopen();
  EXPECT_FALSE(PanelOpen()) << "the player asked for it not to open by itself";
  EXPECT_TRUE(h.Shown("DueMark")) << "the calendar control shows a claim is due";
  ASSERT_TRUE(h.TapObject("DailyButton"));
  h.StepSeconds(0.6f);
  ASSERT_TRUE(PanelOpen());
  Claim();
  EXPECT_EQ(SavedCoins(), kCoins[0]);

  ASSERT_TRUE(h.TapObject("DailyButton"));
  h.StepSeconds(0.6f);
  ASSERT_TRUE(h.TapObject("ShowThis"));
  h.Step();
  At(2026, 12, 24);
  Reopen();
  EXPECT_TRUE(PanelOpen()) << "opening by itself again";
}

TEST_F(Daily, AClaimDatedAfterTodayCountsAsTodaysOnceTheClockIsBehindIt) {
  At(9999, 1, 1);  // a clock set far forward
  Open(0);
  Claim();
  EXPECT_EQ(SavedDays(), 1.0f);
  At(2026, 12, 23);  // the clock set right again
  Reopen();
  EXPECT_FALSE(PanelOpen()) << "the claim counts as today's";
  At(2026, 12, 24);
  Reopen();
  ASSERT_TRUE(PanelOpen()) << "tomorrow's claim is due, not the one of 10000";
  EXPECT_EQ(Card(1).color, economy::kClaimableDay);
  Claim();
  EXPECT_EQ(SavedDays(), 2.0f);
}

TEST_F(Daily, AHomeScreenLeftOpenAcrossMidnightOffersTheNewDaysClaim) {
  At(2026, 12, 23, 23, 58);
  Open(0);
  Claim();
  ASSERT_FALSE(h.Shown("DueMark"));
  h.StepSeconds(30.0f);
  EXPECT_FALSE(h.Shown("DueMark")) << "still the day of the claim";
  At(2026, 12, 24, 0, 0);
  h.StepSeconds(1.5f);
  EXPECT_TRUE(h.Shown("DueMark")) << "the new day's claim is offered without leaving the screen";
  ASSERT_TRUE(h.TapObject("DailyButton"));
  h.StepSeconds(0.6f);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(Card(1).color, economy::kClaimableDay);
  Claim();
  EXPECT_EQ(SavedCoins(), kCoins[0] + kCoins[1]);
  EXPECT_EQ(ml::Prefs::GetInt("_myTimer", -1),
            static_cast<int>(std::trunc(ml::DaysSince1998({2026, 12, 24, 0, 0}))));

  // The panel opened by the control reads the clock too: a day later it offers that day's.
  At(2026, 12, 25, 9, 0);
  ASSERT_TRUE(h.TapObject("DailyButton"));
  h.StepSeconds(0.6f);
  EXPECT_EQ(Card(2).color, economy::kClaimableDay);
}

TEST_F(Daily, AClaimWhoseDayCannotBeStoredGrantsNothingUntilItCan) {
  Open(0, 5);
  ASSERT_TRUE(PanelOpen());
  // The preferences cannot be written (a folder where their temporary file goes), while the
  // save can: granting now would leave the same claim to be made again after a restart.
  const std::filesystem::path blocker = ml::TemporaryPathFor(ml::Prefs::FilePath());
  std::filesystem::create_directory(blocker);
  ASSERT_TRUE(h.TapObject("ClaimButton"));
  h.StepSeconds(0.1f);
  EXPECT_EQ(SavedCoins(), 5);
  EXPECT_TRUE(GameHarness::Logged(
      "Daily reward: the day of the claim cannot be stored, so nothing is claimed",
      ml::Log::Level::Error));
  std::filesystem::remove(blocker);
  h.StepSeconds(0.4f);  // past the press block
  ASSERT_TRUE(h.TapObject("ClaimButton"));
  h.StepSeconds(0.1f);
  EXPECT_EQ(SavedCoins(), 5 + kCoins[0]);
}

// A game killed in the middle of a claim: after the claim's first file write, and after its
// second. Whatever was written, the same day offers at most one claim in all.
TEST(DailyKill, AClaimKilledHalfwayIsNeverClaimedTwiceTheSameDay) {
  ml::TestClock clock{{2026, 12, 23, 12, 0}};
  for (int killAfterWrite : {1, 2}) {
    mltest::TempDir data;
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      // The first game: killed the instant its write number `killAfterWrite` is in place.
      ml::ClockService::SetCurrent(&clock);
      mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false, .dataDir = data.path()}};
      h.WriteSave({.savedInt = 5, .savedFloat = 0, .savedList = {1}});
      h.engine().LoadSceneNow(rules::kHomeBuildIndex);
      h.StepSeconds(0.6f);
      static int writes = 0;
      static int killAt = 0;
      killAt = killAfterWrite;
      ml::SetWriteObserver([](const std::filesystem::path&, bool, const std::string&) {
        if (++writes == killAt) ::_exit(0);
      });
      if (!h.TapObject("ClaimButton")) ::_exit(2);
      h.StepSeconds(1.6f);
      ::_exit(3);  // the claim wrote fewer files than that
    }
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "killed after write " << killAfterWrite;

    // The next start, the same day.
    ml::ClockService::SetCurrent(&clock);
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false, .dataDir = data.path()}};
    const int granted = h.ReadSave()->savedInt > 5 ? 1 : 0;
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.StepSeconds(0.6f);
    const bool offered = h.Find("DailyReward")->GetComponent<NewDailyReward>()->ClaimDue();
    EXPECT_LE(granted + (offered ? 1 : 0), 1) << "killed after write " << killAfterWrite;
    ml::ClockService::SetCurrent(nullptr);
  }
}

TEST(DayNumber, CountsWholeLocalDaysFrom1998) {
  const struct {
    const char* text;
    double days;
  } cases[] = {
      {"1998-01-01T00:00", 0.0},
      {"1998-01-02T12:00", 1.5},
      {"2000-03-01T00:00", 790.0},  // across the leap day of 2000
      {"1997-12-31T18:00", -0.25},
  };
  for (const auto& c : cases) {
    const auto t = ml::ParseLocalDateTime(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_DOUBLE_EQ(ml::DaysSince1998(*t), c.days) << c.text;
  }
  for (const char* bad : {"2026-02-30T10:00", "2026-13-01T00:00", "2026-01-01T24:00",
                          "2026-1-01T00:00", "2026-01-01 00:00", "2026-01-01T00:0x", ""})
    EXPECT_FALSE(ml::ParseLocalDateTime(bad)) << bad;
  EXPECT_EQ(ml::AddSeconds({2026, 12, 31, 23, 59}, 60.0), (ml::LocalDateTime{2027, 1, 1, 0, 0}));
}

}  // namespace
