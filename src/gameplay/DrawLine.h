#pragma once
// DrawLine: turns the first touch into a drawn line. A new touch copies the line template;
// a movement of more than 0.001 world units extends the line and records a point, at most
// one every sixtieth of a second of game time (so a stroke's length is the same on a 60, 120
// or 144 Hz display), and keeps the stroke length (half the recorded points; at 60 frames a
// second, half the line's position count less its first one, the finger-down point) in the
// checkpoint collector;
// lifting the finger has the collector judge the stroke and removes the line. Nothing
// happens while the level is won or the HUD's pause flag is set.
//
// Stroke step, every frame, for the first touch only:
//   won or paused            -> nothing at all (a touch that ends now is not judged)
//   touch began              -> CreateLine(): a line still on screen goes; the new ink
//                               starts at the finger-down point
//   touch moved, over the UI -> nothing this frame
//   touch moved elsewhere    -> UpdateLine(p) when p is > 0.001 from the last point; it
//                               counts towards the length when its time slot has come
//                               (see kRecordSlot)
//   touch ended              -> judge, forget the points, destroy the line
//   held still or cancelled  -> nothing

#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace gameplay {

class DetectShapes;
class MissFeedback;

class DrawLine : public ml::Component {
 public:
  // The drawing component of the running level scene (LineDestroy uses it).
  static ml::Ref<DrawLine> Instance;

  // The line template: an object with a LineRenderer and no positions, copied per stroke.
  ml::Template linePrefab;
  // The copy made for the latest stroke; destroyed when that stroke ends.
  ml::Ref<ml::GameObject> currentLine;
  // The scene's renderer until the first stroke (emptied at start), then currentLine's.
  ml::Ref<ml::LineRenderer> lineRenderer;
  // World points of the stroke in progress, oldest first; the last is the movement reference.
  std::vector<ml::Vec2> fingerPositions;
  // Turns touch positions into world positions.
  ml::Ref<ml::Camera> cam;
  // The level's checkpoint collector.
  ml::Ref<DetectShapes> shapesDetector;
  // Says why a lost stroke lost (optional).
  ml::Ref<MissFeedback> missFeedback;

  // Starts a new line for a touch that has just begun.
  void CreateLine();
  // Appends a world point to the stroke and to the line.
  void UpdateLine(ml::Vec2 newFingerPos);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  ml::Vec2 ToWorld(ml::Vec2 screen) const;

  // Game time of the last recorded point's slot (-kNoRecordYet before the first one).
  double lastRecordTime_ = 0.0;
  // Points of this stroke that count towards its length.
  int recordedPoints_ = 0;
};

// Recorded movements closer than this to the last point (world units) are not recorded.
inline constexpr float kMinimumMovement = 0.001f;
// Points are recorded sixty times a second of game time at most: a point needs
// kRecordInterval (a sixtieth, less a tenth for the jitter of frame times) since the last
// one's slot, and each point takes the next slot, a sixtieth later. At 60 frames a second
// every moving frame records, at 120 every second one, at 144 five frames in twelve. After a
// pause of more than two slots the slots start again from the present frame.
inline constexpr double kRecordSlot = 1.0 / 60.0;
inline constexpr double kRecordInterval = 0.9 / 60.0;
// Far enough in the past that the first movement of a stroke always records.
inline constexpr double kNoRecordYet = 1e9;

}  // namespace gameplay
