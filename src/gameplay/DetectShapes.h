#pragma once
// DetectShapes: the checkpoint collector. Every frame it marks every checkpoint under the held
// pointer; when a stroke ends, DrawLine has it judge the stroke.
//
// A stroke wins when it marked at least `pointsToCollect` checkpoints and its length is at
// most `totalLineLength` (both bounds inclusive; the rule is rules/Judging.h). A win reveals the
// hidden part, records the level (10 coins on the first win of every fifth level), saves and starts
// the completion sequence; the collector then stays won until the scene is left. A lost stroke
// clears the marks and buzzes for 30 ms when it was longer than 3 and vibration is on.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace economy {
class UIController;
}

namespace gameplay {

class GameManager;
class PointsScript;

class DetectShapes : public ml::Component {
 public:
  // Checkpoints newly marked since the last judgment.
  int pointsAdded = 0;
  // Marked checkpoints a stroke needs to win (set per level).
  int pointsToCollect = 0;
  // The checkpoints, in the order of pointsParent's children; filled before the first frame.
  std::vector<ml::Ref<PointsScript>> points;
  // The object whose direct children are the checkpoints.
  ml::Ref<ml::GameObject> pointsParent;
  // Length of the stroke in progress (recorded points / 2, written by DrawLine); 0 after
  // every judgment.
  int lineLength = 0;
  // The level's length budget, in the same unit as lineLength (set per level).
  int totalLineLength = 0;
  // The completed part of the picture, shown on a win.
  ml::Ref<ml::GameObject> hiddenPart;
  // The part of the picture hidden on a win.
  ml::Ref<ml::GameObject> ShowPart;
  // True once the level is won; drawing stops while it is set.
  bool IsChange = false;
  // The win sound's object, shown on a win when sound is on.
  ml::Ref<ml::GameObject> Ting;
  // Runs the completion sequence of a win (may be absent).
  ml::Ref<GameManager> completion;
  // The HUD: its pause flag keeps a lost stroke from buzzing, and a fifth level's bonus opens
  // its watch-video suggestion (set by the level screen's builder; may be absent).
  ml::Ref<economy::UIController> hud;
  // What the level screen tells and is told, handed over by its builder (either may be empty,
  // in a scene with no level screen):
  // the build index of the level being played (the running scene's without it),
  std::function<int()> levelBuildIndex;
  // and, once a win is recorded, the screen hides its hint picture and uses up a bought hint.
  std::function<void()> onLevelWon;

  // Marks every checkpoint under the held pointer (every frame).
  void MarkCheckpointUnderPointer();
  // Judges the stroke that has just ended.
  void CheckPointMethod();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Win();
  void Lose();
};

// Milliseconds of vibration for a lost stroke longer than kVibrateAbove.
inline constexpr int kLostStrokeVibrationMs = 30;
inline constexpr int kVibrateAbove = 3;

}  // namespace gameplay
