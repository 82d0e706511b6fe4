// The still layers of a frame are drawn once into a texture and copied from then on: every
// frame a player sees is the same, pixel for pixel, as the frame drawn call by call. Each
// screen is played twice from the same start, with the still layers and without them, and
// its frames are compared as the screenshots read them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/LineRenderer.h"
#include "platform/SpriteRenderer.h"
#include "rules/LevelNumbers.h"
#include "support/GameHarness.h"

namespace {

// The frames of one run, read every `every` frames after the first `skip`.
struct Frames {
  std::vector<std::vector<uint8_t>> frames;
  ml::RenderDevice::StillCache still;
};

using BuildScene = std::function<void(mltest::GameHarness&)>;
using Action = std::function<void(mltest::GameHarness&, int frame)>;

Frames Play(bool still, mltest::HarnessOptions options, const BuildScene& setup, const Action& act,
            int frames, int every) {
  mltest::GameHarness game(options);
  game.backend().device().SetStillCache(still);
  if (setup) setup(game);
  Frames run;
  for (int i = 0; i < frames; ++i) {
    if (act) act(game, i);
    game.Step();
    if (i % every == every - 1) {
      int w = 0, h = 0;
      run.frames.push_back(game.Capture(w, h));
    }
    game.backend().Present();
  }
  run.still = game.backend().device().stillCache();
  return run;
}

void ExpectSameFrames(const Frames& with, const Frames& without) {
  ASSERT_EQ(with.frames.size(), without.frames.size());
  for (size_t i = 0; i < with.frames.size(); ++i)
    ASSERT_TRUE(with.frames[i] == without.frames[i]) << "frame read " << i << " differs";
  EXPECT_EQ(without.still.copied, 0u);
}

TEST(StillLayers, MovingScreensLookTheSameWithTheirStillLayersCopied) {
  struct Case {
    const char* screen;
    int buildIndex;
  };
  // Each keeps something moving over a still picture: the calendar's star, the tutorial hand,
  // level 15's moving part, the story's pictures.
  const Case cases[] = {
      {"home with the daily calendar", rules::kHomeBuildIndex},
      {"level 1", rules::LevelBuildIndex(1)},
      {"level 15", rules::LevelBuildIndex(15)},
      {"story", rules::kStoryBuildIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    mltest::HarnessOptions o{.buildIndex = c.buildIndex};
    const Frames with = Play(true, o, {}, {}, 240, 20);
    const Frames without = Play(false, o, {}, {}, 240, 20);
    ExpectSameFrames(with, without);
    EXPECT_GT(with.still.copied, 20u) << "the still layers were hardly used";
  }
}

// A stroke drawn over a picture, a point a frame, long enough for the line to bake what it
// has drawn into a texture of its own; pictures under it, one moving above it, and a still one
// on top that the moving one passes under.
TEST(StillLayers, ALongStrokeOverAPictureLooksTheSame) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" )"
      R"(r="28" fill="#F6C28B" stroke="#3B2A4A" stroke-width="6"/></svg>)";
  ml::LineRenderer* line = nullptr;
  ml::SpriteRenderer* moving = nullptr;
  size_t triangles = 0;
  const BuildScene setup = [&](mltest::GameHarness& g) {
    ml::Engine& e = g.engine();
    auto* cam = e.CreateObject("cam")->AddComponent<ml::Camera>();
    cam->orthographicSize = 4.0f / 540.0f * 0.5f * 960.0f;
    cam->backgroundColor = ml::Color::Hex(0xF4EFE6);
    for (int i = 0; i < 40; ++i) {
      auto* s = e.CreateObject("dot")->AddComponent<ml::SpriteRenderer>();
      s->sprite = ml::Sprite::FromSvg("dot", svg, {0.5f, 0.5f});
      s->transform().localPosition = {-1.8f + 0.45f * static_cast<float>(i % 8),
                                      -3.2f + 1.3f * static_cast<float>(i / 8)};
      s->sortingOrder = -1;
    }
    line = e.CreateObject("line")->AddComponent<ml::LineRenderer>();
    moving = e.CreateObject("moving")->AddComponent<ml::SpriteRenderer>();
    moving->sprite = ml::Sprite::FromSvg("dot", svg, {0.5f, 0.5f});
    moving->sortingOrder = 1;
    // A still picture on top, which the moving one passes under now and then.
    auto* above = e.CreateObject("above")->AddComponent<ml::SpriteRenderer>();
    above->sprite = ml::Sprite::FromSvg("dot", svg, {0.6f, 0.6f});
    above->transform().localPosition = {0.0f, 1.0f};
    above->sortingOrder = 2;
  };
  const Action act = [&](mltest::GameHarness&, int frame) {
    // A slow spiral, a point a frame; the sprite above it circles.
    const float t = static_cast<float>(frame) * 0.05f;
    const float r = 0.2f + 1.5f * static_cast<float>(frame) / 1200.0f;
    line->SetPositionCount(frame + 1);
    line->SetPosition(frame, {r * std::cos(t), r * std::sin(t)});
    moving->transform().localPosition = {std::cos(t * 0.3f), std::sin(t * 0.3f)};
    triangles = line->cachedTriangles();
  };
  mltest::HarnessOptions o{.loadScene = false};
  const Frames with = Play(true, o, setup, act, 1200, 100);
  const Frames without = Play(false, o, setup, act, 1200, 100);
  ExpectSameFrames(with, without);
  EXPECT_GT(with.still.copied, 1000u);
  EXPECT_GT(triangles, 4000u) << "the stroke never grew long enough to bake";
}

}  // namespace
