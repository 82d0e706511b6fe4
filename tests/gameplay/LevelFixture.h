#pragma once
// A small level for tests, built by the real level scene: three checkpoints in a row across
// the middle of the picture at world (-1, 0), (0, 0) and (1, 0), radius 0.12, and a solution
// from (-1.5, 0) to (1.5, 0), and Leo (maleAnim) in the corner. A harness boots it at any build
// index, so that "level 5" or "the rating level" is just a number. The harness's 540 x 960 screen
// shows 135 pixels a world unit with the world origin at window pixel (270, 480).

#include <fmt/format.h>

#include <string>
#include <vector>

#include "economy/UIController.h"
#include "gameplay/DetectShapes.h"
#include "levelfile/LevelFile.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Paths.h"
#include "screens/GameScenes.h"
#include "screens/LevelPlayer.h"
#include "screens/level/LevelScene.h"
#include "screens/level/LevelScreen.h"
#include "support/GameHarness.h"

namespace fixture {

struct Level {
  int pointsToCollect = 2;
  int totalLineLength = 100;  // the solution, 3 units, measures 90
  bool hint = true;           // has a hint picture
  bool tutorial = false;      // shows the tutorial hand along the solution
  std::string extra;          // more top-level elements (motion layers, alternative strokes)
  std::string checkpoints =
      R"(<circle cx="270" cy="675" r="32.4"/><circle cx="540" cy="675" r="32.4"/><circle cx="810" cy="675" r="32.4"/>)";
};

inline std::string Svg(const Level& l) {
  return fmt::format(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 1350" pointsToCollect="{}" totalLineLength="{}" tutorial="{}">
  <g id="picture"><rect x="0" y="0" width="1080" height="1350" fill="#fff4e6"/></g>
  <g id="ShowPart"><circle cx="540" cy="400" r="40" fill="#f27c8f"/></g>
  <g id="hiddenPart"><path d="M135 675 L945 675" stroke="#3B2A4A" stroke-width="8"/></g>
  <g id="maleAnim"><rect x="800" y="900" width="120" height="300" fill="#5BB5AD"/><g id="maleAnim-idle"><circle cx="860" cy="950" r="10"/></g><g id="maleAnim-done"><circle cx="860" cy="950" r="14"/></g></g>
  {}
  {}
  <g id="checkpoints">{}</g>
  <path id="solution" d="M135 675 L945 675"/>
</svg>)svg",
      l.pointsToCollect, l.totalLineLength, l.tutorial ? "true" : "false",
      l.hint ? R"(<g id="hint"><path d="M135 675 L945 675" stroke="#3B2A4A" stroke-width="4"/></g>)"
             : "",
      l.extra, l.checkpoints);
}

// Registers the fixture at `buildIndex` and opens it, as the scene table would.
inline void Boot(mltest::GameHarness& h, int buildIndex, const Level& l = {}) {
  std::string error;
  auto level = levels::ParseLevelFile(Svg(l), "fixture.svg", error);
  if (!level) throw std::runtime_error(error);
  scenes::AddGameScene(h.engine().scenes(), buildIndex, "Fixture", shell::Back::kSettings,
                       [level = *level](ml::Engine& e, shell::BackKey& back) {
                         scenes::BuildLevelScene(e, level, back);
                       });
  h.engine().LoadSceneNow(buildIndex);
  h.Step(2);
}

inline gameplay::DetectShapes& Collector(mltest::GameHarness& h) {
  return *h.Find("DetectShapes")->GetComponent<gameplay::DetectShapes>();
}
// The level screen's controller, on the level's canvas.
inline levels::LevelScreen& LevelScreen(mltest::GameHarness& h) {
  return *h.Find("Canvas")->GetComponent<levels::LevelScreen>();
}
inline economy::UIController& Hud() {
  return *economy::UIController::instance;
}
inline persistence::SaveSystem& Save() {
  return *persistence::SaveSystem::instance;
}

// The winning stroke: along the row of checkpoints, at a careful speed.
inline void DrawSolution(mltest::GameHarness& h) {
  h.Stroke({{-1.5f, 0.0f}, {1.5f, 0.0f}});
}

}  // namespace fixture
