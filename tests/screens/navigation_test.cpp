// The level picker's marking, the page scroller and the chapter slides. The scroller and the
// picker are tried on small scenes of their own (any number of pages, icons and buttons);
// the slides on the home scene's chapter panel, through taps and drags.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "persistence/SaveSystem.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiBuild.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/ScrollSnapRect.h"
#include "screens/picker/ControlSlider.h"
#include "screens/slides/SwipeController.h"

namespace {

using ml::GameObject;

// A save record holding `playable`, as the start scene leaves it.
void Record(mltest::GameHarness& h, const std::vector<int>& playable) {
  auto* save = h.engine().CreateObject("SaveSystem")->AddComponent<persistence::SaveSystem>();
  save->playableLevelList = playable;
}

// ---------------------------------------------------------------- level picker

TEST(LevelPicker, MarksThePlayableLevelsAndTheNewestOne) {
  // Per button: L locked, P playable, N newest; '+' its "Image" child shown, '-' hidden.
  struct Case {
    std::vector<int> playable;
    const char* looks;  // three buttons
    const char* enabled;
  };
  const Case cases[] = {
      {{1}, "N+ L+ L+", "100"},
      {{1, 2, 3}, "P- P- N+", "111"},
      {{1, 3, 2},
       "P- N- P+",
       "111"},  // the marker stays on entry 3 (the count), the newest look goes to 2
      {{}, "N+ L+ L+", "000"},  // no first run yet: nothing open, button 0 still looks newest
      {{1, 2, 3, 4, 5}, "P- P- P-", "111"},  // beyond the buttons: ignored, no newest look
      {{0, -2, 2}, "L+ N- L+", "010"},       // entries that name no button are skipped
  };
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    levels::ControlSlider* slider = nullptr;
    {
      ml::Engine::BuildScope scope(h.engine());
      Record(h, c.playable);
      GameObject* canvas = h.engine().CreateObject("Canvas");
      canvas->AddComponent<ml::Canvas>();
      slider = canvas->AddComponent<levels::ControlSlider>();
      slider->playableImage = {ml::Sprite::FromFile("P", {1, 1}),
                               ml::Sprite::FromFile("N", {1, 1})};
      for (int i = 0; i < 3; ++i) {
        GameObject* b =
            &ml::AddBox(canvas, fmt::format("Level{}", i + 1), {.size = {100, 100}})->gameObject();
        ml::AddImage(b, ml::Sprite::FromFile("L", {1, 1}));
        ml::AddBox(b, "Image", {.size = {10, 10}});
        auto* button = b->AddComponent<ml::Button>();
        button->interactable = false;
        slider->listLevelButton.emplace_back(button);
      }
    }
    h.Step();
    std::string looks, enabled;
    for (const auto& b : slider->listLevelButton) {
      if (!looks.empty()) looks += ' ';
      looks += b->gameObject().GetComponent<ml::Image>()->sprite.path;
      looks += b->gameObject().Find("Image")->activeSelf() ? '+' : '-';
      enabled += b->interactable ? '1' : '0';
    }
    const std::string name = fmt::format("{}", fmt::join(c.playable, ","));
    EXPECT_EQ(looks, c.looks) << "[" << name << "]";
    EXPECT_EQ(enabled, c.enabled) << "[" << name << "]";
  }
}

// ---------------------------------------------------------------- page scroller

// A page scroller the width of the 540 x 960 screen (1080 canvas units), in its middle.
struct Scroller {
  levels::ScrollSnapRect* snap = nullptr;
  ml::RectTransform* content = nullptr;
  GameObject* prev = nullptr;
  GameObject* next = nullptr;
  std::vector<ml::Image*> icons;
};

