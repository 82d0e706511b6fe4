// Press buttons, pressed through the harness: the click actions run 0.1 s after the press,
// a second press within 0.3 s is dropped, and the block ends even when the button's own
// action hides it. The game's controls that a double tap could harm are press buttons: a
// double tap on each runs its actions once, and a swipe over the level picker's pages opens
// no level.

#include <gtest/gtest.h>

#include <functional>

#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/anim/Animator.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/Kit.h"
#include "screens/kit/ScrollSnapRect.h"
#include "shell/NormalButton.h"

namespace {

namespace kit = scenes::kit;

struct Fixture {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  kit::Screen ui = kit::MakeScreen(h.engine());
  shell::AnimateButton* button = kit::MakePressButton(
      ui, ui.canvas,
      {.name = "Press", .place = {.size = {300, 200}}, .caption = "Go", .onClick = [this] {
         ++runs;
       }});
  int runs = 0;

  Fixture() { h.Step(); }
};

TEST(PressButton, ActionsRunOnceATenthAfterThePressAndAgainOnlyAfterTheBlock) {
  struct Case {
    float gap;  // seconds between the two taps
    int runs;
  };
  for (Case c : {Case{0.2f, 1}, Case{0.35f, 2}}) {
    Fixture f;
    ASSERT_TRUE(f.h.TapObject("Press"));
    EXPECT_EQ(f.runs, 0) << "nothing at the press itself";
    f.h.StepSeconds(0.1f);
    EXPECT_EQ(f.runs, 1) << "the actions 0.1 s after the press";
    f.h.StepSeconds(c.gap - 0.1f);
    ASSERT_TRUE(f.h.TapObject("Press"));
    f.h.StepSeconds(0.5f);
    EXPECT_EQ(f.runs, c.runs) << "taps " << c.gap << " s apart";
  }
}

TEST(PressButton, PressingFiresThePressedTriggerAtOnce) {
  Fixture f;
  f.h.Down(270, 480);
  EXPECT_EQ(f.button->gameObject().GetComponent<ml::Animator>()->currentState(), "Pressed");
  EXPECT_TRUE(f.button->blockInput);
  // Letting go before the tenth has passed does not cancel the click.
  f.h.Up();
  f.h.StepSeconds(0.2f);
  EXPECT_EQ(f.runs, 1);
}

TEST(PressButton, ASecondaryPressDoesNothingAndDoesNotBlock) {
  Fixture f;
  ml::PointerEvent e;
  e.button = ml::PointerButton::Secondary;
  f.button->OnPointerDown(e);
  EXPECT_FALSE(f.button->blockInput);
  f.h.StepSeconds(0.2f);
  EXPECT_EQ(f.runs, 0);
}

TEST(PressButton, TheBlockEndsWhenTheButtonsOwnActionHidesIt) {
  Fixture f;
  f.button->onClick().AddListener([&f] { f.button->gameObject().SetActive(false); });
  ASSERT_TRUE(f.h.TapObject("Press"));
  f.h.StepSeconds(0.15f);
  ASSERT_EQ(f.runs, 1);
  ASSERT_FALSE(f.h.Shown("Press"));

  // Shown again before the block is over: still blocked until 0.3 s after the press.
  f.button->gameObject().SetActive(true);
  ASSERT_TRUE(f.h.TapObject("Press"));
  f.h.StepSeconds(0.2f);
  EXPECT_EQ(f.runs, 1) << "a press inside the block is dropped";

  // Hidden and shown once more, well after the block: it takes presses again.
  f.button->gameObject().SetActive(false);
  f.h.StepSeconds(0.5f);
  f.button->gameObject().SetActive(true);
  ASSERT_TRUE(f.h.TapObject("Press"));
  f.h.StepSeconds(0.2f);
  EXPECT_EQ(f.runs, 2) << "the block ended although its routine died with the hidden button";
}

TEST(PressButton, ADoubleTapOnNextMovesOnOnceAndActsATenthAfterThePress) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  h.WriteSave({.savedInt = 0, .savedList = {1}});
  for (int i = 5; i >= 4; --i) fixture::Boot(h, i);
  fixture::DrawSolution(h);
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.Shown("NextLevel"));
  auto* next = h.Find("NextLevel")->GetComponent<shell::AnimateButton>();
  ASSERT_NE(next, nullptr) << "Next is a press button";
  int runs = 0;
  next->onClick().AddListener([&runs] { ++runs; });
  ASSERT_TRUE(h.TapObject("NextLevel"));
  h.StepSeconds(0.15f);
  ASSERT_TRUE(h.TapObject("NextLevel"));
  h.StepSeconds(0.1f);
  EXPECT_EQ(runs, 1) << "the second tap, 0.15 s after the first, is dropped";
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 5) << "one level on, not two";
}

