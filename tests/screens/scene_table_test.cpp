// The scene table: every level file has its scene, and after the last level there is comes
// "the end, for now", which leads back to level 1 (after level 100, the finale).

#include <gtest/gtest.h>

#include "economy/AdManager.h"
#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/Prefs.h"
#include "rules/LevelNumbers.h"
#include "screens/level/LevelScene.h"
#include "shell/PopUpStack.h"

namespace {

TEST(SceneTable, EveryLevelFileHasItsSceneAndTheEndLeadsBackToLevelOne) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  for (int level : scenes::AvailableLevels()) {
    const ml::SceneTable::Entry* e = h.engine().scenes().Find(rules::LevelBuildIndex(level));
    ASSERT_NE(e, nullptr) << level;
    EXPECT_EQ(e->name, fmt::format("Level {}", level));
  }
  const int last = scenes::AvailableLevels().back();
  // With every level there, the level after the last one is the finale (the front-door tests).
  if (last >= rules::kLastLevel) return;
  for (int index : {rules::LevelBuildIndex(last + 1)}) {
    h.engine().LoadSceneNow(index);
    h.Step(2);
    EXPECT_EQ(h.engine().activeSceneName(), "The end, for now");
    ASSERT_TRUE(h.TapObject("PlayAgain")) << index;
    h.StepSeconds(0.1f);  // PlayAgain acts a tenth after the press
    h.Step();
    EXPECT_EQ(h.engine().activeSceneIndex(), rules::LevelBuildIndex(1));
  }
}

TEST(SceneTable, WhicheverSceneARunStartsInHasOneSaveRecordAndOneAdvertManager) {
  for (int first :
       {rules::kStartBuildIndex, rules::LevelBuildIndex(1), rules::kAfterLastLevelBuildIndex}) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    h.engine().LoadSceneNow(first);
    h.Step(2);
    ml::Ref<persistence::SaveSystem> save = persistence::SaveSystem::instance;
    ml::Ref<economy::AdManager> ads = economy::AdManager::instance;
    ASSERT_TRUE(save) << first;
    ASSERT_TRUE(ads) << first;
    // The next scene brings copies of its own, which give way to the first ones.
    h.engine().LoadSceneNow(rules::LevelBuildIndex(2));
    h.Step(2);
    EXPECT_EQ(persistence::SaveSystem::instance, save) << first;
    EXPECT_EQ(economy::AdManager::instance, ads) << first;
    EXPECT_EQ(h.engine().FindAll<persistence::SaveSystem>(true).size(), 1u) << first;
    EXPECT_EQ(h.engine().FindAll<economy::AdManager>(true).size(), 1u) << first;
  }
}

// What one back press on a bare screen does, scene by scene, as the table says: the start scene
// waits for its loading, home asks to quit, a level opens its settings, and the finale, the
// doodle pad opened on its own and the album go home.
TEST(SceneTable, EachScenesBackKeyDoesWhatItsEntrySays) {
  struct Case {
    int scene;
    int after;          // the scene a frame after the press
    const char* shown;  // shown after it (nullptr: nothing to look for)
  };
  const Case cases[] = {
      {rules::kStartBuildIndex, rules::kStartBuildIndex, nullptr},
      {rules::kHomeBuildIndex, rules::kHomeBuildIndex, "QuitPrompt"},
      {rules::LevelBuildIndex(3), rules::LevelBuildIndex(3), "SettingsPanel"},
      {rules::kAfterLastLevelBuildIndex, rules::kHomeBuildIndex, nullptr},
      {rules::kDoodleBuildIndex, rules::kHomeBuildIndex, nullptr},
      {rules::kAlbumBuildIndex, rules::kHomeBuildIndex, nullptr},
  };
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    h.WriteSave({.savedInt = 0, .savedList = {1, 2, 3}});
    // Today's daily reward claimed: its calendar does not open over the home screen.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(c.scene);
    h.Step(2);
    ASSERT_EQ(shell::TopmostOpen(h.engine()), nullptr) << c.scene << ": a bare screen";
    h.Key(ml::Key::Escape);
    h.Step();
    EXPECT_EQ(h.engine().activeSceneIndex(), c.after) << c.scene;
    if (c.shown) {
      EXPECT_TRUE(h.Shown(c.shown)) << c.scene;
    }
    EXPECT_FALSE(h.engine().quitRequested()) << c.scene;
  }
}

}  // namespace
