// The chapter slides: one slide per chapter with its picture and title in a sideways scroll
// view, the dots under them, the left and right controls, and the bar the slides move by.
// Pressing a slide opens the level picker on that chapter's page. A chapter not reached yet
// looks locked: its picture greyed under a padlock, and what opens it.

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "persistence/SaveSystem.h"
#include "platform/GameObject.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/home/HomeParts.h"
#include "screens/kit/ScrollSnapRect.h"
#include "screens/kit/StoryArt.h"
#include "screens/picker/ControlSlider.h"
#include "screens/slides/SwipeController.h"
#include "shell/NormalButton.h"

namespace scenes {
namespace {

using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;
namespace font = kit::font;

constexpr float kViewWidth = 1080;
constexpr float kSpacing = 820;
constexpr Vec2 kSlide{740, 1000};
constexpr Vec2 kPicture{660, 440};

// A padlock on a round plate, over a chapter's picture until the chapter is reached.
ml::Sprite Padlock() {
  return ml::Sprite::FromSvg(
      "chapter-padlock",
      fmt::format(
          "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='160' viewBox='0 0 160 160'>"
          "<circle cx='80' cy='80' r='74' fill='{0}' stroke='{2}' stroke-width='7'/>"
          "<path d='M58 76 L58 60 C58 30 102 30 102 60 L102 76' fill='none' stroke='{2}' "
          "stroke-width='10' stroke-linecap='round'/>"
          "<rect x='44' y='72' width='72' height='58' rx='12' fill='{1}' stroke='{2}' "
          "stroke-width='7'/><circle cx='80' cy='100' r='8' fill='{2}'/></svg>",
          kit::SvgColour(colour::kCream), kit::SvgColour(colour::kLocked),
          kit::SvgColour(colour::kInk)),
      {1, 1});
}

// Once the save record is read: a chapter whose first level is not open yet looks locked, its
// picture greyed under a padlock and its line saying what opens it.
class ChapterLocks : public ml::Component {
 public:
  struct Slide {
    ml::Ref<ml::Image> picture;
    ml::Ref<GameObject> padlock;
    ml::Ref<ml::Text> line;
  };
  std::vector<Slide> slides;  // index i: chapter i + 1

 protected:
  void Start() override {
    const auto& save = persistence::SaveSystem::instance;
    const std::vector<int> none;
    const std::vector<int>& list = save ? save->playableLevelList : none;
    for (size_t i = 0; i < slides.size(); ++i) {
      const int chapter = static_cast<int>(i) + 1;
      const int first = rules::FirstLevelOfChapter(chapter);
      const bool reached = std::find(list.begin(), list.end(), first) != list.end();
      const Slide& s = slides[i];
      if (s.picture) s.picture->color = reached ? colour::kWhite : kLockedTint;
      if (s.padlock) s.padlock->SetActive(!reached);
      if (s.line && !reached) {
        s.line->text = fmt::format("Finish chapter {} to open it", chapter - 1);
        s.line->color = colour::kHeading;
      }
    }
  }

