// Buttons, toggles and sliders driven through touches, as a player presses them.

#include <gtest/gtest.h>

#include <vector>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

using ml::Vec2;

TEST(Button, ClickIsAPressAndAReleaseInside) {
  // Gestures in canvas units around a 300 x 120 button at (540, 960).
  struct Gesture {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    int clicks;
  };
  const Gesture gestures[] = {
      {"tap inside", {540, 960}, {}, {540, 960}, 1},
      {"wobble inside", {500, 940}, {{520, 950}, {600, 980}}, {600, 980}, 1},
      {"drag out and release outside", {540, 960}, {{540, 1200}}, {540, 1200}, 0},
      {"drag out and back in", {540, 960}, {{540, 1200}, {540, 960}}, {540, 960}, 1},
      {"press outside, release inside", {540, 1300}, {{540, 960}}, {540, 960}, 0},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    mltest::UiScene ui;
    auto* b =
        ui.Rect("Play", {0, 0}, {540, 960}, {300, 120})->gameObject().AddComponent<ml::Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    ui.game.Step();
    Vec2 w = ui.Window(g.down);
    ui.game.Down(w.x, w.y);
    EXPECT_TRUE(g.down.y > 1100 || b->isPressed());
    for (Vec2 m : g.moves) {
      w = ui.Window(m);
      ui.game.Move(w.x, w.y);
    }
    EXPECT_EQ(clicks, 0) << "nothing runs before the release";
    w = ui.Window(g.up);
    ui.game.Move(w.x, w.y);
    ui.game.Up();
    EXPECT_EQ(clicks, g.clicks);
    EXPECT_FALSE(b->isPressed());
    ui.game.Step(3);
    EXPECT_EQ(clicks, g.clicks) << "a click runs once";
  }
}

TEST(Button, NothingRunsWhenNotInteractableHiddenOrPressedWithAnotherButton) {
  mltest::UiScene ui;
  ml::RectTransform* rt = ui.Rect("Play", {0, 0}, {540, 960}, {300, 120});
  auto* b = rt->gameObject().AddComponent<ml::Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // A handler beside the button that records which button went down.
  struct Recorder : ml::Component, ml::PointerDownHandler {
    std::vector<ml::PointerButton> buttons;
    void OnPointerDown(ml::PointerEvent& e) override { buttons.push_back(e.button); }
  };
  auto* rec = rt->gameObject().AddComponent<Recorder>();
  ui.game.Step();

  b->interactable = false;
  ui.Tap(*rt);
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  rec->buttons.clear();

  Vec2 w = ui.WindowCentre(*rt);
  for (auto button : {ml::PointerButton::Secondary, ml::PointerButton::Middle}) {
    ui.game.engine().PushEvent({ml::InputEvent::Type::PointerDown, 0, button, w.x, w.y});
    ui.game.Step();
    ui.game.engine().PushEvent({ml::InputEvent::Type::PointerUp, 0, button, w.x, w.y});
    ui.game.Step();
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(rec->buttons, (std::vector{ml::PointerButton::Secondary, ml::PointerButton::Middle}));

  ui.Tap(*rt);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rec->buttons.back(), ml::PointerButton::Primary);
  rt->gameObject().SetActive(false);
  ui.Tap(*rt);
  EXPECT_EQ(clicks, 1);
}

