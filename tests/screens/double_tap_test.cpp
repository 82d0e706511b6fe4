// Double and triple taps, as a hasty player makes them, reach only the control the first tap
// was meant for: a tap that opens the decor shop buys nothing in it, a tap that closes a video
// or a panel opens nothing under it, and Restart reloads the level once.

#include <gtest/gtest.h>

#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/Prefs.h"
#include "platform/services/RewardedAdOverlay.h"
#include "platform/ui/EventSystem.h"
#include "rules/LevelNumbers.h"

namespace {

// Whether `obj` is `root` or inside it.
bool Within(const ml::GameObject* obj, const ml::GameObject* root) {
  for (; obj; obj = obj->parent())
    if (obj == root) return true;
  return false;
}

class DoubleTap : public ::testing::Test {
 protected:
  void Home(int coins) {
    h.WriteSave({.savedInt = coins, .savedList = {1, 2}});
    // Today's daily reward is claimed, so its calendar does not open by itself.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
  }
  // Where `name` is now, in y-up screen pixels; fails the test when it is not shown.
  ml::Vec2 At(std::string_view name) {
    auto p = h.ScreenPointOf(name);
    EXPECT_TRUE(p) << name;
    return p.value_or(ml::Vec2{});
  }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(DoubleTap, OnTheShopButtonBuysNothingAndALaterTapStillBuys) {
  Home(500);
  const ml::Vec2 shop = At("DecorShopButton");
  h.TapScreen(shop);
  h.Step(18);  // a slow double tap: the shop has slid in under the finger
  h.TapScreen(shop);
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.Shown("homeDecorPanel"));
  auto save = h.ReadSave();
  ASSERT_TRUE(save);
  EXPECT_EQ(save->savedInt, 500) << "the double tap bought something";
  EXPECT_TRUE(save->wallSavedList.empty());

  // The item under the finger is a real one: a deliberate tap buys it.
  ASSERT_TRUE(Within(ml::EventSystem::current().Raycast(shop), h.Find("homeDecorPanel")));
  h.TapScreen(shop);
  h.StepSeconds(0.5f);
  save = h.ReadSave();
  ASSERT_TRUE(save);
  EXPECT_LT(save->savedInt, 500) << "a tap on an item once the shop is open buys it";
}

TEST_F(DoubleTap, OnAPanelsBackArrowOpensNothingUnderIt) {
  const struct {
    const char* open;
    const char* panel;
    const char* back;
  } cases[] = {{"LevelsButton", "levelPicker", "CloseLevels"},
               {"DecorShopButton", "homeDecorPanel", "ClosehomeDecorPanel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    Home(500);
    ASSERT_TRUE(h.TapObject(c.open));
    h.StepSeconds(0.6f);
    ASSERT_TRUE(h.Shown(c.panel));
    const ml::Vec2 back = At(c.back);
    h.TapScreen(back);
    h.TapScreen(back);
    h.StepSeconds(1.0f);
    // The panel is gone and the calendar lies under the arrow.
    ASSERT_TRUE(Within(ml::EventSystem::current().Raycast(back), h.Find("DailyButton")));
    EXPECT_EQ(h.Find("dailyPanel")->transform().localScale.x, 0.0f)
        << "the second tap opened the daily reward under the arrow";
    EXPECT_FALSE(h.Shown("SettingsPanel"));
  }
}

TEST_F(DoubleTap, OnTheVideosCloseOpensNoSettings) {
  for (const int scene : {rules::kHomeBuildIndex, 3}) {
    SCOPED_TRACE(scene);
    if (scene == rules::kHomeBuildIndex)
      Home(0);
    else
      fixture::Boot(h, scene);
    ml::RewardedAdOverlay::Open(h.engine(), "test/video", 5.0f);
    h.Step(2);
    const ml::Vec2 x = At("RewardedAdOverlay/Close");
    h.TapScreen(x);
    h.TapScreen(x);
    h.StepSeconds(1.0f);
    EXPECT_EQ(h.Find("RewardedAdOverlay"), nullptr);
    EXPECT_FALSE(h.Shown("SettingsPanel")) << "the second tap opened the settings";
  }
}

TEST_F(DoubleTap, ThreeFastTapsOnRestartReloadTheLevelOnce) {
  fixture::Boot(h, 4);
  const int loads = ml::Log::Count("Scene 4: Fixture");
  const ml::Vec2 restart = At("RestartButton");
  h.TapScreen(restart);
  h.TapScreen(restart);
  h.Step(2);
  h.TapScreen(restart);
  h.StepSeconds(1.0f);
  EXPECT_EQ(ml::Log::Count("Scene 4: Fixture"), loads + 1);
  EXPECT_EQ(h.engine().activeSceneIndex(), 4);
}

}  // namespace
