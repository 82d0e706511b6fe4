// Press buttons, pressed through the harness: the click actions run 0.1 s after the press,
// a second press within 0.3 s is dropped, and the block ends even when the button's own
// action hides it. The level screen's Next control is one of them.

#include <gtest/gtest.h>

#include "gameplay/LevelFixture.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "scenes/kit/Kit.h"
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

}  // namespace
