// The back key on the home screen, pressed through the harness: the first press shows the
// quit prompt for 3 s, a second one inside that window quits, and other scenes are left alone.

#include <gtest/gtest.h>

#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/Prefs.h"
#include "rules/LevelNumbers.h"
#include "shell/ExitManager.h"

namespace {

constexpr const char* kFirstPress = "Back Button pressed for the first time";

class HomeBack : public ::testing::Test {
 protected:
  void Open(bool claimedToday) {
    h.WriteSave({.savedInt = 0, .savedList = {1}});
    // With today's daily reward claimed, its calendar does not open over the home screen.
    if (claimedToday) ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
  }
  void Back() { h.Key(ml::Key::Escape); }
  bool Quit() { return h.engine().quitRequested(); }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(HomeBack, OnePressShowsThePromptForThreeSecondsAndTheNextPressStartsOver) {
  Open(true);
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
  Open(true);
  Back();
  h.StepSeconds(2.8f);
  ASSERT_FALSE(Quit());
  Back();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ml::Log::Count(kFirstPress), 1);
}

TEST_F(HomeBack, ThePromptsButtonsQuitOrCloseIt) {
  Open(true);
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
  Open(true);
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/Quit"));
  h.Step();
  EXPECT_TRUE(Quit());
}

TEST_F(HomeBack, BackClosesAnOpenPanelBeforeItAsksToQuit) {
  Open(true);
  // The settings pop-up.
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  ASSERT_TRUE(h.Shown("SettingsPanel"));
  Back();
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  EXPECT_FALSE(h.Shown("QuitPrompt"));
  // The level picker, which slides in.
  ASSERT_TRUE(h.TapObject("LevelsButton"));
  h.Step();
  ASSERT_TRUE(h.ScreenPointOf("Level1"));
  Back();
  h.Step();
  EXPECT_GT(h.ScreenPointOf("Level1")->x, static_cast<float>(h.size().w));
  EXPECT_FALSE(h.Shown("QuitPrompt"));
  EXPECT_EQ(ml::Log::Count(kFirstPress), 0);
  // Nothing open: now back asks.
  Back();
  EXPECT_TRUE(h.Shown("QuitPrompt"));
}

TEST_F(HomeBack, BackClosesTheDailyRewardThatOpenedByItself) {
  Open(false);
  auto* daily = h.Find("DailyReward")->GetComponent<economy::NewDailyReward>();
  ASSERT_TRUE(daily->containerDaily->enabled()) << "a claim is due: the calendar is open";
  Back();
  EXPECT_FALSE(daily->containerDaily->enabled());
  EXPECT_FALSE(h.Shown("QuitPrompt"));
  Back();
  EXPECT_TRUE(h.Shown("QuitPrompt"));
}

// Where the game has no quit (the web page), back closes what is open and otherwise does
// nothing, however often it is pressed: the game never ends.
TEST_F(HomeBack, WithoutAQuitBackOnlyClosesWhatIsOpen) {
  Open(true);
  h.Find("Exit")->GetComponent<shell::ExitManager>()->quits = false;
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  ASSERT_TRUE(h.Shown("SettingsPanel"));
  Back();
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  for (int i = 0; i < 3; ++i) {
    Back();
    h.StepSeconds(0.3f);
  }
  EXPECT_FALSE(h.Shown("QuitPrompt"));
  EXPECT_FALSE(Quit());
  EXPECT_EQ(ml::Log::Count(kFirstPress), 0);
  // The home screen still answers a tap.
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  EXPECT_TRUE(h.Shown("SettingsPanel"));
}

TEST(Back, InAnyOtherSceneTheQuitPromptStaysAway) {
  {
    // A level: back belongs to the level screen there.
    mltest::GameHarness level(rules::LevelBuildIndex(1));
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
