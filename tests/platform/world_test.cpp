// The world: camera conversions, point queries and drawing.

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/LineRenderer.h"
#include "platform/Physics2D.h"
#include "platform/SpriteRenderer.h"
#include "support/GameHarness.h"

namespace {

TEST(Camera, FourUnitWideWorldOnAPortraitPhoneScreen) {
  mltest::GameHarness game{mltest::HarnessOptions{.size = {1080, 1920}, .loadScene = false}};
  auto* cam = game.engine().CreateObject("cam")->AddComponent<ml::Camera>();
  cam->orthographicSize = 4.0f / 1080.0f * 0.5f * 1920.0f;
  EXPECT_NEAR(cam->orthographicSize, 3.5556f, 1e-4f);
  // The screen's edges are exactly 2 world units either side of the centre.
  EXPECT_NEAR(cam->ScreenToWorldPoint({0, 960}).x, -2.0f, 1e-5f);
  EXPECT_NEAR(cam->ScreenToWorldPoint({1080, 1920}).x, 2.0f, 1e-5f);
  EXPECT_NEAR(cam->ScreenToWorldPoint({1080, 1920}).y, 3.5556f, 1e-4f);
  cam->transform().localPosition = {1, 1, -10};
  ml::Vec2 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint({123, 456}));
  EXPECT_NEAR(back.x, 123.0f, 1e-3f);
  EXPECT_NEAR(back.y, 456.0f, 1e-3f);
}

TEST(Physics, PointQueryReturnsTheTopmostShownCollider) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  ml::Engine& e = game.engine();
  auto* low = e.CreateObject("low")->AddComponent<ml::CircleCollider2D>();
  low->radius = 1.0f;
  ml::GameObject* highObj = e.CreateObject("high");
  highObj->transform().localPosition = {0.5f, 0};
  highObj->AddComponent<ml::SpriteRenderer>()->sortingOrder = 5;
  auto* high = highObj->AddComponent<ml::BoxCollider2D>();
  ml::GameObject* later = e.CreateObject("later");
  auto* poly = later->AddComponent<ml::PolygonCollider2D>();
  poly->points = {{-3, -3}, {-2, -3}, {-2, -2}};

  EXPECT_EQ(ml::Physics2D::Raycast(e, {0.6f, 0}, {}).collider, high);
  EXPECT_EQ(ml::Physics2D::OverlapPoint(e, {-0.8f, 0}), low);
  EXPECT_EQ(ml::Physics2D::OverlapPoint(e, {-2.2f, -2.9f}), poly);
  EXPECT_EQ(ml::Physics2D::OverlapPoint(e, {-2.9f, -2.2f}), nullptr);  // outside the triangle
  highObj->SetActive(false);
  EXPECT_EQ(ml::Physics2D::OverlapPoint(e, {0.6f, 0}), low);
  // A circle grows with its object's scale.
  low->transform().localScale = {3, 3};
  EXPECT_EQ(ml::Physics2D::OverlapPoint(e, {2.9f, 0}), low);
}

TEST(Drawing, APointAddedInAFrameIsDrawnInThatFrame) {
  mltest::GameHarness game{mltest::HarnessOptions{.size = {200, 200}, .loadScene = false}};
  ml::Engine& e = game.engine();
  auto* cam = e.CreateObject("cam")->AddComponent<ml::Camera>();
  cam->orthographicSize = 1.0f;  // 100 pixels a unit
  cam->backgroundColor = ml::Color::Hex(0xFFFFFF);
  auto* line = e.CreateObject("line")->AddComponent<ml::LineRenderer>();
  line->width = 0.1f;
  line->color = ml::Color::Hex(0x000000);
  line->SetPositionCount(2);
  line->SetPosition(0, {-0.5f, 0});
  line->SetPosition(1, {0, 0});
  game.Step();
  line->SetPositionCount(3);
  line->SetPosition(2, {0, 0.5f});
  game.Step();
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = game.Capture(w, h);
  auto px = [&](int x, int y) { return rgb[(static_cast<size_t>(y) * w + x) * 3]; };
  EXPECT_LT(px(75, 100), 40) << "the first segment";
  EXPECT_LT(px(100, 70), 40) << "the point added this frame";
  EXPECT_GT(px(150, 150), 220) << "paper stays white";
  EXPECT_LT(px(100, 47), 40) << "round cap at the end";
}

}  // namespace

namespace {

TEST(Drawing, ALongStrokeKeepsItsInkColourAndNewPointsOnceItsMeshIsBaked) {
  mltest::GameHarness game{mltest::HarnessOptions{.size = {400, 400}, .loadScene = false}};
  ml::Engine& e = game.engine();
  auto* cam = e.CreateObject("cam")->AddComponent<ml::Camera>();
  cam->orthographicSize = 2.0f;  // 100 pixels a unit
  cam->backgroundColor = ml::Color::Hex(0xFFFFFF);
  auto* line = e.CreateObject("line")->AddComponent<ml::LineRenderer>();
  line->width = 0.06f;
  line->color = ml::Color::Hex(0x3B2A4A);
  // A zig-zag of 8,000 sharp turns: enough round joins to be baked into a texture.
  int n = 0;
  auto add = [&](ml::Vec2 p) {
    line->SetPositionCount(n + 1);
    line->SetPosition(n++, p);
  };
  for (int i = 0; i < 8000; ++i)
    add({-1.5f + 3.0f * static_cast<float>(i % 2), -1.5f + 0.0003f * i});
  game.Step();
  ASSERT_GT(line->cachedTriangles(), 20000u);
  add({0.0f, 1.5f});  // a long jump up: the only ink in the top band
  game.Step();
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = game.Capture(w, h);
  auto px = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; };
  // The zig-zag covers rows 110 to 350 solidly: baked ink keeps the ink colour, no darker.
  const uint8_t* ink = px(200, 250);
  EXPECT_NEAR(ink[0], 0x3B, 6);
  EXPECT_NEAR(ink[1], 0x2A, 6);
  EXPECT_NEAR(ink[2], 0x4A, 6);
  EXPECT_GT(px(10, 10)[0], 240) << "paper above the stroke stays white";
  // The segment added this frame, from the band's top corner (350, 110) to (200, 50), is on
  // screen in this frame.
  const uint8_t* fresh = px(275, 80);
  EXPECT_LT(fresh[0], 120);
}

}  // namespace