Scroller BuildScroller(mltest::GameHarness& h, int pages, int icons,
                       const std::vector<int>& playable, bool horizontal = true,
                       bool vertical = false) {
  ml::Engine::BuildScope scope(h.engine());
  Record(h, playable);
  Scroller s;
  GameObject* canvas = h.engine().CreateObject("Canvas");
  canvas->AddComponent<ml::Canvas>();
  GameObject* view = &ml::AddBox(canvas, "View", {.size = {1080, 600}})->gameObject();
  ml::AddImage(view, {}, ml::Color{1, 1, 1, 0});
  view->AddComponent<ml::Mask>();
  s.content = ml::AddBox(view, "Content", {.size = {1080, 600}});
  for (int p = 0; p < pages; ++p)
    ml::AddBox(&s.content->gameObject(), fmt::format("Page{}", p), {.size = {1080, 600}});
  auto* scroll = view->AddComponent<ml::ScrollRect>();
  scroll->content = s.content;
  scroll->horizontal = horizontal;
  scroll->vertical = vertical;
  scroll->inertia = false;
  s.snap = view->AddComponent<levels::ScrollSnapRect>();
  if (icons > 0) {
    GameObject* row =
        &ml::AddBox(canvas, "Icons", {.at = {0, -500}, .size = {800, 60}})->gameObject();
    for (int i = 0; i < icons; ++i)
      s.icons.push_back(ml::AddPicture(row, {.name = fmt::format("Icon{}", i),
                                             .place = {.at = {i * 70.0f, 0}, .size = {40, 40}}}));
    s.snap->pageSelectionIcons = row;
    s.snap->unselectedPage = ml::Sprite::FromFile("off", {1, 1});
    s.snap->selectedPage = ml::Sprite::FromFile("on", {1, 1});
  }
  auto button = [&](const char* name, float x) {
    GameObject* b = &ml::AddBox(canvas, name, {.at = {x, -700}, .size = {120, 120}})->gameObject();
    ml::AddImage(b, {});
    b->AddComponent<ml::Button>();
    return b;
  };
  s.snap->prevButton = s.prev = button("Prev", -300);
  s.snap->nextButton = s.next = button("Next", 300);
  return s;
}

// Drags the middle of the screen sideways by `units` canvas units (to the left when
// positive, which moves on to the following page) in `seconds` of real time from the
// drag's first move to the release.
void Swipe(mltest::GameHarness& h, float units, float seconds) {
  const float x = units > 0 ? 420.0f : 120.0f;
  h.Down(x, 480);
  // Past the drag threshold: the drag begins, and the scroller notes the time.
  const float begin = x + (units > 0 ? -6.0f : 6.0f);
  h.Move(begin, 480);
  const int frames = static_cast<int>(std::lround(seconds * 60.0f));
  const int moves = std::min(4, frames - 1);
  for (int i = 1; i <= moves; ++i)
    h.Move(begin - units / 2.0f * static_cast<float>(i) / static_cast<float>(moves), 480);
  h.Step(frames - 1 - moves);
  h.Up();
}

TEST(PageScroller, OpensOnThePageOfTheNewestLevel) {
  struct Case {
    std::vector<int> playable;
    int page;
  };
  const Case cases[] = {{{1}, 0},   {{1, 10}, 0}, {{1, 11}, 1}, {{100}, 9},
                        {{101}, 0}, {{0}, 0},     {{}, 0},      {{1, 35, 12}, 1}};
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    Scroller s = BuildScroller(h, 10, 0, c.playable);
    h.Step();
    EXPECT_EQ(s.snap->currentPage(), c.page);
    // Laid out side by side: page i shown with the content at 4860 - 1080 i.
    EXPECT_EQ(s.content->anchoredPosition,
              (ml::Vec2{4860.0f - 1080.0f * static_cast<float>(c.page), 0}));
  }
}

TEST(PageScroller, AShortFastSwipeFlipsAPageAndAnythingElseGlidesToTheNearest) {
  struct Case {
    const char* what;
    float units;
    float seconds;
    int page;
  };
  const Case cases[] = {
      {"150 units in 0.2 s", 150, 0.2f, 1},
      {"the same, slowly", 150, 0.35f, 0},
      {"exactly the distance threshold", 100, 0.2f, 0},
      {"just past it", 102, 0.2f, 1},
      {"back from the first page", -150, 0.2f, 0},
      {"most of a page, slowly", 700, 0.5f, 1},
  };
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    Scroller s = BuildScroller(h, 10, 0, {1});
    h.Step();
    Swipe(h, c.units, c.seconds);
    EXPECT_TRUE(s.snap->gliding()) << c.what;
    h.StepSeconds(1.5f);
    EXPECT_FALSE(s.snap->gliding()) << c.what;
    EXPECT_EQ(s.snap->currentPage(), c.page) << c.what;
    EXPECT_EQ(s.content->anchoredPosition,
              (ml::Vec2{4860.0f - 1080.0f * static_cast<float>(c.page), 0}))
        << c.what;
  }
}

