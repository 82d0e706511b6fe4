/*
 * Counts the checkpoints a finger passes and decides whether the finished stroke wins. Update adds
 * marks to pointsAdded while the pointer is held; CheckPointMethod weighs that count and
 * lineLength against the level's limits and goes to Win or Lose. Both zero the two counters, but
 * only Lose unmarks the checkpoints for another try. Win sets IsChange instead, which stops
 * further drawing.
 */
#include "gameplay/DetectShapes.h"

#include <algorithm>

#include "economy/UIController.h"
#include "economy/Wallet.h"
#include "gameplay/GameManager.h"
#include "gameplay/PointsScript.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveSystem.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/Vibration.h"
#include "rules/Judging.h"
#include "rules/LevelNumbers.h"
#include "rules/Prices.h"

namespace gameplay {

void DetectShapes::Awake() {
  points.clear();
}

void DetectShapes::Start() {
  pointsAdded = 0;
  IsChange = false;
  lineLength = 0;
  if (!pointsParent) return;
  // Children without a PointsScript are skipped, so points can be shorter than the child list.
  for (const auto& child : pointsParent->children())
    if (auto* p = child->GetComponent<PointsScript>()) points.emplace_back(p);
}

void DetectShapes::Update() {
  MarkCheckpointUnderPointer();
}

void DetectShapes::MarkCheckpointUnderPointer() {
  const ml::Input& input = engine().input();
  // Finding the camera walks the whole scene: only worth it while a finger is down.
  if (!input.pointerHeld()) return;
  ml::Camera* cam = engine().mainCamera();
  if (!cam) return;
  ml::Vec2 at = cam->ScreenToWorldPoint(input.pointerPosition());
  // Every checkpoint under the finger counts, also where two overlap: a point query finds
  // only the topmost collider, so a stroke through the shared part of two circles would mark
  // one of them and miss the other.
  for (const auto& point : points) {
    // A checkpoint already touched is passed over, so resting on it or crossing it twice adds one
    // mark per stroke.
    if (!point || point->isTouched || !point->gameObject().activeInHierarchy()) continue;
    const auto* collider = point->gameObject().GetComponent<ml::Collider2D>();
    if (!collider || !collider->enabled() || !collider->OverlapPoint(at)) continue;
    point->isTouched = true;
    ++pointsAdded;
  }
}

void DetectShapes::CheckPointMethod() {
  // With pointsToCollect 5 and totalLineLength 40, 5 marks at length 40 win; 4 marks, or length
  // 41, lose.
  if (rules::StrokeWins(pointsAdded, pointsToCollect, lineLength, totalLineLength))
    Win();
  else
    Lose();
}

void DetectShapes::Win() {
  pointsAdded = 0;
  IsChange = true;
  lineLength = 0;
  if (hiddenPart) hiddenPart->SetActive(true);
  if (ShowPart) ShowPart->SetActive(false);

  const int levelNo = levelBuildIndex ? levelBuildIndex() : engine().activeSceneIndex();
  const auto& save = persistence::SaveSystem::instance;
  if (save) {
    auto& list = save->playableLevelList;
    // The list of won levels doubles as the guard for the bonus: a level already in it earns
    // nothing on a replay. Build index 6 is level 5, so its first win pays.
    if (std::find(list.begin(), list.end(), levelNo) == list.end()) {
      list.push_back(levelNo);
      if (rules::IsFifthLevel(rules::LevelOfBuildIndex(levelNo))) {
        // Saved below, with the level.
        economy::Wallet::Earn(rules::kFifthLevelBonus, economy::Wallet::Saving::ByCaller);
        if (hud) hud->OpenSuggestWatchAds();
      }
    }
    // Runs after the list and the balance have changed, so one save holds both; a replayed win is
    // saved too.
    save->SaveGame();
  } else {
    ml::Log::Error("A level was won with no save record in the scene; the win is not saved");
  }
  if (Ting && persistence::PlayerSettings::SoundOn()) Ting->SetActive(true);
  ml::Log::Info("Ta Daaa !! Game Win");
  if (onLevelWon) onLevelWon();
  // The routine belongs to this collector, not to the manager whose method it is, so it can
  // outlive that manager.
  if (completion) StartRoutine(completion->GameCompleteMethod());
  if (pointsParent) pointsParent->SetActive(false);
}

void DetectShapes::Lose() {
  const bool paused = hud && hud->isPause;
  // Tested before lineLength is zeroed below, or no stroke would ever buzz. Length 3 stays still,
  // 4 vibrates.
  if (persistence::PlayerSettings::VibrateOn() && !paused && lineLength > kVibrateAbove)
    ml::services::Vibration::Vibrate(kLostStrokeVibrationMs);
  lineLength = 0;
  pointsAdded = 0;
  for (const auto& p : points)
    if (p) p->isTouched = false;
}

}  // namespace gameplay
