// Screen captures (size, PNG colour type, a capture at a multiple of the screen) and labels
// that draw pixels.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "UiScene.h"
#include "platform/Log.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/ui/Text.h"

namespace {

struct PngHeader {
  uint32_t w = 0, h = 0;
  int bitDepth = 0, colourType = -1;
};

// The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, depth, type.
PngHeader ReadPngHeader(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 26> b{};
  in.read(reinterpret_cast<char*>(b.data()), b.size());
  PngHeader h;
  if (!in || b[1] != 'P' || b[12] != 'I' || b[13] != 'H') return h;
  auto be = [&](int at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  h.w = be(16);
  h.h = be(20);
  h.bitDepth = b[24];
  h.colourType = b[25];
  return h;
}

// An image of a colour in the bottom-left quarter of the canvas.
void Quarter(mltest::UiScene& ui, ml::Color c) {
  ml::RectTransform* q = ui.Rect("Quarter", {0, 0}, {0, 0}, {0, 0});
  q->anchorMax = {0.5f, 0.5f};
  q->gameObject().GetComponent<ml::Image>()->color = c;
}

const uint8_t* Pixel(const ml::Picture& p, int x, int yFromTop) {
  return &p.rgb[(static_cast<size_t>(yFromTop) * static_cast<size_t>(p.w) +
                 static_cast<size_t>(x)) *
                3];
}

TEST(ScreenCapture, EndOfFrameCaptureIsAnRgbPngOfTheWholeScreen) {
  mltest::UiScene ui({1080, 2160});
  Quarter(ui, ml::Color::Hex(0xFF0000));
  // The capture is asked for in a frame's every-frame step and sees that frame's UI.
  struct Shot : ml::Component {
    std::string path;
    void Start() override { ml::ScreenCapture::CaptureScreenshot(*this, path); }
  };
  auto path = ui.game.dataDir() / "shared img.png";
  ui.canvasObject->AddComponent<Shot>()->path = path.string();
  ui.game.Step();
  PngHeader h = ReadPngHeader(path);
  EXPECT_EQ(h.w, 1080u);
  EXPECT_EQ(h.h, 2160u);
  EXPECT_EQ(h.bitDepth, 8);
  EXPECT_EQ(h.colourType, 2) << "truecolour without alpha";
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));

  ml::Picture pic;
  ASSERT_TRUE(ml::ScreenCapture::ReadScreen(ui.game.engine(), pic));
  EXPECT_EQ(pic.rgb.size(), size_t{1080} * 2160 * 3);
  EXPECT_EQ(Pixel(pic, 10, 2150)[0], 255);  // bottom-left: the red quarter
  EXPECT_EQ(Pixel(pic, 1070, 10)[0], 0);

  // A folder that does not exist: a clear line naming the file, and no crash.
  std::string bad = (ui.game.dataDir() / "missing" / "x.png").string();
  EXPECT_FALSE(ml::ScreenCapture::SaveScreen(ui.game.engine(), bad));
  bool named = false;
  for (const auto& line : ml::Log::Captured())
    named |= line.level == ml::Log::Level::Error && line.text.find(bad) != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(ScreenCapture, AMultipleOfTheScreenDrawsTheFrameAgainLarger) {
  mltest::UiScene ui({120, 200});
  Quarter(ui, ml::Color::Hex(0x00FF00));
  auto* label =
      ui.Rect("Label", {0.5f, 0.5f}, {0, 300}, {1000, 300})->gameObject().AddComponent<ml::Text>();
  label->text = "Level 12";
  label->fontSize = 200;
  label->color = ml::Color::Hex(0x000000);
  ui.game.Step();
  ml::Picture one, three;
  ASSERT_TRUE(ml::ScreenCapture::ReadScreen(ui.game.engine(), 1, one));
  ASSERT_TRUE(ml::ScreenCapture::ReadScreen(ui.game.engine(), 3, three));
  EXPECT_EQ(three.w, 360);
  EXPECT_EQ(three.h, 600);
  // Same picture, three times the pixels: the quarter's edge is at a third of the way.
  EXPECT_EQ(Pixel(three, 170, 590)[1], 255);
  EXPECT_EQ(Pixel(three, 190, 590)[1], 0);
  EXPECT_EQ(Pixel(three, 170, 290)[1], 0);
  EXPECT_EQ(Pixel(three, 170, 310)[1], 255);
  // The label was rasterised again at the larger size, and the screen is unchanged.
  auto dark = [](const ml::Picture& p) {
    int n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) n += p.rgb[i] < 60 && p.rgb[i + 1] < 60;
    return n;
  };
  EXPECT_GT(dark(three), dark(one) * 6);
  EXPECT_EQ(ui.game.engine().screenSize(), (ml::Size{120, 200}));
  EXPECT_EQ(label->rasterizations(), 2);
}

TEST(Text, DrawsItsGlyphsInsideItsRectangleAndIsCachedUntilTheTextChanges) {
  mltest::UiScene ui;
  ui.game.engine().clearColor = ml::Color::Hex(0xFFFFFF);
  ml::RectTransform* rt = ui.Rect("Coins", {0.5f, 0.5f}, {0, 0}, {800, 200});
  rt->gameObject().GetComponent<ml::Image>()->color = ml::Color::Hex(0xFFFFFF);
  ml::GameObject* g = rt->gameObject().AddChild("Text");
  g->AddComponent<ml::RectTransform>()->FillParent();
  auto* t = g->AddComponent<ml::Text>();
  t->text = "1250 coins";
  t->fontSize = 120;
  t->color = ml::Color::Hex(0x000000);
  t->alignment = ml::TextAnchor::MiddleCenter;
  ui.game.Step();

  auto count = [&](bool inside) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = ui.game.Capture(w, h);
    ml::Rect r = rt->screenBounds();  // y up
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p =
            &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
        bool in = r.Contains({x + 0.5f, h - y - 0.5f});
        if (in == inside && p[0] < 80 && p[1] < 80 && p[2] < 80) ++n;
      }
    return n;
  };
  EXPECT_GT(count(true), 1500) << "glyph pixels in the label";
  EXPECT_EQ(count(false), 0);

  t->color = ml::Color::Hex(0x3B2A4A);  // a colour change is a tint
  ui.game.Step(3);
  EXPECT_EQ(t->rasterizations(), 1);
  t->text = "1260 coins";
  ui.game.Step(2);
  EXPECT_EQ(t->rasterizations(), 2);
}

}  // namespace
