#include "gameplay/DrawLine.h"

#include "economy/UIController.h"
#include "gameplay/DetectShapes.h"
#include "gameplay/MissFeedback.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"

namespace gameplay {

ml::Ref<DrawLine> DrawLine::Instance;

void DrawLine::Awake() {
  if (!Instance) Instance = this;
}

void DrawLine::Start() {
  fingerPositions.clear();
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

ml::Vec2 DrawLine::ToWorld(ml::Vec2 screen) const {
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

void DrawLine::Update() {
  if (!shapesDetector) return;
  const auto& hud = economy::UIController::instance;
  if (shapesDetector->IsChange || (hud && hud->isPause)) return;
  const ml::Input& input = engine().input();
  if (input.touchCount() == 0) return;
  const ml::Touch& touch = input.GetTouch(0);

  if (touch.phase == ml::TouchPhase::Began) CreateLine();

  if (touch.phase == ml::TouchPhase::Moved) {
    // A finger on a control (a button, a pop-up) records nothing.
    auto* events = engine().Get<ml::EventSystem>();
    if (events && events->IsPointerOverControl()) return;
    ml::Vec2 p = ToWorld(touch.position);
    // A touch that began while drawing was blocked has no line and records nothing.
    if (!fingerPositions.empty() && lineRenderer &&
        ml::Distance(p, fingerPositions.back()) > kMinimumMovement) {
      // The ink follows every movement; the length counts a point only in its time slot.
      UpdateLine(p);
      const double now = engine().time().time;
      if (now - lastRecordTime_ >= kRecordInterval) {
        ++recordedPoints_;
        lastRecordTime_ =
            now - lastRecordTime_ > 2.0 * kRecordSlot ? now : lastRecordTime_ + kRecordSlot;
      }
      shapesDetector->lineLength = recordedPoints_ / 2;
    }
  }

  if (touch.phase == ml::TouchPhase::Ended) {
    // What the judgment clears, kept to say why a lost stroke lost.
    const int marked = shapesDetector->pointsAdded, length = shapesDetector->lineLength;
    const bool moved = recordedPoints_ > 0 && !fingerPositions.empty();
    shapesDetector->CheckPointMethod();
    if (missFeedback && !shapesDetector->IsChange && moved) {
      // The ink as drawn, from where the finger went down (the first of the two seeds).
      std::vector<ml::Vec2> ink(fingerPositions.begin() + 1, fingerPositions.end());
      missFeedback->Show(ink, lineRenderer ? lineRenderer->width : 0.045f, ToWorld(touch.position),
                         MissOf(marked, shapesDetector->pointsToCollect, length,
                                shapesDetector->totalLineLength, moved));
    }
    fingerPositions.clear();
    if (currentLine) engine().Destroy(currentLine.get());
  }
}

void DrawLine::CreateLine() {
  // A line left on screen by a stroke that ended while a pop-up held the game goes now,
  // before it is lost track of.
  if (currentLine) engine().Destroy(currentLine.get());
  currentLine = engine().Instantiate(linePrefab, nullptr, ml::Vec3{});
  lineRenderer = currentLine->GetComponent<ml::LineRenderer>();
  if (!lineRenderer) ml::Log::Error("The line template {} has no line renderer", linePrefab.name);
  fingerPositions.clear();
  // The first movement always records, however soon it follows the touch (events that
  // queued up during a stall arrive in quick frames).
  lastRecordTime_ = -kNoRecordYet;
  recordedPoints_ = 0;
  // Two equal seeds for the movement test. The ink starts under the finger, where it went
  // down; this point is drawn only, never counted towards the stroke's length.
  ml::Vec2 p = ToWorld(engine().input().GetTouch(0).position);
  fingerPositions.push_back(p);
  fingerPositions.push_back(p);
  if (lineRenderer) {
    lineRenderer->SetPositionCount(1);
    lineRenderer->SetPosition(0, ml::Vec3(p));
  }
}

void DrawLine::UpdateLine(ml::Vec2 newFingerPos) {
  fingerPositions.push_back(newFingerPos);
  if (!lineRenderer) return;
  int count = lineRenderer->positionCount() + 1;
  lineRenderer->SetPositionCount(count);
  lineRenderer->SetPosition(count - 1, ml::Vec3(newFingerPos));
}

}  // namespace gameplay
