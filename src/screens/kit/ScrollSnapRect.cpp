/*
 * Pages a scroll view by moving its content: each page gets a rest position for the content, and a
 * page is shown when the content stands there. Start picks the first page from the saved progress,
 * lays out the pages and binds the buttons. Buttons and drag ends both go through LerpToPage,
 * which only sets a target; Update moves the content towards it frame by frame. The current page
 * is the page aimed at, while the icons follow the page nearest to the content. Until the layout
 * has filled the rest positions, SetPage and LerpToPage do nothing.
 */
#include "screens/kit/ScrollSnapRect.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "rules/LevelNumbers.h"

namespace levels {
namespace {

// A glide ends closer than 0.5 units to its page.
constexpr float kGlideEndSquared = 0.25f;
constexpr float kMarkedIconScale = 1.2f;

// Squared distances rank pages in the same order as true ones, so no square root is needed.
float SquaredDistance(ml::Vec2 a, ml::Vec2 b) {
  const ml::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

double ScrollSnapRect::RealTime() const {
  return engine().time().realtimeSinceStartup;
}

void ScrollSnapRect::Start() {
  _scrollRectComponent = gameObject().GetComponent<ml::ScrollRect>();
  _scrollRectRect = gameObject().GetComponent<ml::RectTransform>();
  if (!_scrollRectComponent || !_scrollRectRect || !_scrollRectComponent->content) {
    ml::Log::Error("The page scroller {} needs a scroll view with its content on the same object",
                   gameObject().name);
    return;
  }
  _container = _scrollRectComponent->content;
  _pageCount = static_cast<int>(_container->gameObject().childCount());

  const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
  if (h && !v) {
    _horizontal = true;
  } else if (v && !h) {
    _horizontal = false;
  } else {
    ml::Log::Error(
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    _horizontal = true;
  }
  _lerp = false;

  const auto& save = persistence::SaveSystem::instance;
  highestLevelComplete =
      save && !save->playableLevelList.empty() ? save->playableLevelList.back() : 1;
  // The order matters: ShowPage chooses startingPage, SetPage needs the positions laid out before
  // it, and SetPageSelection does nothing until InitPageSelection has turned the icons on.
  ShowPage();
  SetPagePositions();
  SetPage(startingPage);
  InitPageSelection();
  SetPageSelection(startingPage);

  // The listeners stay with the buttons, so they check that the scroller still exists. They step
  // from the page aimed at: two quick clicks on next from page 2 glide to page 4.
  ml::Ref<ScrollSnapRect> self(this);
  auto bind = [&](const ml::Ref<ml::GameObject>& obj, int step) {
    ml::Button* button = obj ? obj->GetComponent<ml::Button>() : nullptr;
    if (!button) return;
    button->onClick.AddListener([self, step] {
      if (self) self->LerpToPage(self->_currentPage + step);
    });
  };
  bind(nextButton, +1);
  bind(prevButton, -1);
}

// Overwrites whatever startingPage held before. Level 37 is in chapter 4, so it opens page 3; a
// number that is no level opens page 0.
void ScrollSnapRect::ShowPage() {
  // A page is a chapter.
  startingPage =
      rules::IsLevel(highestLevelComplete) ? rules::ChapterOf(highestLevelComplete) - 1 : 0;
}

// Pages are placed from the content's centre, and the content rests at the opposite offset. With
// ten pages 1080 wide, W is 10800: page 0 lies at -4860 and rests at 4860, page 1 rests at 3780.
// The view's size is cut to whole units first.
void ScrollSnapRect::SetPagePositions() {
  if (!_container || !_scrollRectRect) return;
  int w = 0, h = 0, W = 0, H = 0;
  const ml::Rect view = _scrollRectRect->rect();
  if (_horizontal) {
    w = static_cast<int>(view.w);
    W = _pageCount * w;
    _fastSwipeThresholdMaxLimit = w;
  } else {
    h = static_cast<int>(view.h);
    H = _pageCount * h;
    _fastSwipeThresholdMaxLimit = h;
  }
  _container->sizeDelta = {static_cast<float>(W), static_cast<float>(H)};
  // Half the total is no page's rest position (5400 against 4860 above), so SetPage must follow to
  // show a page.
  _container->anchoredPosition = {static_cast<float>(W / 2), static_cast<float>(H / 2)};
  _pagePositions.clear();
  for (int i = 0; i < _pageCount; ++i) {
    auto* page =
        _container->gameObject().child(static_cast<size_t>(i))->GetComponent<ml::RectTransform>();
    const ml::Vec2 p = _horizontal ? ml::Vec2{static_cast<float>(i * w + w / 2 - W / 2), 0.0f}
                                   : ml::Vec2{0.0f, static_cast<float>(H / 2 - h / 2 - i * h)};
    if (page) page->anchoredPosition = p;
    _pagePositions.push_back(ml::Vec2{} - p);
  }
}

// Steps past either end stay on the end page. The inner max keeps the upper bound from falling
// below 0 when there are no pages, which std::clamp does not allow.
int ScrollSnapRect::Clamp(int page) const {
  return std::clamp(page, 0, std::max(0, _pageCount - 1));
}

void ScrollSnapRect::SetPage(int page) {
  if (_pagePositions.empty()) return;
  page = Clamp(page);
  _container->anchoredPosition = _pagePositions[static_cast<size_t>(page)];
  _currentPage = page;
}

void ScrollSnapRect::LerpToPage(int page) {
  if (_pagePositions.empty()) return;
  page = Clamp(page);
  _lerpTo = _pagePositions[static_cast<size_t>(page)];
  _lerp = true;
  _currentPage = page;
}

void ScrollSnapRect::NextScreen() {
  LerpToPage(_currentPage + 1);
}
void ScrollSnapRect::PreviousScreen() {
  LerpToPage(_currentPage - 1);
}

int ScrollSnapRect::GetNearestPage() const {
  if (!_container) return _currentPage;
  const ml::Vec2 at = _container->anchoredPosition;
  int nearest = _currentPage;
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(_pagePositions.size()); ++i) {
    const float d = SquaredDistance(at, _pagePositions[static_cast<size_t>(i)]);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

void ScrollSnapRect::Update() {
  if (_lerp && _container) {
    // At 60 frames a second and a rate of 10, a frame covers a sixth of what is left. The cap at 1
    // stops a long frame from overshooting the page.
    const float t = std::min(decelerationRate * engine().time().deltaTime, 1.0f);
    ml::Vec2 at = _container->anchoredPosition;
    at = at + (_lerpTo - at) * t;
    _container->anchoredPosition = at;
    if (SquaredDistance(at, _lerpTo) < kGlideEndSquared) {
      _container->anchoredPosition = _lerpTo;
      _lerp = false;
      if (_scrollRectComponent) _scrollRectComponent->StopMovement();
    }
    // The mark changes about halfway through a glide between neighbouring pages, while the buttons
    // already follow the target.
    if (_showPageSelection) SetPageSelection(GetNearestPage());
  }
  UpdateButtons();
}

void ScrollSnapRect::UpdateButtons() {
  if (prevButton) prevButton->SetActive(_currentPage != 0);
  // On the last chapter's page, whatever the number of pages.
  if (nextButton) nextButton->SetActive(_currentPage != rules::kChapters - 1);
}

void ScrollSnapRect::InitPageSelection() {
  _showPageSelection = !unselectedPage.empty() && !selectedPage.empty();
  if (!_showPageSelection) return;
  if (!pageSelectionIcons || static_cast<int>(pageSelectionIcons->childCount()) != _pageCount) {
    _showPageSelection = false;
    ml::Log::Error("Different count of pages and selection icons - will not show page selection");
    return;
  }
  _previousPageSelectionIndex = -1;
  _pageSelectionImages.clear();
  for (size_t i = 0; i < pageSelectionIcons->childCount(); ++i) {
    ml::Image* image = pageSelectionIcons->child(i)->GetComponent<ml::Image>();
    if (!image) ml::Log::Error("Page selection icon at position {} is missing Image component", i);
    // A missing image still takes its slot, so an icon's index stays equal to its page's.
    _pageSelectionImages.emplace_back(image);
  }
}

// Touches only the icon losing the mark and the one gaining it, so the icons must start out
// looking unselected. An index of -1 means none is marked yet.
void ScrollSnapRect::SetPageSelection(int page) {
  if (!_showPageSelection || page == _previousPageSelectionIndex) return;
  auto icon = [&](int i) -> ml::Image* {
    return i >= 0 && i < static_cast<int>(_pageSelectionImages.size())
               ? _pageSelectionImages[static_cast<size_t>(i)].get()
               : nullptr;
  };
  if (ml::Image* old = icon(_previousPageSelectionIndex)) {
    old->sprite = unselectedPage;
    old->gameObject().transform().localScale = {1.0f, 1.0f};
  }
  if (ml::Image* now = icon(page)) {
    now->sprite = selectedPage;
    now->gameObject().transform().localScale = {kMarkedIconScale, kMarkedIconScale};
  }
  _previousPageSelectionIndex = page;
}

void ScrollSnapRect::OnBeginDrag(ml::PointerEvent&) {
  _lerp = false;
  // Makes the next OnDrag record a fresh start time and position.
  _dragging = false;
}

void ScrollSnapRect::OnDrag(ml::PointerEvent&) {
  if (!_container) return;
  if (!_dragging) {
    _dragging = true;
    _timeStamp = RealTime();
    _startPosition = _container->anchoredPosition;
    return;
  }
  if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::OnEndDrag(ml::PointerEvent&) {
  if (!_container) return;
  const ml::Vec2 at = _container->anchoredPosition;
  // Positive means towards a later page: the content moves left for it, or up in a vertical view.
  // With pages 1080 wide, a drag from 3780 to 3580 gives 200: within 0.2 s it flips from page 1 to
  // page 2, but over 0.5 s it glides back to page 1, still the nearest.
  const float difference = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
  const float size = std::abs(difference);
  if (RealTime() - _timeStamp < static_cast<double>(fastSwipeThresholdTime) &&
      size > static_cast<float>(fastSwipeThresholdDistance) &&
      size < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
    LerpToPage(difference > 0.0f ? _currentPage + 1 : _currentPage - 1);
  } else {
    LerpToPage(GetNearestPage());
  }
  _dragging = false;
}

}  // namespace levels
