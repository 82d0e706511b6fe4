#pragma once
// ScrollSnapRect: turns a scroll view whose content holds equal pages into a paged view.
// It lays the pages side by side (or one above another), opens on the page of ten levels
// that holds the newest playable level, lets the scroll view drag freely, and when a drag
// ends either flips one page (a short fast swipe) or glides to the nearest page. Optional
// previous and next buttons flip pages and hide at the ends; optional page icons mark the
// current page.
//
//   before the first frame   layout (pages one view wide or high, in whole units); start on
//                            page (newest level - 1) / 10 for levels 1-100, else page 0
//   drag begins              a glide stops where it is
//   first drag move          notes the real time and the content's position
//   drag ends                moved more than fastSwipeThresholdDistance and less than a page
//                            within less than fastSwipeThresholdTime (real time): one page on
//                            in the direction moved; otherwise the nearest page (ties go to
//                            the lower page)
//   every frame              a glide covers min(decelerationRate x dt, 1) of what is left and
//                            snaps onto its page closer than 0.5 units; the previous button
//                            hides on page 0, the next button on page 9
// It sits on the scroll view's own object, beside its image, mask and ScrollRect.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace levels {

class ScrollSnapRect : public ml::Component,
                       public ml::BeginDragHandler,
                       public ml::DragHandler,
                       public ml::EndDragHandler {
 public:
  // A drag shorter than this (real seconds) can be a fast swipe...
  float fastSwipeThresholdTime = 0.3f;
  // ...when it moved the content by more than this many units (and less than a page).
  int fastSwipeThresholdDistance = 100;
  // Speed of the glide to a page, per second.
  float decelerationRate = 10.0f;
  ml::Ref<ml::GameObject> prevButton;
  ml::Ref<ml::GameObject> nextButton;
  ml::Sprite unselectedPage;
  ml::Sprite selectedPage;
  // Its children are the page icons, one per page.
  ml::Ref<ml::GameObject> pageSelectionIcons;

  // Page shown when the scene opens, and the newest playable level.
  int startingPage = 0;
  int highestLevelComplete = 0;

  void NextScreen();
  void PreviousScreen();
  void LerpToPage(int page);
  void SetPage(int page);
  int GetNearestPage() const;
  void SetPagePositions();
  void InitPageSelection();
  void SetPageSelection(int page);
  void ShowPage();
  void UpdateButtons();

  int currentPage() const { return _currentPage; }
  int pageCount() const { return _pageCount; }
  bool gliding() const { return _lerp; }

  void OnBeginDrag(ml::PointerEvent& e) override;
  void OnDrag(ml::PointerEvent& e) override;
  void OnEndDrag(ml::PointerEvent& e) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  int Clamp(int page) const;
  double RealTime() const;

  ml::Ref<ml::ScrollRect> _scrollRectComponent;
  ml::Ref<ml::RectTransform> _scrollRectRect;
  ml::Ref<ml::RectTransform> _container;
  bool _horizontal = true;
  int _pageCount = 0;
  int _currentPage = 0;
  std::vector<ml::Vec2> _pagePositions;
  int _fastSwipeThresholdMaxLimit = 0;
  bool _lerp = false;
  ml::Vec2 _lerpTo;
  bool _dragging = false;
  double _timeStamp = 0.0;
  ml::Vec2 _startPosition;
  bool _showPageSelection = false;
  std::vector<ml::Ref<ml::Image>> _pageSelectionImages;
  int _previousPageSelectionIndex = -1;
};

}  // namespace levels