 private:
  static constexpr ml::Color kLockedTint{0.62f, 0.6f, 0.68f, 1.0f};
};

ChapterLocks::Slide Slide(const kit::Screen& ui, GameObject* slides, int chapter,
                          LevelPicker picker) {
  // Slide i is centred at bar value i / 9: the first and last sit half a view from the ends.
  const float x = kViewWidth / 2 + kSpacing * static_cast<float>(chapter - 1);
  ml::Ref<levels::ControlSlider> slider(picker.slider);
  ml::Ref<levels::ScrollSnapRect> pages(picker.pages);
  // A press button taken when the finger lifts without a swipe; the swipe scales the slides,
  // so it has no squeeze.
  shell::AnimateButton* b =
      kit::MakePressButton(ui, slides,
                           {.name = fmt::format("Chapter{}", chapter),
                            .place = {.anchor = {0, 0.5f}, .at = {x, 0}, .size = kSlide},
                            .radius = kit::radius::kPopUp,
                            .onClick =
                                [slider, pages, chapter] {
                                  if (!slider || !pages) return;
                                  slider->LevelPickerOn();
                                  pages->SetPage(chapter - 1);
                                }},
                           false);
  GameObject* slide = &b->gameObject();
  ml::Image* picture =
      ml::AddPicture(slide, {.name = "Picture",
                             .place = {.anchor = {0.5f, 1}, .at = {0, -260}, .size = kPicture},
                             .sprite = ChapterPicture(chapter),
                             .color = colour::kWhite,
                             .raycastTarget = false});
  ml::Image* padlock =
      kit::MakeIcon(&picture->gameObject(),
                    {.name = "Padlock", .place = {.size = {160, 160}}, .sprite = Padlock()});
  padlock->gameObject().SetActive(false);
  kit::MakeLabel(slide, {.name = "Number",
                         .place = {.anchor = {0.5f, 0}, .at = {0, 330}, .size = {660, 80}},
                         .text = fmt::format("Chapter {}", chapter),
                         .fontSize = font::kLead,
                         .color = colour::kHeading});
  kit::MakeLabel(slide, {.name = "Title",
                         .place = {.anchor = {0.5f, 0}, .at = {0, 240}, .size = {680, 100}},
                         .text = ChapterTitle(chapter),
                         .fontSize = font::kHeadline});
  ml::Text* line = kit::MakeLabel(
      slide, {.name = "Levels",
              .place = {.anchor = {0.5f, 0}, .at = {0, 130}, .size = {660, 70}},
              .text = fmt::format("Levels {} to {}", rules::FirstLevelOfChapter(chapter),
                                  rules::LastLevelOfChapter(chapter)),
              .fontSize = font::kBody,
              .bold = false});
  return {picture, &padlock->gameObject(), line};
}

}  // namespace

std::vector<ArtPiece> ChapterArt() {
  std::vector<ArtPiece> out;
  for (int c = 1; c <= rules::kChapters; ++c) out.push_back({ChapterPicture(c), kPicture});
  return out;
}

GameObject* BuildChapterSlides(const kit::Screen& ui, LevelPicker picker) {
  ml::RectTransform* panelRect = ml::AddBox(ui.canvas, "ChapterPanel", {.fill = true});
  // Taller than the screen by its shown offset, so that no gap opens below it.
  panelRect->sizeDelta = {0, 2 * kChaptersShown.y};
  panelRect->anchoredPosition = levels::kSliderLevelStart;
  picker.slider->sliderLevel = panelRect;
  GameObject* panel = &panelRect->gameObject();
  ml::AddImage(panel, {}, colour::kMargin);

  ml::Ref<ml::RectTransform> self(panelRect);
  kit::MakeTitleBar(ui, panel,
                    {.backName = "CloseChapters", .title = "Chapters", .y = -290, .onBack = [self] {
                       if (self)
                         ml::Tween::AnchorPos(*self, levels::kSliderLevelStart, kChaptersSlide);
                     }});

  GameObject* view =
      &ml::AddBox(panel, "ChapterView", {.at = {0, 60}, .size = {kViewWidth, 1100}})->gameObject();
  ml::AddImage(view, {}, colour::kWhite.WithAlpha(0.0f));
  view->AddComponent<ml::Mask>();
  const float width = kViewWidth + kSpacing * static_cast<float>(rules::kChapters - 1);
  ml::RectTransform* slidesRect =
      ml::AddBox(view, "Slides", {.anchor = {0, 0.5f}, .size = {width, 1100}, .pivot = {0, 0.5f}});
  GameObject* slides = &slidesRect->gameObject();
  auto* locks = panel->AddComponent<ChapterLocks>();
  for (int c = 1; c <= rules::kChapters; ++c) locks->slides.push_back(Slide(ui, slides, c, picker));

  // The bar the slides move by: thin, under the dots.
  ml::Image* track = ml::AddPicture(panel, {.name = "ChapterBar",
                                            .place = {.at = {0, -640}, .size = {600, 16}},
                                            .sprite = ml::RoundedRectSprite(600, 16, 8),
                                            .color = colour::kTrack});
  ml::RectTransform* area = ml::AddBox(&track->gameObject(), "Sliding Area", {.fill = true});
  ml::Image* handle =
      ml::AddPicture(&area->gameObject(), {.name = "Handle",
                                           .place = {.fill = true},
                                           .sprite = ml::RoundedRectSprite(60, 16, 8),
                                           .color = colour::kTeal});
  auto* bar = track->gameObject().AddComponent<ml::Scrollbar>();
  bar->handleRect = handle->gameObject().GetComponent<ml::RectTransform>();
  bar->targetGraphic = handle;

  auto* scroll = view->AddComponent<ml::ScrollRect>();
  scroll->content = slidesRect;
  scroll->horizontal = true;
  scroll->vertical = false;
  // The slides ease onto their places themselves when the finger lifts.
  scroll->inertia = false;
  scroll->horizontalScrollbar = bar;

  auto* swipe = slides->AddComponent<levels::SwipeController>();
  // Each dot in the middle of a square twice its size: the square is what a finger hits.
  swipe->colors = {kit::DotSprite("chapter-dot-off", colour::kDotOff, 120),
                   kit::DotSprite("chapter-dot-on", colour::kPink, 120)};
  swipe->scrollbar = &track->gameObject();
  ml::Ref<levels::SwipeController> control(swipe);

  // Dots a finger can hit: 120 wide and tall (96 at the size the others shrink to), the dot
  // drawn in the middle of each.
  GameObject* dots =
      &ml::AddBox(panel, "Dots", {.at = {0, -570}, .size = {1000, 100}})->gameObject();
  swipe->imageContent = dots;
  for (int c = 1; c <= rules::kChapters; ++c) {
    GameObject* dot =
        &ml::AddBox(dots, fmt::format("Dot{}", c),
                    {.at = {(static_cast<float>(c) - 5.5f) * 100.0f, 0}, .size = {120, 120}})
             ->gameObject();
    ml::AddImage(dot, swipe->colors[0], colour::kWhite);
    ml::Ref<GameObject> me(dot);
    dot->AddComponent<ml::Button>()->onClick.AddListener([control, me, click = ui.click] {
      kit::PlayClick(click);
      if (control && me) control->WhichBtnClicked(*me);
    });
  }
  auto arrow = [&](const char* name, const char* icon, float x,
                   void (levels::SwipeController::*move)()) {
    kit::MakeButton(ui, panel,
                    {.name = name,
                     .place = {.at = {x, 60}, .size = {120, 120}},
                     .icon = kit::UiIcon(icon),
                     .iconSize = 80,
                     .onClick = [control, move] {
                       if (control) (control.get()->*move)();
                     }});
  };
  // Beside the centred slide, over the edges of its neighbours.
  arrow("SlideLeft", "arrow-left", -470, &levels::SwipeController::MoveSlideLeft);
  arrow("SlideRight", "arrow-right", 470, &levels::SwipeController::MoveSlideRight);
  return panel;
}

}  // namespace scenes