TEST(PageScroller, ASwipeLongerThanAPageAndTiesGoToTheNearestPage) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  Scroller s = BuildScroller(h, 10, 0, {1});
  h.Step();
  ml::PointerEvent e;
  // One and a half pages and a bit, at once: too long for a flip (which would be page 1).
  s.snap->OnBeginDrag(e);
  s.snap->OnDrag(e);
  s.content->anchoredPosition.x -= 1700;
  s.snap->OnDrag(e);
  s.snap->OnEndDrag(e);
  h.StepSeconds(1.5f);
  EXPECT_EQ(s.snap->currentPage(), 2);
  // Exactly half-way between pages 2 and 3: the lower one.
  s.content->anchoredPosition.x = 4860.0f - 1080.0f * 2.5f;
  EXPECT_EQ(s.snap->GetNearestPage(), 2);
}

TEST(PageScroller, ThePreviousAndNextControlsStopAtTheEnds) {
  for (int pages : {8, 10}) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    Scroller s = BuildScroller(h, pages, 0, {1});
    h.Step();
    EXPECT_FALSE(s.prev->activeSelf()) << "hidden on the first page";
    ASSERT_TRUE(h.TapObject("Next"));
    h.StepSeconds(1.0f);
    EXPECT_EQ(s.snap->currentPage(), 1);
    EXPECT_TRUE(s.prev->activeSelf());
    ASSERT_TRUE(h.TapObject("Prev"));
    h.StepSeconds(1.0f);
    EXPECT_EQ(s.snap->currentPage(), 0);
    s.snap->SetPage(pages - 1);
    h.Step();
    // The next control hides on the tenth page, whatever the number of pages.
    EXPECT_EQ(s.next->activeSelf(), pages != 10) << pages;
    if (pages == 8) {
      ASSERT_TRUE(h.TapObject("Next"));
      h.StepSeconds(1.0f);
      EXPECT_EQ(s.snap->currentPage(), 7) << "no page after the last";
    }
  }
}

TEST(PageScroller, PageIconsMarkThePageOrAreLeftOffWithAWarning) {
  {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    Scroller s = BuildScroller(h, 5, 5, {15});
    h.Step();
    auto marked = [&] {
      std::string out;
      for (ml::Image* i : s.icons)
        out +=
            i->sprite.path == "on" && i->gameObject().transform().localScale.x == 1.2f ? '*' : '.';
      return out;
    };
    EXPECT_EQ(marked(), ".*...");
    Swipe(h, 300, 0.2f);
    h.StepSeconds(1.5f);
    EXPECT_EQ(marked(), "..*..");
    EXPECT_EQ(s.icons[1]->sprite.path, "off");
    EXPECT_EQ(s.icons[1]->gameObject().transform().localScale.x, 1.0f);
  }
  {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    Scroller s = BuildScroller(h, 5, 4, {15});
    h.Step();
    EXPECT_TRUE(mltest::GameHarness::Logged(
        "Different count of pages and selection icons - will not show page selection",
        ml::Log::Level::Error));
    Swipe(h, 300, 0.6f);
    h.StepSeconds(1.5f);
    for (ml::Image* i : s.icons) EXPECT_TRUE(i->sprite.empty());
  }
  {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    BuildScroller(h, 5, 0, {1}, true, true);
    h.Step();
    EXPECT_TRUE(mltest::GameHarness::Logged(
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.",
        ml::Log::Level::Error));
  }
}

// ---------------------------------------------------------------- chapter slides

class Slides : public ::testing::Test {
 protected:
  void Open(std::vector<int> playable) {
    h.WriteSave({.savedInt = 0, .savedList = std::move(playable)});
    // Today's daily reward is claimed, so its calendar does not open over the home screen.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    swipe = h.Find("Slides")->GetComponent<levels::SwipeController>();
    bar = h.Find("ChapterBar")->GetComponent<ml::Scrollbar>();
  }
  void ShowPanel() {
    ASSERT_TRUE(h.TapObject("ChaptersButton"));
    h.StepSeconds(1.0f);
  }
  float Pos(int slide) const { return swipe->pos[static_cast<size_t>(slide)]; }
  // The slide that is full size with the highlighted dot, or -1.
  int Centred() {
    for (int i = 0; i < 10; ++i) {
      GameObject* slide = h.Find(fmt::format("Chapter{}", i + 1));
      GameObject* dot = h.Find(fmt::format("Dot{}", i + 1));
      if (slide->transform().localScale.x > 0.99f &&
          dot->GetComponent<ml::Image>()->sprite.key == swipe->colors[1].key)
        return i;
    }
    return -1;
  }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  levels::SwipeController* swipe = nullptr;
  ml::Scrollbar* bar = nullptr;
};

