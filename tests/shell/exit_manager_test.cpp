// The back key on the home screen, pressed through the harness: the first press shows the
// quit prompt for 3 s, a second one inside that window quits, and other scenes are left alone.

#include <gtest/gtest.h>

#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "levels/LevelNumbers.h"
#include "platform/Prefs.h"
#include "shell/ExitManager.h"

namespace {

constexpr const char* kFirstPress = "Back Button pressed for the first time";

class HomeBack : public ::testing::Test {
 protected:
  void SetUp() override {
    h.WriteSave({.savedInt = 0, .savedList = {1}});
    // Today's daily reward is claimed, so its calendar does not open over the home screen.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(levels::kHomeBuildIndex);
    h.Step(2);
  }
  void Back() { h.Key(ml::Key::Escape); }
  bool Quit() { return h.engine().quitRequested(); }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(HomeBack, OnePressShowsThePromptForThreeSecondsAndTheNextPressStartsOver) {
  ASSERT_FALSE(h.Shown("QuitPrompt"));
  Back();
  EXPECT_TRUE(h.Shown("QuitPrompt"));
  EXPECT_EQ(ml::Log::Count(kFirstPress), 1);
  h.StepSeconds(2.9f);
  EXPECT_TRUE(h.Shown("QuitPrompt")) << "still inside the 3 s";
  h.StepSeconds(0.2f);
  EXPECT_FALSE(h.Shown("QuitPrompt")) << "gone after 3 s";
  EXPECT_FALSE(Quit());

  Back();
  EXPECT_TRUE(h.Shown("QuitPrompt"));
  EXPECT_EQ(ml::Log::Count(kFirstPress), 2) << "a new first press";
  EXPECT_FALSE(Quit());
}

TEST_F(HomeBack, ASecondPressWithinThreeSecondsQuits) {
  Back();
  h.StepSeconds(2.8f);
  ASSERT_FALSE(Quit());
  Back();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ml::Log::Count(kFirstPress), 1);
}

TEST_F(HomeBack, ThePromptsButtonsQuitOrCloseIt) {
  Back();
  ASSERT_TRUE(h.TapObject("Canvas/QuitPrompt/Card/Stay"));
  h.StepSeconds(0.2f);
  EXPECT_FALSE(h.Shown("QuitPrompt"));
  // Stay ended the count: this press is a first press again, not a quit.
  Back();
  EXPECT_FALSE(Quit());
  EXPECT_TRUE(h.Shown("QuitPrompt"));
  EXPECT_EQ(ml::Log::Count(kFirstPress), 2);

  ASSERT_TRUE(h.TapObject("Canvas/QuitPrompt/Card/Quit"));
  h.StepSeconds(0.2f);
  EXPECT_TRUE(Quit());
}

TEST_F(HomeBack, TheSettingsPanelsQuitControlQuits) {
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/Quit"));
  h.Step();
  EXPECT_TRUE(Quit());
}

TEST(Back, InAnyOtherSceneTheQuitPromptStaysAway) {
  {
    // A level: back belongs to the level screen there.
    mltest::GameHarness level(levels::LevelBuildIndex(1));
    level.Step(2);
    level.Key(ml::Key::Escape);
    level.StepSeconds(0.5f);
    level.Key(ml::Key::Escape);
    EXPECT_FALSE(level.engine().quitRequested());
    EXPECT_EQ(ml::Log::Count(kFirstPress), 0);
  }

  // The component itself, in a scene that is not the home scene.
  mltest::GameHarness bare(mltest::HarnessOptions{.loadScene = false});
  ml::GameObject* prompt = bare.engine().CreateObject("Prompt");
  prompt->SetActive(false);
  auto* exit = bare.engine().CreateObject("Exit")->AddComponent<shell::ExitManager>();
  exit->quitObject = prompt;
  bare.Step();
  for (int i = 0; i < 2; ++i) bare.Key(ml::Key::Escape);
  EXPECT_FALSE(exit->clickedBefore);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_FALSE(bare.engine().quitRequested());
}

}  // namespace
