// The coin rules, played on the small fixture level: what each way of earning and spending
// does to the balance, the file and the counter, and the order in which it saves and logs.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/AdManager.h"
#include "economy/UIController.h"
#include "economy/Wallet.h"
#include "gameplay/LevelFixture.h"
#include "platform/services/RewardedAdScriptedService.h"
#include "platform/ui/Text.h"
#include "screens/AdManagerObject.h"
#include "screens/level/LevelScreen.h"

namespace {

using economy::Wallet;
using fixture::Hud;
using fixture::Save;

constexpr int kMax = std::numeric_limits<int>::max();

// Something that earns coins for later, such as a reward calendar.
class Owner : public ml::Component {};

int SavedBalance(const mltest::GameHarness& h) {
  auto saved = h.ReadSave();
  return saved ? saved->savedInt : -1;
}
std::string CoinLabel(mltest::GameHarness& h) {
  return h.Find("CoinText")->GetComponent<ml::Text>()->text;
}

// A run on the fixture level at `buildIndex` with `coins`, its videos from a scripted service.
struct Game {
  Game(int buildIndex, int coins, std::vector<int> playable = {1}) {
    service->autoLoad = true;
    h.WriteSave({.savedInt = coins, .savedList = std::move(playable)});
    scenes::AddAdManager(h.engine(), service);
    fixture::Boot(h, buildIndex);
  }
  // The log lines since the last call that are about coins and saving, in order.
  std::vector<std::string> Lines() {
    static const std::vector<std::string> kWatched = {
        "Game data saved!", "Ta Daaa !! Game Win", "Added coin reward when out of coin",
        "A video reward of 20 coins found no save record to keep them in"};
    std::vector<std::string> out;
    const auto all = ml::Log::Captured();
    for (size_t i = seen; i < all.size(); ++i)
      if (std::find(kWatched.begin(), kWatched.end(), all[i].text) != kWatched.end())
        out.push_back(all[i].text);
    seen = all.size();
    return out;
  }
  void WatchCoinVideo(std::string_view button = "Canvas/CoinVideoButton") {
    ASSERT_TRUE(h.TapObject(button)) << button;
    h.StepSeconds(0.1f);  // the video button acts a tenth after the press
    service->RaiseReward(service->Latest("local/rewarded/coin"));
    h.Step();
    h.StepSeconds(0.35f);
  }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  std::shared_ptr<ml::RewardedAdScriptedService> service =
      std::make_shared<ml::RewardedAdScriptedService>(h.engine());
  size_t seen = 0;
};

TEST(Wallet, EachCoinChangeSavesAndCountsInItsOwnOrder) {
  const std::vector<std::string> kSaved = {"Game data saved!"};
  struct Case {
    const char* what;
    int buildIndex;
    int coins;
    std::function<void(Game&)> act;
    int after;
    std::vector<std::string> lines;
    float counterTarget;
  };
  const Case cases[] = {
      // One save for the win and its bonus, before the win is announced; the celebration
      // saves once more half a second later.
      {"first win of level 5",
       6,
       0,
       [](Game& r) {
         fixture::DrawSolution(r.h);
         r.h.StepSeconds(0.6f);
       },
       10,
       {"Game data saved!", "Ta Daaa !! Game Win", "Game data saved!"},
       10.0f},
      // The level is saved, then the bonus.
      {"first skip of level 10",
       11,
       0,
       [](Game& r) { fixture::LevelScreen(r.h).Skip(); },
       10,
       {"Game data saved!", "Game data saved!"},
       10.0f},
      {"hint", 3, 25,
       [](Game& r) {
         ASSERT_TRUE(r.h.TapObject("HintButton"));
         r.h.StepSeconds(0.1f);  // the hint acts a tenth after the press
       },
       5, kSaved, 5.0f},
      {"coin video",
       3,
       0,
       [](Game& r) { r.WatchCoinVideo(); },
       20,
       {"Game data saved!", "Added coin reward when out of coin"},
       20.0f},
  };
  for (const Case& c : cases) {
    Game run(c.buildIndex, c.coins);
    run.Lines();
    c.act(run);
    EXPECT_EQ(run.Lines(), c.lines) << c.what;
    EXPECT_EQ(Save().coins, c.after) << c.what;
    EXPECT_EQ(SavedBalance(run.h), c.after) << c.what;
    EXPECT_FLOAT_EQ(Hud().designedValue, c.counterTarget) << c.what;
  }
}

TEST(Wallet, BonusesAndRewardsStopAtTheLargestBalance) {
  struct Case {
    const char* what;
    int buildIndex;
    std::function<void(Game&)> act;
  };
  const Case cases[] = {
      {"first win of level 5", 6, [](Game& r) { fixture::DrawSolution(r.h); }},
      {"first skip of level 10", 11, [](Game& r) { fixture::LevelScreen(r.h).Skip(); }},
      {"coin video", 3, [](Game& r) { r.WatchCoinVideo(); }},
  };
  for (const Case& c : cases) {
    Game run(c.buildIndex, kMax - 3);
    c.act(run);
    EXPECT_EQ(Save().coins, kMax) << c.what;
    EXPECT_EQ(SavedBalance(run.h), kMax) << c.what;
  }
}

TEST(Wallet, ANegativeBalanceFromAnEditedSaveIsNothingToSpend) {
  Game run(3, -50);
  EXPECT_EQ(CoinLabel(run.h), "0");
  ASSERT_TRUE(run.h.TapObject("HintButton"));
  run.h.StepSeconds(0.1f);  // the hint acts a tenth after the press
  EXPECT_TRUE(run.h.Shown("PopUpNoMoney"));
  EXPECT_FALSE(run.h.Shown("hintImage"));
  EXPECT_EQ(Save().coins, -50) << "kept as stored until the next change";
  EXPECT_EQ(SavedBalance(run.h), -50);
  // Earning counts from nothing.
  run.WatchCoinVideo("Canvas/PopUpNoMoney/Card/Watch");
  EXPECT_EQ(Save().coins, 20);
  EXPECT_EQ(SavedBalance(run.h), 20);
  EXPECT_FLOAT_EQ(Hud().designedValue, 20.0f);
}

TEST(Wallet, EarningLaterSavesAtOnceAndCountsUpASecondLaterWhileItsOwnerLives) {
  for (bool ownerStays : {true, false}) {
    Game run(3, 20);
    ml::GameObject* owner = run.h.engine().CreateObject("Calendar");
    auto* component = owner->AddComponent<Owner>();
    ASSERT_TRUE(Wallet::EarnLater(*component, 15));
    EXPECT_EQ(Save().coins, 35);
    EXPECT_EQ(SavedBalance(run.h), 35);
    run.h.StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(Hud().designedValue, 20.0f);
    if (!ownerStays) run.h.engine().Destroy(owner);
    run.h.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Hud().designedValue, ownerStays ? 35.0f : 20.0f) << ownerStays;
    EXPECT_EQ(Save().coins, 35);
  }
}

