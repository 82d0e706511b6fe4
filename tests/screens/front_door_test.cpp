// The way into the game, played as a new and as a returning player: the start scene's
// routing and waits, its loading bar, the story, the finale, and a level opened directly.

#include <gtest/gtest.h>

#include "economy/AdManager.h"
#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/Prefs.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/LevelLoader.h"

namespace {

using rules::kHomeBuildIndex;
using rules::kStartBuildIndex;
using rules::kStoryBuildIndex;

class FrontDoor : public ::testing::Test {
 protected:
  // Opens the start scene over `playable` (nullopt: no save file at all).
  void Start(std::optional<std::vector<int>> playable, int coins = 0) {
    if (playable) h.WriteSave({.savedInt = coins, .savedList = *playable});
    h.engine().LoadSceneNow(rules::kStartBuildIndex);
    h.Step();
  }
  int Scene() { return h.engine().activeSceneIndex(); }
  levels::LevelLoader& Loader() {
    return *h.Find("LevelLoader")->GetComponent<levels::LevelLoader>();
  }
  std::string Text(std::string_view path) { return h.Find(path)->GetComponent<ml::Text>()->text; }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(FrontDoor, AFirstRunSavesLevelOneAndShowsTheStoryAfterFiveSeconds) {
  Start(std::nullopt);
  EXPECT_EQ(Loader().startLevel, rules::LevelBuildIndex(1));
  ASSERT_TRUE(h.ReadSave());
  EXPECT_EQ(h.ReadSave()->savedList, std::vector<int>{1}) << "the first run is saved at once";
  h.StepSeconds(4.9f);
  EXPECT_EQ(Scene(), rules::kStartBuildIndex);
  h.StepSeconds(0.2f);
  EXPECT_EQ(Scene(), rules::kStoryBuildIndex);
  EXPECT_TRUE(mltest::GameHarness::Logged("Scene 103: story"));
}

TEST(FrontDoorRuns, ALaterRunGoesHomeAfterFiveSecondsWithPlayOnTheNewestLevel) {
  struct Case {
    std::vector<int> playable;
    int startLevel;
  };
  const Case cases[] = {
      {{1, 2, 3}, 4},               // levels 1 and 2 won: level 3
      {{1, 3, 2}, 3},               // the last entry counts, not the largest
      {{100}, 101},                 // level 100
      {{101}, 2},                   // after level 100: level 1 again
      {{150}, 2},     {{1, 0}, 2},  // entries that name no level (an edited save): level 1,
      {{-7}, 2},                    // never the start or the home scene
  };
  for (const Case& c : cases) {
    mltest::GameHarness run{mltest::HarnessOptions{.loadScene = false}};
    run.WriteSave({.savedInt = 0, .savedList = c.playable});
    run.engine().LoadSceneNow(rules::kStartBuildIndex);
    run.Step();
    EXPECT_EQ(run.Find("LevelLoader")->GetComponent<levels::LevelLoader>()->startLevel,
              c.startLevel)
        << c.playable.back();
    run.StepSeconds(4.9f);
    EXPECT_EQ(run.engine().activeSceneIndex(), rules::kStartBuildIndex);
    run.StepSeconds(0.2f);
    EXPECT_EQ(run.engine().activeSceneIndex(), rules::kHomeBuildIndex) << c.playable.back();
    EXPECT_EQ(fixture::Save().playableLevelList, c.playable) << "a later run saves nothing";
  }
}

TEST_F(FrontDoor, TheBarShowsWholePercentsAndIsFullBeforeTheWaitEnds) {
  Start(std::vector<int>{1, 2});
  EXPECT_EQ(Text("Percent"), "0%");
  auto* bar = h.Find("LoadingBar")->GetComponent<ml::Slider>();
  for (auto [value, shown] :
       {std::pair{0.456f, "45%"}, {0.999f, "99%"}, {1.0f, "100%"}, {0.0f, "0%"}}) {
    bar->SetValueWithoutNotify(value);
    h.Step();
    EXPECT_EQ(Text("Percent"), shown) << value;
  }
  float last = 0.0f;
  for (int frame = 0; frame < 4.7f * 60 && Scene() == rules::kStartBuildIndex; ++frame) {
    h.Step();
    EXPECT_GE(bar->value(), last) << "the bar never goes back";
    last = bar->value();
  }
  EXPECT_EQ(Text("Percent"), "100%");
}

TEST_F(FrontDoor, AFirstRunWalksFromTheStoryIntoLevelOne) {
  Start(std::nullopt);
  h.StepSeconds(5.1f);
  ASSERT_EQ(Scene(), rules::kStoryBuildIndex);
  auto* story = h.Find("Canvas/Story")->GetComponent<ml::Animator>();
  EXPECT_EQ(story->currentState(), "StoryAnim1");
  h.StepSeconds(3.0f);
  ASSERT_TRUE(h.TapObject("NextButton"));
  h.StepSeconds(0.1f);  // Next acts a tenth after the press
  h.Step();
  EXPECT_EQ(story->currentState(), "StoryAnim2");
  // The Play control grows in with the last panel.
  h.StepSeconds(3.0f);
  ASSERT_TRUE(h.TapObject("PlayButton"));
  h.StepSeconds(0.1f);  // Play acts a tenth after the press
  h.Step();
  EXPECT_EQ(Scene(), rules::LevelBuildIndex(1));
}

// The story's Play leads into level 1, whose coin video sits where Play was: a tap meant for
// Play (the second of a double tap, or one that arrives while the level opens) does nothing
// there; a tap once the level has been on screen a moment plays the video.
TEST_F(FrontDoor, ATapMeantForTheStorysPlayDoesNothingInLevelOne) {
  h.WriteSave({.savedInt = 0, .savedList = {1}});
  h.engine().LoadSceneNow(rules::kStoryBuildIndex);
  h.StepSeconds(3.0f);
  ASSERT_TRUE(h.TapObject("NextButton"));
  h.StepSeconds(3.2f);
  const std::optional<ml::Vec2> play = h.ScreenPointOf("PlayButton");
  ASSERT_TRUE(play);
  h.TapScreen(*play);
  h.StepSeconds(0.15f);
  ASSERT_EQ(Scene(), rules::LevelBuildIndex(1));
  ASSERT_TRUE(h.Find("CoinVideoButton"));
  const auto& ads = economy::AdManager::instance;
  ASSERT_TRUE(ads);
  // 0.45 s after the press on Play, 0.35 s after level 1 replaced the story.
  h.StepSeconds(0.25f);
  h.TapScreen(*play);
  h.StepSeconds(0.3f);
  EXPECT_EQ(ads->rewardedAdsIndex, 0) << "the tap meant for Play asked for a video";
  h.StepSeconds(1.0f);
  h.TapScreen(*play);
  h.StepSeconds(0.3f);
  EXPECT_EQ(ads->rewardedAdsIndex, economy::kRewardCoins) << "a later tap is the player's own";
}

TEST(FrontDoorRuns, TheFinaleLeadsHomeAndBackToLevelOneAndTheBackKeyGoesHome) {
  const struct {
    const char* button;  // nullptr: the back key
    int to;
  } cases[] = {{"HomeButton", rules::kHomeBuildIndex},
               {"PlayAgain", rules::LevelBuildIndex(1)},
               {nullptr, rules::kHomeBuildIndex}};
  for (const auto& c : cases) {
    mltest::GameHarness run{mltest::HarnessOptions{.loadScene = false}};
    run.WriteSave({.savedInt = 0, .savedList = {1, 101}});
    run.engine().LoadSceneNow(rules::kAfterLastLevelBuildIndex);
    run.Step(2);
    EXPECT_TRUE(mltest::GameHarness::Logged("Scene 102: finale"));
    if (c.button) {
      ASSERT_TRUE(run.TapObject(c.button)) << c.button;
      run.StepSeconds(0.1f);  // the finale's buttons act a tenth after the press
    } else {
      run.Key(ml::Key::Escape);
    }
    run.Step();
    EXPECT_EQ(run.engine().activeSceneIndex(), c.to) << (c.button ? c.button : "back");
  }
}

// The finale is the wedding of the story: Leo and Mia in their wedding clothes before the vicar;
// the bells swing, petals fall, and the couple step in and turn to each other.
TEST_F(FrontDoor, TheFinaleIsAWeddingThatMoves) {
  h.engine().LoadSceneNow(rules::kAfterLastLevelBuildIndex);
  h.Step(2);
  auto image = [&](const char* name) { return h.Find(name)->GetComponent<ml::Image>(); };
  EXPECT_EQ(image("Leo")->sprite.key, "happy-leo-wedding");
  EXPECT_EQ(image("Mia")->sprite.key, "happy-mia-wedding");
  EXPECT_EQ(image("Vicar")->sprite.key, "happy-vicar-wedding");
  auto x = [&](const char* name) {
    return h.Find(name)->GetComponent<ml::RectTransform>()->anchoredPosition.x;
  };
  const float apart = x("Mia") - x("Leo");
  const float bell = h.Find("BellLeft")->transform().localRotation;
  const float petal = h.Find("Petal1")->GetComponent<ml::RectTransform>()->anchoredPosition.y;
  EXPECT_EQ(h.Find("Heart")->transform().localScale.x, 0.0f);
  h.StepSeconds(3.0f);
  EXPECT_LT(x("Mia") - x("Leo"), apart - 50.0f) << "the couple step in to each other";
  EXPECT_LT(h.Find("Leo")->transform().localRotation, -1.0f) << "Leo leans to Mia";
  EXPECT_GT(h.Find("Mia")->transform().localRotation, 1.0f) << "and Mia to Leo";
  EXPECT_GT(h.Find("Heart")->transform().localScale.x, 0.9f);
  h.StepSeconds(0.3f);
  EXPECT_NE(h.Find("BellLeft")->transform().localRotation, bell) << "the bells swing";
  EXPECT_NE(h.Find("Petal1")->GetComponent<ml::RectTransform>()->anchoredPosition.y, petal);
}

// The story's back key does what its controls do next: Next in the first half, Play after.
TEST_F(FrontDoor, TheStorysBackKeyDoesWhatItsControlsDoNext) {
  h.WriteSave({.savedInt = 0, .savedList = {1}});
  h.engine().LoadSceneNow(rules::kStoryBuildIndex);
  h.StepSeconds(0.5f);
  auto* story = h.Find("Canvas/Story")->GetComponent<ml::Animator>();
  ASSERT_EQ(story->currentState(), "StoryAnim1");
  h.Key(ml::Key::Escape);
  h.Step();
  EXPECT_EQ(story->currentState(), "StoryAnim2");
  EXPECT_EQ(Scene(), rules::kStoryBuildIndex);
  h.StepSeconds(0.5f);
  h.Key(ml::Key::Escape);
  h.Step();
  EXPECT_EQ(Scene(), rules::LevelBuildIndex(1));
}

// After the finale the game starts again at level 1, and home's Play says so.
TEST_F(FrontDoor, AfterTheFinaleHomesPlaySaysPlayAgain) {
  h.WriteSave({.savedInt = 0, .savedList = {1, 2, 3, 101}});
  ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.Step(2);
  EXPECT_EQ(Text("Canvas/PlayButton/Caption"), "Play again");
  EXPECT_EQ(Text("Canvas/PlayButton/Level"), "From level 1");
  ASSERT_TRUE(h.TapObject("PlayButton"));
  h.StepSeconds(0.1f);
  h.Step();
  EXPECT_EQ(Scene(), rules::LevelBuildIndex(1));
}

TEST_F(FrontDoor, ALevelOpenedDirectlyReadsTheSaveAndWritesNothingOverIt) {
  h.WriteSave({.savedInt = 50, .savedList = {1, 2}});
  h.engine().LoadSceneNow(rules::LevelBuildIndex(2));
  h.Step(2);
  EXPECT_EQ(fixture::Save().coins, 50);
  EXPECT_EQ(fixture::Save().playableLevelList, (std::vector<int>{1, 2}));
  EXPECT_EQ(Text("CoinText"), "50");
  EXPECT_FALSE(mltest::GameHarness::Logged("Game data saved!")) << "opening a level saves nothing";
}

}  // namespace
