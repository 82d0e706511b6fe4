// Hit-testing through anchors, pivots, nesting, rotation, scale, masks and canvas scaling.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiScene.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

namespace {

using ml::Vec2;

TEST(CanvasScale, WholeReferenceAreaFitsAndTheRestExtendsTheCanvas) {
  struct Case {
    ml::Size screen;
    float scale;
    Vec2 units;
  };
  const Case cases[] = {
      {{540, 960}, 0.5f, {1080, 1920}},
      {{1080, 2160}, 1.0f, {1080, 2160}},
      {{1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ml::Canvas::ScaleFor(c.screen, {1080, 1920}), c.scale);
    EXPECT_NEAR(c.screen.w / c.scale, c.units.x, 0.01f);
    EXPECT_NEAR(c.screen.h / c.scale, c.units.y, 0.01f);
  }
}

class HitTest : public ::testing::TestWithParam<ml::Size> {};

TEST_P(HitTest, TopmostTargetThroughAnchorsPivotsNestingAndMasks) {
  mltest::UiScene ui(GetParam());
  const float top = ui.canvas->size().y;  // the canvas's height in units
  ASSERT_NEAR(ui.canvas->size().x, 1080.0f, 0.01f);

  // Pinned to the top-right corner by its own top-right corner, 40 in and 60 down.
  ml::RectTransform* panel = ui.Rect("Panel", {1, 1}, {-40, -60}, {400, 300}, nullptr, {1, 1});
  // The bottom half of the panel, inset by 20 and 10.
  ml::RectTransform* child = ui.Rect("Child", {0, 0}, {0, 0}, {-40, -20}, &panel->gameObject());
  child->anchorMin = {0, 0};
  child->anchorMax = {1, 0.5f};
  // A label over the child that does not take the pointer, and a hidden cover.
  ml::GameObject* label = child->gameObject().AddChild("Label");
  label->AddComponent<ml::RectTransform>()->FillParent();
  label->AddComponent<ml::Text>()->text = "over the child";
  ui.Rect("Hidden", {0, 0}, {0, 0}, {0, 0}, &panel->gameObject())->FillParent();
  panel->gameObject().Find("Hidden")->SetActive(false);
  // 200 x 100 at the centre, turned a quarter: 100 wide and 200 tall.
  ml::RectTransform* turned = ui.Rect("Turned", {0.5f, 0.5f}, {0, 0}, {200, 100});
  turned->transform().localRotation = 90.0f;
  // 100 x 100 from (100, 100), doubled about its bottom-left pivot.
  ml::RectTransform* scaled = ui.Rect("Scaled", {0, 0}, {100, 100}, {100, 100}, nullptr, {0, 0});
  scaled->transform().localScale = {2, 2};
  // A 200 x 200 window at (800, 600) showing part of a 600 x 600 picture.
  ml::RectTransform* window = ui.Rect("Window", {0, 0}, {800, 600}, {200, 200});
  window->gameObject().AddComponent<ml::Mask>();
  ui.Rect("Big", {0.5f, 0.5f}, {0, 0}, {600, 600}, &window->gameObject());
  ui.game.Step();

  // Canvas units: x from the left; y down from the top, up from the middle or the bottom.
  enum From { Top, Middle, Bottom };
  struct Case {
    Vec2 at;
    From from;
    const char* hit;  // nullptr: nothing
  };
  const Case cases[] = {
      {{700, 100}, Top, "Panel"},
      {{700, 300}, Top, "Child"},  // the label does not take it, the hidden cover is not there
      {{650, 300}, Top, "Panel"},  // in the panel, outside the child's inset
      {{600, 100}, Top, nullptr},
      {{540, 80}, Middle, "Turned"},
      {{620, 0}, Middle, nullptr},  // inside the unturned rectangle only
      {{280, 280}, Bottom, "Scaled"},
      {{320, 150}, Bottom, nullptr},
      {{800, 600}, Bottom, "Big"},    // the child is drawn over its mask's own image
      {{800, 850}, Bottom, nullptr},  // in the big picture, outside the window
  };
  for (const Case& c : cases) {
    float y = c.from == Top ? top - c.at.y : c.from == Middle ? top * 0.5f + c.at.y : c.at.y;
    Vec2 units{c.at.x, y};
    ml::GameObject* hit = ui.events().Raycast(ui.Screen(units));
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y);
    EXPECT_EQ(hit ? hit->name : "(nothing)", c.hit ? c.hit : "(nothing)");
  }

  // The same through a real touch: the drawing code asks whether it is on a control.
  Vec2 w = ui.Window({700, top - 300});
  ui.game.Down(w.x, w.y);
  EXPECT_TRUE(ui.events().IsPointerOverControl());
  ASSERT_NE(ui.events().pointer(0), nullptr);
  EXPECT_EQ(ui.events().pointer(0)->hit.get(), &child->gameObject());
  ui.game.Up();
  w = ui.Window({600, top - 100});
  ui.game.Down(w.x, w.y);
  EXPECT_FALSE(ui.events().IsPointerOverControl());
  ui.game.Up();
}

INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, HitTest,
                         ::testing::Values(ml::Size{540, 960}, ml::Size{1080, 2160}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace

namespace {

// A word never breaks across lines: in the small play area of a wide window a label's longest
// word is drawn smaller until it fits its rectangle ("Vibratio/n" was drawn before), and a text
// of several words still wraps between them.
TEST(TextWrap, AWordNeverBreaksItShrinksToFitItsRectangle) {
  struct Case {
    const char* text;
    float width;  // canvas units
    bool oneWord;
  };
  const Case cases[] = {
      {"Vibration", 260, true}, {"Doodle", 140, true}, {"Finish chapter 3", 260, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 304 x 540: a 960 x 540 window's 9:16 play area.
    mltest::UiScene ui({304, 540});
    ml::RectTransform* paper = ui.Rect("Paper", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    paper->gameObject().GetComponent<ml::Image>()->color = ml::Color::Hex(0xFFFFFF);
    ml::RectTransform* box = ui.Rect("Box", {0.5f, 0.5f}, {0, 0}, {c.width, 300});
    box->gameObject().GetComponent<ml::Image>()->color = ml::Color::Hex(0xFFFFFF);
    auto* label = box->gameObject().AddComponent<ml::Text>();
    label->text = c.text;
    label->bold = true;
    label->fontSize = 48;
    label->alignment = ml::TextAnchor::MiddleCenter;
    label->color = ml::Color::Hex(0x000000);
    ui.game.Step();
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ui.game.Capture(w, h);
    // Rows and columns with ink, and the runs of inked rows (lines of text).
    int left = w, right = -1, lines = 0;
    bool inLine = false;
    // Inside the screen's edges, where only the paper, the box and the label are drawn.
    for (int y = 2; y < h - 2; ++y) {
      bool ink = false;
      for (int x = 2; x < w - 2; ++x)
        if (rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3] <
            128) {
          ink = true;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      if (ink && !inLine) ++lines;
      inLine = ink;
    }
    const ml::Rect b = box->screenBounds();
    if (c.oneWord)
      EXPECT_EQ(lines, 1) << "the word broke across lines";
    else
      EXPECT_GE(lines, 2) << "words still wrap";
    EXPECT_GE(static_cast<float>(left), b.x - 1.0f);
    EXPECT_LE(static_cast<float>(right), b.x + b.w + 1.0f) << "the word stays inside its box";
  }
}

}  // namespace