// The home screen with `coins` and levels 1 to 3 playable; the daily calendar stays shut
// unless `daily` (a first run's calendar opens by itself).
void OpenHome(mltest::GameHarness& h, int coins, bool daily = false) {
  h.WriteSave({.savedInt = coins, .savedList = {1, 2, 3}});
  if (!daily) ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.StepSeconds(0.6f);
}

void OpenPicker(mltest::GameHarness& h) {
  ASSERT_TRUE(h.TapObject("LevelsButton"));
  h.Step();
  h.Find("LevelPages")->GetComponent<levels::ScrollSnapRect>()->SetPage(0);
  h.Step();
}

TEST(PressButton, ADoubleTapOnTheGamesControlsRunsTheirActionsOnce) {
  struct Case {
    const char* button;
    std::function<void(mltest::GameHarness&)> open;
    int frames;  // from the first tap's press to the second's
  };
  const Case cases[] = {
      {"Canvas/SkipVideoButton", [](auto& h) { fixture::Boot(h, 3); }, 12},
      {"Canvas/CoinVideoButton", [](auto& h) { fixture::Boot(h, 3); }, 3},
      {"Canvas/HintButton", [](auto& h) { fixture::Boot(h, 3); }, 3},
      // Buy goes once bought, a level button and Play with their scene: the second tap
      // comes before the first one's action.
      {"Canvas/homeDecorPanel/homeDecorList/WindowRow/WindowItem2/Buy",
       [](auto& h) {
         OpenHome(h, 250);
         ASSERT_TRUE(h.TapObject("DecorShopButton"));
         h.StepSeconds(0.5f);
       },
       3},
      {"Level2",
       [](auto& h) {
         OpenHome(h, 0);
         OpenPicker(h);
       },
       3},
      {"PlayButton", [](auto& h) { OpenHome(h, 0); }, 3},
      {"ClaimButton", [](auto& h) { OpenHome(h, 0, true); }, 12},
  };
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    c.open(h);
    ml::GameObject* obj = h.Find(c.button);
    ASSERT_NE(obj, nullptr) << c.button;
    auto* button = obj->GetComponent<shell::NormalButton>();
    ASSERT_NE(button, nullptr) << c.button << " is a press button";
    int runs = 0;
    button->onClick().AddListener([&runs] { ++runs; });
    ASSERT_TRUE(h.TapObject(c.button)) << c.button;
    h.Step(c.frames - 2);
    ASSERT_TRUE(h.TapObject(c.button)) << c.button << ": the second tap";
    h.StepSeconds(0.5f);
    EXPECT_EQ(runs, 1) << c.button;
  }
}

TEST(PressButton, ALevelButtonOpensItsLevelOnATapButNotOnASwipeThatStartsOnIt) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  OpenHome(h, 0);
  OpenPicker(h);
  const ml::Vec2 at = *h.ScreenPointOf("Level2");
  const float y = static_cast<float>(h.size().h) - at.y;
  h.Drag({at.x, y}, {at.x - 250.0f, y});
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex) << "the swipe opened a level";

  h.Find("LevelPages")->GetComponent<levels::ScrollSnapRect>()->SetPage(0);
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.TapObject("Level2"));
  h.StepSeconds(0.1f);
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::LevelBuildIndex(2));
}

}  // namespace
