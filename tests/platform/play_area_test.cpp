// The play area: a window wider than 9:16 shows the game in its 9:16 middle with bars at the
// sides, so a picture is never cut off; touches map into the area and touches in the bars do
// nothing; a window as tall as a phone or taller is used whole.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gameplay/LevelFixture.h"
#include "platform/Engine.h"
#include "platform/PlayArea.h"
#include "rules/LevelNumbers.h"

namespace {

TEST(PlayArea, AWindowWiderThanAPhoneGetsItsPortraitMiddleAndATallerOneIsUsedWhole) {
  struct Case {
    ml::Size window;
    ml::PixelRect area;
  };
  for (Case c : {Case{{540, 960}, {0, 0, 540, 960}},       // 9:16
                 Case{{1080, 2340}, {0, 0, 1080, 2340}},   // 9:19.5
                 Case{{400, 1200}, {0, 0, 400, 1200}},     // narrower still
                 Case{{1920, 1080}, {656, 0, 608, 1080}},  // a desktop window
                 Case{{544, 960}, {2, 0, 540, 960}},       // a hair wider
                 Case{{0, 0}, {0, 0, 0, 0}}}) {
    EXPECT_EQ(ml::PlayAreaOf(c.window), c.area) << c.window.w << "x" << c.window.h;
    EXPECT_EQ(ml::PlayAreaOf(c.window, {0, 0}), (ml::PixelRect{0, 0, c.window.w, c.window.h}))
        << "no widest shape: the whole window";
  }
}

// A frame scaled down to `w` x `h` by averaging, RGB rows top first.
std::vector<double> Shrink(const std::vector<uint8_t>& rgb, int sw, int sh, int w, int h) {
  std::vector<double> out(static_cast<size_t>(w * h * 3), 0.0);
  std::vector<int> count(static_cast<size_t>(w * h), 0);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const size_t cell = static_cast<size_t>((y * h / sh) * w + x * w / sw);
      for (int k = 0; k < 3; ++k)
        out[cell * 3 + static_cast<size_t>(k)] += rgb[static_cast<size_t>((y * sw + x) * 3 + k)];
      ++count[cell];
    }
  for (size_t i = 0; i < out.size(); ++i) out[i] /= std::max(1, count[i / 3]);
  return out;
}

std::vector<double> LevelOneAt(ml::Size window, int& w, int& h) {
  mltest::GameHarness game{mltest::HarnessOptions{
      .size = window, .loadScene = false, .playAspect = ml::kPortraitAspect}};
  game.WriteSave({.savedInt = 0, .savedList = {1}});
  game.engine().LoadSceneNow(rules::LevelBuildIndex(1));
  game.StepSeconds(1.0f);
  EXPECT_EQ(game.size(), (ml::Size{ml::PlayAreaOf(window).w, ml::PlayAreaOf(window).h}))
      << "the game sees the play area as its screen";
  if (std::getenv("ML_TEST_SCREENSHOTS"))
    game.SaveCapture("level1-" + std::to_string(window.w) + "x" + std::to_string(window.h) +
                     ".png");
  std::vector<uint8_t> rgb = game.Capture(w, h);
  return Shrink(rgb, w, h, 54, 96);
}

TEST(PlayArea, AWideWindowShowsLevelOneWholeAsAPhoneDoes) {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  const std::vector<double> phone = LevelOneAt({540, 960}, pw, ph);
  const std::vector<double> wide = LevelOneAt({1920, 1080}, ww, wh);
  EXPECT_EQ(ww, 608) << "a capture is the play area";
  EXPECT_EQ(wh, 1080);
  double diff = 0.0;
  for (size_t i = 0; i < phone.size(); ++i) diff += std::abs(phone[i] - wide[i]);
  diff /= static_cast<double>(phone.size());
  EXPECT_LT(diff, 6.0) << "the same picture, only larger";
}

TEST(PlayArea, TouchesMapIntoTheAreaAndTouchesInTheBarsDoNothing) {
  mltest::GameHarness h{mltest::HarnessOptions{
      .size = {1920, 1080}, .loadScene = false, .playAspect = ml::kPortraitAspect}};
  const ml::Input& in = h.engine().input();
  h.WriteSave({.savedInt = 0, .savedList = {1}});
  fixture::Boot(h, 5);

  // The bars: black, and deaf.
  std::vector<uint8_t> rgb;
  int w = 0, wh = 0;
  h.backend().device().SetViewport(std::nullopt);
  ASSERT_TRUE(h.backend().device().ReadPixels(rgb, w, wh));
  ASSERT_EQ(w, 1920);
  for (int x : {10, 1900}) EXPECT_EQ(rgb[static_cast<size_t>((540 * w + x) * 3)], 0) << x;
  h.Down(100, 540);
  EXPECT_EQ(in.touchCount(), 0) << "a touch in the left bar";
  h.Move(960, 540);
  EXPECT_EQ(in.touchCount(), 0) << "it stays out when it moves into the area";
  h.Up();
  // One that goes down in the area is followed into the bars, and its end is heard there.
  h.Down(960, 540);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).position, (ml::Vec2{304, 540}));
  h.Move(1800, 540);
  h.Up();
  h.Step();
  EXPECT_EQ(in.touchCount(), 0);

  // The stroke and the Next control, found where the area shows them.
  fixture::DrawSolution(h);
  ASSERT_TRUE(h.WaitUntilShown("NextLevel", 3.0f));
  const ml::Vec2 next = *h.ScreenPointOf("NextLevel");
  h.Tap(100, static_cast<float>(h.size().h) - next.y);
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 5) << "a tap in the bar beside Next";
  ASSERT_TRUE(h.TapObject("NextLevel"));
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 6) << "Next, tapped in the area";
}

TEST(PlayArea, AResizedWindowKeepsItsPlayArea) {
  mltest::GameHarness h{
      mltest::HarnessOptions{.loadScene = false, .playAspect = ml::kPortraitAspect}};
  ml::Engine& e = h.engine();
  // The offscreen window keeps its size; without a device the engine follows the resizes.
  e.SetDevice(nullptr);
  for (ml::Size window : {ml::Size{1920, 1080}, ml::Size{1080, 2340}, ml::Size{1000, 1000}}) {
    ml::InputEvent resize;
    resize.type = ml::InputEvent::Type::Resize;
    resize.width = window.w;
    resize.height = window.h;
    e.PushEvent(resize);
    h.Step();
    const ml::PixelRect area = ml::PlayAreaOf(window);
    EXPECT_EQ(e.playArea(), area);
    EXPECT_EQ(e.screenSize(), (ml::Size{area.w, area.h}));
    EXPECT_EQ(e.ScreenToWindow({0, 0}),
              (ml::Vec2{static_cast<float>(area.x), static_cast<float>(area.h)}));
  }
}

}  // namespace
