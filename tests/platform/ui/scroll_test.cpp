// A scroll view full of buttons: dragging moves the content and its bar, a tap still clicks,
// the glide after a drag follows the velocity, and zeroing the velocity stops it.

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace {

using ml::Vec2;

struct ScrollList {
  explicit ScrollList(mltest::UiScene& ui) {
    // A 600 x 400 window at the centre over a column of 1200: 8 rows of 150.
    view = ui.Rect("View", {0.5f, 0.5f}, {0, 0}, {600, 400});
    view->gameObject().AddComponent<ml::Mask>();
    content = ui.Rect("Content", {0, 1}, {0, 0}, {0, 1200}, &view->gameObject(), {0.5f, 1});
    content->anchorMax = {1, 1};
    for (int i = 0; i < 8; ++i) {
      auto* row = ui.Rect("Row " + std::to_string(i), {0.5f, 1}, {0, -75.0f - 150.0f * i},
                          {560, 140}, &content->gameObject());
      auto* b = row->gameObject().AddComponent<ml::Button>();
      b->onClick.AddListener([this, i] { clicked.push_back(i); });
      rows.push_back(row);
    }
    ml::RectTransform* barRect = ui.Rect("Bar", {0.5f, 0.5f}, {330, 0}, {30, 400});
    ml::RectTransform* handle = ui.Rect("Handle", {0, 0}, {0, 0}, {0, 0}, &barRect->gameObject());
    handle->FillParent();
    bar = barRect->gameObject().AddComponent<ml::Scrollbar>();
    bar->handleRect = handle;
    bar->direction = ml::FillDirection::BottomToTop;
    scroll = view->gameObject().AddComponent<ml::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->verticalScrollbar = bar;
  }
  ml::RectTransform* view = nullptr;
  ml::RectTransform* content = nullptr;
  std::vector<ml::RectTransform*> rows;
  ml::Scrollbar* bar = nullptr;
  ml::ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST(ScrollView, DragOnAButtonScrollsTheContentAndItsBarWithoutClicking) {
  mltest::UiScene ui;
  ScrollList list(ui);
  ui.game.Step();
  EXPECT_FLOAT_EQ(list.bar->value(), 1.0f);  // at the top
  EXPECT_NEAR(list.bar->size(), 400.0f / 1200.0f, 1e-4f);

  // A tap on a row is a click even inside the scroll view.
  ui.Tap(*list.rows[1]);
  EXPECT_EQ(list.clicked, std::vector<int>{1});

  // Drag 200 units up, starting on row 1, in 10 moves of 20 units. The drag begins at the
  // first move (past the 10-unit threshold); the content follows from there: 180 units.
  Vec2 from = ui.Window({540, 960});
  Vec2 to = ui.Window({540, 1160});
  ui.game.Down(from.x, from.y);
  for (int i = 1; i <= 10; ++i) ui.game.Move(from.x, from.y + (to.y - from.y) * i / 10.0f);
  EXPECT_NEAR(list.content->anchoredPosition.y, 180.0f, 0.5f);
  EXPECT_TRUE(list.scroll->dragging());
  EXPECT_FALSE(list.rows[1]->gameObject().GetComponent<ml::Button>()->isPressed());
  ui.game.Up();
  EXPECT_EQ(list.clicked, std::vector<int>{1}) << "the drag took the press from the row";
  // 180 of 800 hidden units from the top.
  float expected = 1.0f - list.content->anchoredPosition.y / 800.0f;
  EXPECT_NEAR(list.bar->value(), expected, 1e-3f);
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), expected, 1e-3f);

  // The glide goes on after the release ...
  ASSERT_GT(list.scroll->velocity.y, 100.0f);
  float released = list.content->anchoredPosition.y;
  ui.game.Step(5);
  float gliding = list.content->anchoredPosition.y;
  EXPECT_GT(gliding, released + 10.0f);
  EXPECT_NEAR(list.bar->value(), 1.0f - gliding / 800.0f, 1e-3f);
  // ... and stops dead when code zeroes the velocity.
  list.scroll->velocity = {};
  ui.game.Step(10);
  EXPECT_FLOAT_EQ(list.content->anchoredPosition.y, gliding);
}

TEST(ScrollView, TheBarMovesTheContentAndAnElasticEndSpringsBack) {
  mltest::UiScene ui;
  ScrollList list(ui);
  ui.game.Step();
  list.bar->SetValue(0.0f);  // as a drag of the bar would
  ui.game.Step();
  EXPECT_NEAR(list.content->anchoredPosition.y, 800.0f, 0.01f);
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

  // Dragged 300 units past the bottom end, the content gives less, then comes back.
  Vec2 from = ui.Window({540, 900});
  ui.game.Drag(from, ui.Window({540, 1200}), 10);
  float over = list.content->anchoredPosition.y - 800.0f;
  EXPECT_GT(over, 20.0f);
  EXPECT_LT(over, 270.0f);
  ui.game.StepSeconds(1.0f);
  EXPECT_NEAR(list.content->anchoredPosition.y, 800.0f, 0.5f);
}

}  // namespace
