/*
 * Keeps one target, scroll_pos, on the bar's 0 to 1 scale and pulls the bar, the slides' sizes and
 * the dots towards the slide whose band holds it. Start fills pos and sets ready_; until then
 * Update and the button methods return at once. A press only moves the target and sets runIt, and
 * Update does the visible work once the wait is over.
 */
#include "screens/slides/SwipeController.h"

#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "rules/LevelNumbers.h"

namespace levels {
namespace {

constexpr float kBarEasing = 0.8f;
constexpr float kCentredSlideEasing = 0.5f;
constexpr float kDotEasing = 0.1f;
constexpr float kOtherSlideEasing = 0.8f;
constexpr float kCentredDotScale = 1.2f;
constexpr float kOtherScale = 0.8f;

// s moves towards `to` by `factor` of the way, on x and y.
void EaseScale(ml::GameObject* obj, float to, float factor) {
  if (!obj) return;
  // A reference, so the assignment below changes the object itself: from 0.8 towards 1 with factor
  // 0.5, one call gives 0.9.
  ml::Vec2& s = obj->transform().localScale;
  s = s + (ml::Vec2{to, to} - s) * factor;
}

void SetDot(ml::GameObject* dot, const ml::Sprite& sprite) {
  if (!dot) return;
  if (auto* image = dot->GetComponent<ml::Image>()) image->sprite = sprite;
}

}  // namespace

void SwipeController::Start() {
  const int n = static_cast<int>(gameObject().childCount());
  if (n < 2) {
    // One slide has no spacing to ease by; none has nothing to show.
    ml::Log::Error("The slides under {} need at least two slides, found {}", gameObject().name, n);
    return;
  }
  // The check above keeps n - 1 from being zero. Five slides give a distance of 0.25 and the
  // positions 0, 0.25, 0.5, 0.75 and 1.
  distance = 1.0f / static_cast<float>(n - 1);
  pos.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = distance * static_cast<float>(i);
  // Set before the call to ShowSlide, which would otherwise return without choosing a target.
  ready_ = true;
  const auto& save = persistence::SaveSystem::instance;
  const bool any = save && !save->playableLevelList.empty();
  // An empty list (no first run yet) counts as level 1: the first slide.
  highestLevelComplete = any ? save->playableLevelList.back() : rules::kFirstLevel;
  ShowSlide();
}

void SwipeController::ShowSlide() {
  if (!ready_) return;
  // One slide per chapter of ten levels, for all ten chapters.
  const int slide = rules::ChapterOf(highestLevelComplete) - 1;
  // The range check keeps the index inside pos when there are fewer slides than chapters.
  if (slide >= 0 && slide < SlideCount()) scroll_pos = pos[static_cast<size_t>(slide)];
}

ml::Scrollbar* SwipeController::Bar() const {
  return scrollbar ? scrollbar->GetComponent<ml::Scrollbar>() : nullptr;
}

bool SwipeController::InBand(int i) const {
  const float p = pos[static_cast<size_t>(i)];
  // With five slides, slide 1 at 0.25 owns the targets between 0.125 and 0.375.
  return scroll_pos < p + distance / 2.0f && scroll_pos > p - distance / 2.0f;
}

void SwipeController::Update() {
  if (!ready_) return;
  // The bar is not read during the wait, so a pointer still held down from the press cannot
  // replace the new target with the bar's old value. The frame that ends the wait returns too;
  // easing starts on the next one.
  if (runIt) {
    time += engine().time().deltaTime;
    if (time > kSlideQuietPeriod) {
      runIt = false;
      time = 0.0f;
    }
    return;
  }
  ml::Scrollbar* bar = Bar();
  const int n = SlideCount();
  if (engine().input().pointerHeld()) {
    if (bar) scroll_pos = bar->value();
  } else if (bar) {
    // InBand tests scroll_pos, not the bar, so moving the bar here does not change which slide is
    // chosen. A bar at 0.35 with slide 0.25 centred goes to 0.27.
    for (int i = 0; i < n; ++i)
      if (InBand(i))
        bar->SetValue(bar->value() + (pos[static_cast<size_t>(i)] - bar->value()) * kBarEasing);
  }
  // Gives null for a slide without a dot; EaseScale and SetDot skip null.
  auto dot = [&](int i) -> ml::GameObject* {
    return imageContent && i < static_cast<int>(imageContent->childCount())
               ? imageContent->child(static_cast<size_t>(i))
               : nullptr;
  };
  for (int i = 0; i < n; ++i) {
    if (!InBand(i)) continue;
    EaseScale(gameObject().child(static_cast<size_t>(i)), 1.0f, kCentredSlideEasing);
    EaseScale(dot(i), kCentredDotScale, kDotEasing);
    SetDot(dot(i), colors[1]);
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      SetDot(dot(j), colors[0]);
      EaseScale(dot(j), kOtherScale, kDotEasing);
      EaseScale(gameObject().child(static_cast<size_t>(j)), kOtherScale, kOtherSlideEasing);
    }
  }
}

void SwipeController::WhichBtnClicked(ml::GameObject& button) {
  if (!ready_) return;
  const int k = static_cast<int>(button.siblingIndex());
  if (k >= SlideCount()) return;
  time = 0.0f;
  runIt = true;
  scroll_pos = pos[static_cast<size_t>(k)];
}

void SwipeController::MoveSlideLeft() {
  // A press during the wait is dropped, so quick taps do not add up.
  if (!ready_ || runIt || scroll_pos < pos.front()) return;
  time = 0.0f;
  // One spacing: with five slides, 0.5 becomes 0.25.
  scroll_pos = scroll_pos - 1.0f / static_cast<float>(SlideCount() - 1);
  runIt = true;
}

void SwipeController::MoveSlideRight() {
  if (!ready_ || runIt || scroll_pos > pos.back()) return;
  time = 0.0f;
  scroll_pos = scroll_pos + 1.0f / static_cast<float>(SlideCount() - 1);
  runIt = true;
}

}  // namespace levels
