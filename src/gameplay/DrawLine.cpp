#include "gameplay/DrawLine.h"

#include "economy/UIController.h"
#include "gameplay/DetectShapes.h"
#include "gameplay/MissFeedback.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"

namespace gameplay {

void DrawLine::Start() {
  fingerPositions.clear();
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

ml::Vec2 DrawLine::ToWorld(ml::Vec2 screen) const {
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

void DrawLine::Update() {
  if (!shapesDetector) return;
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
        ml::Distance(p, sampler_.tip()) > kMinimumMovement) {
      UpdateLine(p);
      shapesDetector->lineLength = sampler_.length();
    }
  }

  if (touch.phase == ml::TouchPhase::Ended) {
    // What the judgment clears, kept to say why a lost stroke lost.
    const int marked = shapesDetector->pointsAdded, length = shapesDetector->lineLength;
    const bool moved = sampler_.recordedCount() > 0 && !fingerPositions.empty();
    shapesDetector->CheckPointMethod();
    if (onWinningStroke && shapesDetector->IsChange && moved)
      onWinningStroke(Ink(), lineRenderer ? lineRenderer->color : ml::Color{});
    if (missFeedback && !shapesDetector->IsChange && moved)
      missFeedback->Show(Ink(), lineRenderer ? lineRenderer->width : 0.045f,
                         ToWorld(touch.position),
                         rules::MissOf(marked, shapesDetector->pointsToCollect, length,
                                       shapesDetector->totalLineLength, moved));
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
  // Two equal seeds; the ink starts under the finger, where it went down. This point is
  // drawn only, never counted towards the stroke's length.
  ml::Vec2 p = ToWorld(engine().input().GetTouch(0).position);
  fingerPositions.push_back(p);
  fingerPositions.push_back(p);
  sampler_.Begin(p);
  if (lineRenderer) {
    lineRenderer->SetPositionCount(1);
    lineRenderer->SetPosition(0, ml::Vec3(p));
  }
}

void DrawLine::UpdateLine(ml::Vec2 newFingerPos) {
  newPositions_.clear();
  sampler_.MoveTo(newFingerPos, newPositions_);
  fingerPositions.insert(fingerPositions.end(), newPositions_.begin(), newPositions_.end());
  if (!lineRenderer) return;
  // The recorded positions go in front of the tip, which then moves to the finger.
  int count = lineRenderer->positionCount();
  int base = count > 1 ? count - 1 : count;
  lineRenderer->SetPositionCount(base + static_cast<int>(newPositions_.size()) + 1);
  for (ml::Vec2 q : newPositions_) lineRenderer->SetPosition(base++, ml::Vec3(q));
  lineRenderer->SetPosition(base, ml::Vec3(newFingerPos));
}

std::vector<ml::Vec2> DrawLine::Ink() const {
  if (fingerPositions.empty()) return {};
  std::vector<ml::Vec2> ink(fingerPositions.begin() + 1, fingerPositions.end());
  if (ml::Distance(ink.back(), sampler_.tip()) > 0.0f) ink.push_back(sampler_.tip());
  return ink;
}

}  // namespace gameplay
