// The picture cache: pictures drawn at many sizes, scene changes, the budget, broken pictures
// and the fast copy of opaque pictures, all through a real offscreen device.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "support/GameHarness.h"

namespace {

// Draws SVG squares through the real engine and checks both the cache's counters and the colours
// in the captured frame. Square makes the picture, Paper sets up a camera and a white background,
// and a test adds sprites, steps the game and then reads cache() and Pixel. Frames have to be
// stepped before the counters or pixels say anything about a change. Each test, and each case of
// the last one, builds a Paper of its own, so no pictures carry over.
std::string Square(const char* fill, const char* opacity = "1") {
  return std::string(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)") +
         R"(<rect width="10" height="10" fill=")" + fill + R"(" fill-opacity=")" + opacity +
         R"("/></svg>)";
}

// A camera of 100 pixels a unit over white paper, in a 200 x 200 frame.
struct Paper {
  // The frame is 200 pixels high and an orthographicSize of 1 shows 2 units, which gives the 100
  // pixels a unit. A sprite of 1 x 1 at the origin thus covers pixels 50 to 150 both ways.
  mltest::GameHarness game{mltest::HarnessOptions{.size = {200, 200}, .loadScene = false}};
  Paper() {
    auto* cam = game.engine().CreateObject("cam")->AddComponent<ml::Camera>();
    cam->orthographicSize = 1.0f;
    cam->backgroundColor = ml::Color::Hex(0xFFFFFF);
  }
  // The key names both the object and the picture, so use a new key for a different drawing.
  ml::SpriteRenderer* Add(const std::string& key, const std::string& svg) {
    auto* s = game.engine().CreateObject(key)->AddComponent<ml::SpriteRenderer>();
    s->sprite = ml::Sprite::FromSvg(key, svg, {1.0f, 1.0f});
    return s;
  }
  ml::RenderDevice::PictureCache cache() { return game.backend().device().pictureCache(); }
  // Captures the whole frame on every call and picks three bytes out of it: (100, 30) starts at
  // (30 * 200 + 100) * 3 = 18300. The point must lie inside the frame, as nothing checks it.
  std::array<uint8_t, 3> Pixel(int x, int y) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = game.Capture(w, h);
    size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

TEST(PictureCache, AGrowingPictureIsRasterisedInAFewSizeStepsAndStillDrawn) {
  Paper p;
  ml::SpriteRenderer* s = p.Add("dot", Square("#ff0000"));
  // From 2 to 160 pixels wide, a pixel and a third more every frame: 120 different sizes.
  for (int f = 0; f < 120; ++f) {
    float scale = 0.02f + 0.0133f * static_cast<float>(f);
    s->transform().localScale = {scale, scale};
    p.game.Step();
  }
  EXPECT_LE(p.cache().rasters, 30u) << "one raster per size step, not per frame";
  EXPECT_EQ(p.Pixel(100, 100), (std::array<uint8_t, 3>{255, 0, 0}));
  // The last scale is 0.02 + 0.0133 * 119, about 1.6, so the square spans rows 20 to 180: row 30
  // is inside and row 10 is paper.
  EXPECT_EQ(p.Pixel(100, 30), (std::array<uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(p.Pixel(100, 10), (std::array<uint8_t, 3>{255, 255, 255}));
}

TEST(PictureCache, ANewSceneLetsGoOfThePicturesItDoesNotDraw) {
  Paper p;
  ml::Engine& e = p.game.engine();
  e.scenes().Add(1, "first", [](ml::Engine& en) {
    auto* cam = en.CreateObject("cam")->AddComponent<ml::Camera>();
    cam->orthographicSize = 1.0f;
    for (const char* key : {"a", "b", "c"}) {
      auto* s = en.CreateObject(key)->AddComponent<ml::SpriteRenderer>();
      s->sprite = ml::Sprite::FromSvg(key, Square("#00ff00"), {1.0f, 1.0f});
    }
  });
  e.scenes().Add(2, "second", [](ml::Engine& en) {
    auto* cam = en.CreateObject("cam")->AddComponent<ml::Camera>();
    cam->orthographicSize = 1.0f;
    auto* s = en.CreateObject("d")->AddComponent<ml::SpriteRenderer>();
    s->sprite = ml::Sprite::FromSvg("d", Square("#0000ff"), {0.5f, 0.5f});
  });
  e.LoadSceneNow(1);
  p.game.Step(3);
  // All three sprites have the same drawing under different keys, and each key counts as a picture
  // of its own.
  EXPECT_EQ(p.cache().rasters, 3u);
  e.LoadScene(2);
  p.game.Step(3);
  EXPECT_EQ(p.cache().rasters, 1u) << "only the second scene's picture stays";
  // Half a unit is 50 pixels, at 4 bytes a pixel.
  EXPECT_EQ(p.cache().bytes, 50u * 50u * 4u);
  EXPECT_EQ(p.Pixel(100, 100), (std::array<uint8_t, 3>{0, 0, 255}));
}

TEST(PictureCache, TheBudgetKeepsOnlyWhatTheFrameDraws) {
  Paper p;
  // Even the smallest budget must not drop the picture the current frame needs, so the count below
  // is expected to be 1 and not 0.
  p.game.backend().device().SetPictureBudget(1);
  ml::SpriteRenderer* s = p.Add("one", Square("#ff0000"));
  p.game.Step();
  for (int i = 0; i < 6; ++i) {
    // A different picture every frame; the last one is all the budget lets stay.
    s->sprite = ml::Sprite::FromSvg("pic" + std::to_string(i), Square("#0000ff"), {1.0f, 1.0f});
    p.game.Step();
    EXPECT_EQ(p.cache().rasters, 1u);
  }
  EXPECT_EQ(p.Pixel(100, 100), (std::array<uint8_t, 3>{0, 0, 255}));
}

TEST(PictureCache, ABrokenPictureLogsOneLineNamingItAndTheGameGoesOn) {
  Paper p;
  // Captured lines outlive a single test, so old ones are cleared before counting.
  ml::Log::ClearCaptured();
  auto* broken = p.game.engine().CreateObject("broken")->AddComponent<ml::SpriteRenderer>();
  broken->sprite = ml::Sprite::FromFile("sprites/broken-card.svg", {1.0f, 1.0f});
  ml::SpriteRenderer* good = p.Add("good", Square("#00ff00"));
  // Both sprites sit at the origin; the higher order puts the good one on top, so the centre is
  // green if drawing went on after the failure.
  good->sortingOrder = 1;
  p.game.Step(5);
  int lines = 0;
  for (const auto& l : ml::Log::Captured())
    if (l.text.find("broken-card") != std::string::npos) ++lines;
  // Five frames were drawn, so a single line means the failure is not reported again for each
  // frame.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(p.Pixel(100, 100), (std::array<uint8_t, 3>{0, 255, 0}));
}

TEST(PictureCache, OpaquePicturesCoverAndSeeThroughOnesStillBlend) {
  struct Case {
    const char* name;
    const char* opacity;  // of the picture's own pixels
    float tintAlpha;
    float angle;
    std::array<uint8_t, 3> centre, corner;  // corner: just inside the square's corner
  };
  const Case cases[] = {
      {"opaque", "1", 1.0f, 0.0f, {255, 0, 0}, {255, 0, 0}},
      {"faded by its tint", "1", 0.5f, 0.0f, {255, 127, 127}, {255, 127, 127}},
      {"half see-through", "0.5", 1.0f, 0.0f, {255, 127, 127}, {255, 127, 127}},
      // Turned by 45 degrees the square's corners are outside it: the paper shows there.
      {"opaque, turned", "1", 1.0f, 45.0f, {255, 0, 0}, {255, 255, 255}},
  };
  // Half-opaque red over white leaves green and blue at 255 * 0.5, about 127, whether the alpha
  // comes from the picture or the tint. If the opaque copy were used there, the result would be
  // pure red.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paper p;
    ml::SpriteRenderer* s = p.Add(std::string("sq-") + c.name, Square("#ff0000", c.opacity));
    s->color = ml::Color{1, 1, 1, c.tintAlpha};
    s->transform().localRotation = c.angle;
    p.game.Step(2);
    // Allows 3 steps a channel for rounding. The bytes are widened to int before the subtraction,
    // so a negative difference is handled too.
    auto near = [](std::array<uint8_t, 3> a, std::array<uint8_t, 3> b) {
      for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
      return true;
    };
    EXPECT_TRUE(near(p.Pixel(100, 100), c.centre));
    // Pixel (53, 53) lies about 66 pixels from the centre along the diagonal. Upright, the square
    // reaches about 71 that way; turned by 45 degrees it reaches just 50.
    EXPECT_TRUE(near(p.Pixel(53, 53), c.corner));
  }
}

}  // namespace
