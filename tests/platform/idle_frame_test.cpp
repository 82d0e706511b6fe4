// A frame that repeats the one on screen is neither drawn nor shown; any change on screen is,
// and what a screenshot reads is the frame as it stands. Through a real offscreen device.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "platform/SpriteRenderer.h"
#include "support/GameHarness.h"

namespace {

std::string Square(const char* fill) {
  return std::string(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)") +
         R"(<rect width="10" height="10" fill=")" + fill + R"("/></svg>)";
}

// Draws a square into a target of its own, then the target onto the screen: the calls on the
// screen stay the same while what the target holds changes.
class TargetSquare : public ml::Renderer {
 public:
  ml::Color fill = ml::Color::Hex(0x00FF00);
  void Render(ml::RenderDevice& device, const ml::Camera&) override {
    if (!target_) target_ = device.CreateTarget(200, 200, ml::Color::Hex(0xFFFFFF).WithAlpha(0.0f));
    ASSERT_NE(target_, 0u);
    if (drawn_ != fill) {
      ASSERT_TRUE(device.SetTarget(target_));
      device.FillRect({0.0f, 0.0f, 50.0f, 50.0f}, fill);
      device.SetTarget(0);
      drawn_ = fill;
    }
    device.DrawTexture(target_, {0.0f, 0.0f, 200.0f, 200.0f}, 0.0f, ml::Color{});
  }

 private:
  ml::TextureId target_ = 0;
  ml::Color drawn_ = ml::Color::Hex(0x000000).WithAlpha(0.0f);
};

// A camera of 100 pixels a unit over white paper, in a 200 x 200 frame, with one red square.
struct Paper {
  mltest::GameHarness game{mltest::HarnessOptions{.size = {200, 200}, .loadScene = false}};
  ml::SpriteRenderer* square = nullptr;
  Paper() {
    auto* cam = game.engine().CreateObject("cam")->AddComponent<ml::Camera>();
    cam->orthographicSize = 1.0f;
    cam->backgroundColor = ml::Color::Hex(0xFFFFFF);
    square = game.engine().CreateObject("square")->AddComponent<ml::SpriteRenderer>();
    square->sprite = ml::Sprite::FromSvg("square", Square("#ff0000"), {1.0f, 1.0f});
  }
  ml::RenderDevice& device() { return game.backend().device(); }
  // One frame, ended as the app ends it: whether it was drawn.
  bool Frame() {
    game.Step();
    return device().FinishFrame();
  }
  std::vector<uint8_t> Shot() {
    int w = 0, h = 0;
    return game.Capture(w, h);
  }
  std::array<uint8_t, 3> Pixel(int x, int y) {
    std::vector<uint8_t> rgb = Shot();
    size_t i = (static_cast<size_t>(y) * 200 + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

constexpr std::array<uint8_t, 3> kRed{255, 0, 0}, kWhite{255, 255, 255};

TEST(IdleFrame, AStillFrameIsNotDrawnAgainAndItsScreenshotIsTheSame) {
  Paper p;
  EXPECT_TRUE(p.Frame()) << "the first frame is drawn";
  const std::vector<uint8_t> first = p.Shot();
  EXPECT_EQ(p.Pixel(100, 100), kRed);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(p.Frame()) << "still frame " << i;
  EXPECT_EQ(p.Shot(), first);
  // A screenshot taken before the frame ends reads the frame as it stands.
  p.game.Step();
  EXPECT_EQ(p.Shot(), first);
  p.device().FinishFrame();
  EXPECT_FALSE(p.Frame());

  // A redraw asked for by the window draws the same frame again.
  p.device().Redraw();
  EXPECT_TRUE(p.Frame());
  EXPECT_EQ(p.Shot(), first);
  EXPECT_FALSE(p.Frame());
  EXPECT_FALSE(p.device().FinishFrame()) << "no frame was begun";
}

TEST(IdleFrame, EveryKindOfChangeOnScreenIsDrawn) {
  struct Case {
    const char* what;
    std::function<void(Paper&)> change;
    std::array<int, 2> at;
    std::array<uint8_t, 3> expect;
  };
  const std::vector<Case> cases = {
      {"moved",
       [](Paper& p) {
         p.square->transform().SetPosition({0.6f, 0.0f});
       },
       {50, 100},
       kWhite},
      {"tinted",
       [](Paper& p) { p.square->color = ml::Color::Hex(0x808080); },
       {100, 100},
       {128, 0, 0}},
      {"hidden", [](Paper& p) { p.square->gameObject().SetActive(false); }, {100, 100}, kWhite},
      {"background",
       [](Paper& p) { p.game.engine().mainCamera()->backgroundColor = ml::Color::Hex(0x000000); },
       {10, 10},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paper p;
    ASSERT_TRUE(p.Frame());
    ASSERT_FALSE(p.Frame());
    c.change(p);
    EXPECT_TRUE(p.Frame());
    EXPECT_EQ(p.Pixel(c.at[0], c.at[1]), c.expect);
    EXPECT_FALSE(p.Frame()) << "still again";
    EXPECT_EQ(p.Pixel(c.at[0], c.at[1]), c.expect);
  }
}

TEST(IdleFrame, DrawingIntoATargetCountsAsAChangeEvenWhenTheScreenCallsRepeat) {
  Paper p;
  p.square->gameObject().SetActive(false);
  auto* t = p.game.engine().CreateObject("target")->AddComponent<TargetSquare>();
  ASSERT_TRUE(p.Frame());
  EXPECT_EQ(p.Pixel(10, 190), (std::array<uint8_t, 3>{0, 255, 0}));
  EXPECT_FALSE(p.Frame()) << "the target is no longer drawn into";
  t->fill = ml::Color::Hex(0x0000FF);
  EXPECT_TRUE(p.Frame());
  EXPECT_EQ(p.Pixel(10, 190), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(p.Pixel(100, 100), kWhite);
  EXPECT_FALSE(p.Frame());
  EXPECT_EQ(p.Pixel(10, 190), (std::array<uint8_t, 3>{0, 0, 255}));
}

// A square that moves every frame, under an opaque fill over the whole frame, or off the
// frame: nothing that shows changes, so the frames are not drawn again.
TEST(IdleFrame, WhatMovesUnderAnOpaqueCoverOrOffTheFrameIsNotDrawn) {
  struct Cover : ml::Renderer {
    void Render(ml::RenderDevice& device, const ml::Camera&) override {
      device.FillRect({0.0f, 0.0f, 200.0f, 200.0f}, ml::Color::Hex(0x0000FF));
    }
  };
  for (bool covered : {true, false}) {
    SCOPED_TRACE(covered ? "under a cover" : "off the frame");
    Paper p;
    if (covered)
      p.game.engine().CreateObject("cover")->AddComponent<Cover>()->sortingOrder = 1;
    else
      p.square->transform().SetPosition({3.0f, 0.0f});
    ASSERT_TRUE(p.Frame());
    for (int i = 0; i < 10; ++i) {
      p.square->transform().SetPosition({(covered ? 0.0f : 3.0f) + 0.01f * (i % 2), 0.0f});
      EXPECT_FALSE(p.Frame()) << "frame " << i;
    }
    EXPECT_EQ(p.Pixel(100, 100), (covered ? std::array<uint8_t, 3>{0, 0, 255} : kWhite));
  }
}

}  // namespace