TEST(Wallet, WithNoSaveRecordNothingChanges) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  ml::Component* owner = h.engine().CreateObject("Owner")->AddComponent<Owner>();
  EXPECT_EQ(Wallet::Balance(), 0);
  EXPECT_FALSE(Wallet::CanSpend(0));
  EXPECT_FALSE(Wallet::Earn(10));
  EXPECT_FALSE(Wallet::EarnLater(*owner, 10));
  EXPECT_FALSE(Wallet::Spend(0));
  EXPECT_FALSE(h.Logged("Game data saved!"));
}

TEST(CoinLabel, ShowsTheBalancesDigitsOnceTheCounterStandsAtIt) {
  const struct {
    float current, target;
    int balance;
    const char* shown;
  } cases[] = {
      {16777216.0f, 16777216.0f, 16777217, "16777217"},  // no float holds 16,777,217
      {2147483648.0f, 2147483648.0f, kMax, "2147483647"},
      {16777196.0f, 16777196.0f, 16777197, "16777197"},  // 20 spent from 16,777,217
      {20.0f, 20.0f, 35, "20"},                          // 15 coins earned for later: not shown yet
      {100.4f, 200.0f, 200, "100"},                      // counting up
      {3e9f, 3e9f, 5, "2147483647"},                     // never a number no balance can be
      {-4.0f, 0.0f, 10, "0"},
      {35.0f, 35.0f, 0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(economy::CoinLabelText(c.current, c.target, c.balance), c.shown) << c.balance;
}

}  // namespace
