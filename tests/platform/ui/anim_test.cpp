// Tweens and animators, stepped with fixed frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UiScene.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"

namespace {

using ml::Vec2;

// Runs `action` in its object's every-frame step of the next frame, once, as game code does.
struct Once : ml::Component {
  std::function<void()> action;
  void Update() override {
    // The function is moved out before it is called, so it runs once and may itself set a new
    // action for a later frame without that being wiped.
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

// Steps one frame before returning, so the action has already run and may capture the caller's
// locals by reference. One Once on the canvas object is reused for every call in a scene.
void InNextFrame(mltest::UiScene& ui, std::function<void()> action) {
  auto* once = ui.canvasObject->GetComponent<Once>();
  if (!once) once = ui.canvasObject->AddComponent<Once>();
  once->action = std::move(action);
  ui.game.Step();
}

constexpr float kDt = 0.05f;

TEST(Tween, StartMiddleAndEndWithTheOutQuadEase) {
  mltest::UiScene ui;
  ml::RectTransform* panel = ui.Rect("Panel", {0.5f, 0.5f}, {2160, 0}, {1080, 1920});
  ml::GameObject* daily = &ui.Rect("Daily", {0.5f, 0.5f}, {0, 0}, {600, 600})->gameObject();
  daily->transform().localScale = {0, 0};
  ui.game.Step();
  ml::Tween move, grow;
  InNextFrame(ui, [&] {
    move = ml::Tween::AnchorPos(*panel, {0, 0}, 0.5f);
    grow = ml::Tween::Scale(*daily, {1, 1}, 0.5f);
  });
  // The frame in which it starts shows the start.
  EXPECT_EQ(panel->anchoredPosition, (Vec2{2160, 0}));
  ui.game.Step(5, kDt);  // half way in time: out-quad is three quarters of the way
  // Five frames of 0.05 s are half of 0.5 s, and out-quad gives 1 - (1 - 0.5)^2 = 0.75. A quarter
  // of 2160, that is 540, is still to go, while the scale growing from 0 to 1 stands at 0.75.
  EXPECT_NEAR(panel->anchoredPosition.x, 2160.0f * 0.25f, 0.01f);
  EXPECT_NEAR(daily->transform().localScale.x, 0.75f, 1e-4f);
  ui.game.Step(4, kDt);
  // Nine frames make 0.45 s, so the tween is still running; the tenth ends it.
  EXPECT_TRUE(move.active());
  ui.game.Step(1, kDt);  // 0.5 s: exactly there, and finished
  // Compared exactly, unlike the middle values: the last step has to land on the target itself and
  // leave no rounding error behind.
  EXPECT_EQ(panel->anchoredPosition, (Vec2{0, 0}));
  EXPECT_EQ(daily->transform().localScale, (Vec2{1, 1}));
  EXPECT_FALSE(move.active());
  EXPECT_EQ(ml::Tween::RunningCount(), 0);
}

TEST(Tween, ZeroDurationArrivesInTheSameFrameAndANewTweenReplacesTheRunningOne) {
  mltest::UiScene ui;
  ml::RectTransform* panel = ui.Rect("Picker", {0.5f, 0.5f}, {2160, 0}, {1080, 1920});
  ui.game.Step();
  bool done = false;
  InNextFrame(ui, [&] {
    // With no duration the panel is at its target by the end of this statement, yet a handler
    // attached to the returned tween must still be called.
    ml::Tween::AnchorPos(*panel, {0, 0}, 0.0f).OnComplete([&] { done = true; });
    EXPECT_EQ(panel->anchoredPosition, (Vec2{0, 0})) << "at once, before the frame goes on";
  });
  EXPECT_TRUE(done);

  ml::Tween out;
  InNextFrame(ui, [&] {
    out = ml::Tween::AnchorPos(*panel, {-1080, -125}, 1.0f, ml::Ease::Linear);
  });
  ui.game.Step(10, kDt);
  // Ten frames are 0.5 s of a 1 s linear move from 0 to -1080, hence half the distance.
  EXPECT_NEAR(panel->anchoredPosition.x, -540.0f, 0.01f);
  ml::Tween in;
  bool outDone = false;
  out.OnComplete([&] { outDone = true; });
  // Both tweens drive the position of the same panel, so starting this one ends the other. Being
  // replaced does not count as completing, which is why outDone must stay false.
  InNextFrame(ui, [&] { in = ml::Tween::AnchorPos(*panel, {0, -125}, 0.2f, ml::Ease::Linear); });
  EXPECT_FALSE(out.active());
  ui.game.Step(10, kDt);  // longer than the old tween had left: it never pulls back
  EXPECT_EQ(panel->anchoredPosition, (Vec2{0, -125}));
  EXPECT_FALSE(outDone);
}

TEST(Tween, RunsInScaledGameTime) {
  mltest::UiScene ui;
  ml::RectTransform* panel = ui.Rect("Panel", {0.5f, 0.5f}, {100, 0}, {10, 10});
  ui.game.Step();
  InNextFrame(ui, [&] { ml::Tween::AnchorPos(*panel, {0, 0}, 0.4f, ml::Ease::Linear); });
  ui.game.engine().SetTimeScale(0.0f);
  // Twenty frames would be a full second of unscaled time, more than the 0.4 s tween needs, so a
  // panel still at 100 shows that the clock is the scaled one.
  ui.game.Step(20, kDt);
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 100.0f);
  ui.game.engine().SetTimeScale(0.5f);
  // Four frames of 0.05 s at half speed give 0.1 s, a quarter of the tween, and take 25 off the
  // 100.
  ui.game.Step(4, kDt);  // 0.1 s of game time
  EXPECT_NEAR(panel->anchoredPosition.x, 75.0f, 0.01f);
}

std::shared_ptr<ml::AnimatorController> PressController() {
  auto c = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip idle{"Idle", 1.0f, true, {}};
  // The length is given as 0 although the keys added below run to 0.2 s; the animator test expects
  // the state to last until that final key.
  ml::AnimationClip pressed{"Pressed", 0.0f, false, {}};
  ml::AnimationTrack t;
  t.position = {{0.0f, {0, 0}}, {0.2f, {0, 100}}};
  t.scale = {{0.0f, {1, 1}}, {0.2f, {0.8f, 0.8f}}};
  pressed.tracks.push_back(t);
  c->states = {{"Idle", idle}, {"Pressed", pressed}};
  // Each entry reads from, trigger, to. An empty from lets the trigger Pressed act in whichever
  // state is current, and an empty trigger leaves Pressed for Idle when its clip ends.
  c->transitions = {{"", "Pressed", "Pressed"}, {"Pressed", "", "Idle"}};
  return c;
}

TEST(Animator, TriggerMovesToItsStateWhichPlaysItsKeysAndReturns) {
  mltest::UiScene ui;
  ml::RectTransform* rt = ui.Rect("Star", {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* a = rt->gameObject().AddComponent<ml::Animator>();
  a->controller = PressController();
  ui.game.Step(1, kDt);
  EXPECT_EQ(a->currentState(), "Idle");

  a->SetTrigger("Pressed");
  // This frame uses up the trigger and enters the state at time 0. The clip advances from the next
  // frame on, so two more frames give 0.1 s: half of 100 in y, and 0.9 between the scales 1 and
  // 0.8.
  ui.game.Step(1, kDt);
  EXPECT_EQ(a->currentState(), "Pressed");
  EXPECT_FALSE(a->IsTriggerSet("Pressed"));
  ui.game.Step(2, kDt);  // 0.1 s into the clip: half way between the keys
  EXPECT_NEAR(rt->anchoredPosition.y, 50.0f, 0.01f);
  EXPECT_NEAR(rt->transform().localScale.x, 0.9f, 1e-4f);
  ui.game.Step(2, kDt);  // the clip's end leads back to Idle
  EXPECT_EQ(a->currentState(), "Idle");

  a->Play("Pressed");
  EXPECT_EQ(a->currentState(), "Pressed") << "Play switches at once";
  // No frame is stepped after Play, so both the new state and its rewound time are visible
  // straight away.
  EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
}

TEST(Animator, AMissingTriggerOrStateIsAnInformationLine) {
  mltest::UiScene ui;
  auto* a =
      ui.Rect("Star", {0.5f, 0.5f}, {0, 0}, {100, 100})->gameObject().AddComponent<ml::Animator>();
  a->controller = PressController();
  ui.game.Step();
  a->SetTrigger("Done");
  a->Play("Dance");
  ui.game.Step();
  // A wrong name leaves the animator where it was; the log lines give the object and the name
  // asked for, so the mistake can be traced.
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_TRUE(mltest::GameHarness::Logged("Animator of Star: there is no trigger \"Done\""));
  EXPECT_TRUE(mltest::GameHarness::Logged("Animator of Star: there is no state \"Dance\""));
}

}  // namespace