TEST(SlidesStart, OpenOnTheChapterOfTheNewestLevel) {
  struct Case {
    int newest;
    int slide;  // -1: the scene's start position, the first slide
  };
  const Case cases[] = {{1, 0},  {10, 0}, {11, 1},  {80, 7},  {81, 8},
                        {85, 8}, {95, 9}, {100, 9}, {150, -1}};
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    h.WriteSave({.savedInt = 0, .savedList = {1, c.newest}});
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    auto* swipe = h.Find("Slides")->GetComponent<levels::SwipeController>();
    EXPECT_EQ(swipe->scroll_pos, c.slide < 0 ? 0.0f : swipe->pos[static_cast<size_t>(c.slide)])
        << c.newest;
  }
}

TEST_F(Slides, ArrowsWaitOutTheirQuietPeriodAndStopPastTheEnds) {
  Open({1});
  ShowPanel();
  EXPECT_EQ(Centred(), 0);
  ASSERT_TRUE(h.TapObject("SlideRight"));
  EXPECT_EQ(swipe->scroll_pos, Pos(1));
  ASSERT_TRUE(h.TapObject("SlideRight"));
  EXPECT_EQ(swipe->scroll_pos, Pos(1)) << "a second press within 0.3 s is ignored";
  h.StepSeconds(1.0f);
  EXPECT_EQ(Centred(), 1);
  EXPECT_NEAR(bar->value(), Pos(1), 1e-4f);
  // Back to the first slide, and one step past it: the target leaves every band and
  // nothing moves or changes its look.
  ASSERT_TRUE(h.TapObject("SlideLeft"));
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.TapObject("SlideLeft"));
  h.StepSeconds(1.0f);
  EXPECT_LT(swipe->scroll_pos, 0.0f);
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
  EXPECT_EQ(Centred(), 0) << "the first slide keeps its look";
  ASSERT_TRUE(h.TapObject("SlideLeft"));
  h.StepSeconds(1.0f);
  EXPECT_LT(swipe->scroll_pos, 0.0f) << "no further past the first slide";
  // A press holds the pointer for a frame, and a held pointer sets the target to the bar's
  // value, the first slide: the right press goes one on from there.
  ASSERT_TRUE(h.TapObject("SlideRight"));
  h.StepSeconds(1.0f);
  EXPECT_NEAR(swipe->scroll_pos, Pos(1), 1e-6f);
  EXPECT_EQ(Centred(), 1);
}

TEST_F(Slides, DotsCentreTheirSlideAndADragSettlesOnTheNearest) {
  Open({1});
  ShowPanel();
  ASSERT_TRUE(h.TapObject("Dot5"));
  h.StepSeconds(1.0f);
  EXPECT_EQ(Centred(), 4);
  ASSERT_TRUE(h.TapObject("Dot2"));
  h.StepSeconds(1.0f);
  EXPECT_EQ(Centred(), 1);
  // A drag of 1000 units to the left from slide 1 (820 apart): slide 2 is nearest when let go.
  h.Down(400, 400);
  for (int i = 1; i <= 20; ++i) h.Move(400.0f - 25.0f * static_cast<float>(i), 400);
  // The bar follows the content after the slides' step, so the target is a frame behind.
  h.Step();
  EXPECT_NEAR(swipe->scroll_pos, bar->value(), 1e-6f) << "the target follows the finger";
  h.Up();
  h.StepSeconds(1.0f);
  EXPECT_EQ(Centred(), 2);
}

TEST_F(Slides, PressingASlideOpensThePickerOnItsChapter) {
  Open({1, 2, 3});
  ShowPanel();
  ASSERT_TRUE(h.TapObject("Dot3"));
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.TapObject("Chapter3"));
  h.StepSeconds(0.1f);  // the slide acts a tenth after the tap
  auto* pages = h.Find("LevelPages")->GetComponent<levels::ScrollSnapRect>();
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_NEAR(h.ScreenPointOf("Level21")->x, 270.0f - 115.0f, 0.5f)
      << "the picker shows chapter 3's page";
}

}  // namespace
