#pragma once
// DrawLine: turns the first touch into a drawn line. A new touch copies the line template;
// while the finger moves, positions are recorded along its path at a fixed spacing (see
// StrokeLength.h) and the stroke's length (half the recorded positions) is kept in the
// checkpoint collector, so a slow finger, a quick one and a resting one measure the same
// stroke alike; the ink follows every movement. Lifting the finger has the collector judge the
// stroke and removes the line. Nothing happens while the level is won or the HUD's pause flag
// is set.
//
// Stroke step, every frame, for the first touch only:
//   won or paused            -> nothing at all (a touch that ends now is not judged)
//   touch began              -> CreateLine(): a line still on screen goes; the new ink
//                               starts at the finger-down point
//   touch moved, over the UI -> nothing this frame
//   touch moved elsewhere    -> UpdateLine(p) when p is > 0.001 from where the finger was:
//                               the ink's tip follows, and each position a step along the
//                               way is recorded
//   touch ended              -> judge, forget the points, destroy the line
//   held still or cancelled  -> nothing
//
// The line's positions: the finger-down point, the recorded positions, then the finger's
// present position (the tip). Only the recorded ones count towards the length.

#include <functional>
#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "rules/StrokeLength.h"

namespace economy {
class UIController;
}

namespace gameplay {

class DetectShapes;
class MissFeedback;

class DrawLine : public ml::Component {
 public:
  // The HUD, whose pause flag blocks drawing (set by the level screen's builder; may be absent).
  ml::Ref<economy::UIController> hud;

  // The line template: an object with a LineRenderer and no positions, copied per stroke.
  ml::Template linePrefab;
  // The copy made for the latest stroke; destroyed when that stroke ends.
  ml::Ref<ml::GameObject> currentLine;
  // The scene's renderer until the first stroke (emptied at start), then currentLine's.
  ml::Ref<ml::LineRenderer> lineRenderer;
  // The stroke in progress, oldest first: the finger-down point twice (the seeds), then every
  // recorded position.
  std::vector<ml::Vec2> fingerPositions;
  // Turns touch positions into world positions.
  ml::Ref<ml::Camera> cam;
  // The level's checkpoint collector.
  ml::Ref<DetectShapes> shapesDetector;
  // Says why a lost stroke lost (optional).
  ml::Ref<MissFeedback> missFeedback;
  // Handed the stroke that has just won, at the release: its ink as drawn (Ink()) and its colour
  // (the album keeps it; optional).
  std::function<void(const std::vector<ml::Vec2>& points, ml::Color ink)> onWinningStroke;

  // Starts a new line for a touch that has just begun.
  void CreateLine();
  // The finger moved to a world point: records the positions along the way, moves the ink.
  void UpdateLine(ml::Vec2 newFingerPos);
  // The ink as drawn: the finger-down point, the recorded positions and the finger's last
  // position.
  std::vector<ml::Vec2> Ink() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  ml::Vec2 ToWorld(ml::Vec2 screen) const;

  rules::StrokeSampler sampler_;
  std::vector<ml::Vec2> newPositions_;  // scratch for one movement
};

// Movements of the finger closer than this to where it was (world units) are ignored.
inline constexpr float kMinimumMovement = 0.001f;

}  // namespace gameplay