TEST(Toggle, ActionsRunOnAChangeOnly) {
  mltest::UiScene ui;
  ml::RectTransform* rt = ui.Rect("Music", {0, 0}, {300, 960}, {100, 100});
  auto* t = rt->gameObject().AddComponent<ml::Toggle>();
  std::vector<bool> calls;
  t->onValueChanged.AddListener([&](bool on) { calls.push_back(on); });
  ui.game.Step();

  ui.Tap(*rt);
  EXPECT_TRUE(t->isOn());
  ui.Tap(*rt);
  EXPECT_FALSE(t->isOn());
  t->SetIsOn(false);  // the value it already has
  t->SetIsOn(true);
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);  // a stored state shown at start: display only
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));

  // In a group the others switch off, and the only "on" toggle cannot be pressed off.
  auto* group = ui.canvasObject->AddComponent<ml::ToggleGroup>();
  ml::RectTransform* rt2 = ui.Rect("Sound", {0, 0}, {700, 960}, {100, 100});
  auto* t2 = rt2->gameObject().AddComponent<ml::Toggle>();
  std::vector<bool> calls2;
  t2->onValueChanged.AddListener([&](bool on) { calls2.push_back(on); });
  t->group = group;
  t2->group = group;
  t->SetIsOn(true);
  ui.game.Step();
  ui.Tap(*rt2);
  EXPECT_TRUE(t2->isOn());
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(calls.back(), false);
  ui.Tap(*rt2);
  EXPECT_TRUE(t2->isOn());
  EXPECT_EQ(calls2, (std::vector<bool>{true}));
}

TEST(Slider, PressAndDragSetTheValueAndPlaceFillAndHandle) {
  mltest::UiScene ui;
  ml::RectTransform* rt = ui.Rect("Volume", {0, 0}, {540, 960}, {800, 60});
  ml::RectTransform* fill = ui.Rect("Fill", {0, 0}, {0, 0}, {0, 0}, &rt->gameObject());
  fill->anchorMin = {0, 0};
  fill->anchorMax = {0, 1};
  auto* s = rt->gameObject().AddComponent<ml::Slider>();
  s->fillRect = fill;
  std::vector<float> values;
  s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  ui.game.Step();
  // The track runs from x = 140 to 940.
  Vec2 w = ui.Window({340, 960});
  ui.game.Down(w.x, w.y);
  EXPECT_NEAR(s->value(), 0.25f, 1e-3f);
  EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-3f);
  w = ui.Window({1200, 960});  // past the end: clamped
  ui.game.Move(w.x, w.y);
  ui.game.Up();
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  ASSERT_EQ(values.size(), 2u);
  s->SetValue(1.0f);
  EXPECT_EQ(values.size(), 2u);
}

// A quick second tap at the same spot reaches only the control the first tap took: what the
// first one uncovered or opened under the finger is left alone, while a tap elsewhere, a later
// tap and a repeat on the same control all go through.
TEST(Button, ADoubleTapDoesNotReachWhatTheFirstTapUncovered) {
  mltest::UiScene ui;
  auto* under =
      ui.Rect("Under", {0, 0}, {540, 960}, {300, 120})->gameObject().AddComponent<ml::Button>();
  ml::RectTransform* overRect = ui.Rect("Over", {0, 0}, {540, 960}, {300, 120});
  auto* over = overRect->gameObject().AddComponent<ml::Button>();
  auto* far =
      ui.Rect("Far", {0, 0}, {540, 300}, {300, 120})->gameObject().AddComponent<ml::Button>();
  int underClicks = 0, overClicks = 0, farClicks = 0;
  under->onClick.AddListener([&] { ++underClicks; });
  over->onClick.AddListener([&] {
    ++overClicks;
    over->gameObject().SetActive(false);
  });
  far->onClick.AddListener([&] { ++farClicks; });
  ui.game.Step();
  const Vec2 spot = ui.Window({540, 960});
  const Vec2 elsewhere = ui.Window({540, 300});

  ui.game.Tap(spot.x, spot.y);
  ui.game.Tap(spot.x, spot.y);
  ui.game.Step(8);
  ui.game.Tap(spot.x, spot.y);  // a third tap of the same burst
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(underClicks, 0) << "the uncovered button took a tap of the double tap";
  ui.game.Tap(elsewhere.x, elsewhere.y);
  EXPECT_EQ(farClicks, 1) << "a tap on another place goes through at once";
  ui.game.Tap(elsewhere.x, elsewhere.y);
  EXPECT_EQ(farClicks, 2) << "a repeat on the same button goes through";
  ui.game.StepSeconds(0.5f);
  ui.game.Tap(spot.x, spot.y);
  EXPECT_EQ(underClicks, 1) << "a deliberate tap a moment later reaches it";
}

}  // namespace
