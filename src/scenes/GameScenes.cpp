#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "scenes/AdManagerObject.h"
#include "scenes/DrawingDemo.h"
#include "scenes/EndScene.h"
#include "scenes/LevelScene.h"
#include "scenes/LevelSceneParts.h"

namespace scenes {
namespace {

// The engine's first drawing demo, outside the game's own indices (103 is the story scene).
constexpr int kDrawingDemoBuildIndex = 104;

// Until the start scene exists: build index 0 opens the newest level the player may play.
// An entry v of the playable-levels list means level v is open (1 is there from the start).
class OpenNewestLevel : public ml::Component {
 protected:
  void Start() override {
    int newest = 1;
    if (const auto& save = persistence::SaveSystem::instance)
      for (int v : save->playableLevelList) newest = std::max(newest, v);
    const auto& levels = AvailableLevels();
    bool exists = std::find(levels.begin(), levels.end(), newest) != levels.end();
    int index = exists ? LevelBuildIndex(newest) : kEndBuildIndex;
    ml::Log::Info("Opening {}", exists ? fmt::format("level {}", newest) : "the end, for now");
    engine().LoadScene(index);
  }
};

void BuildStart(ml::Engine& engine) {
  AddSaveRecord(engine);
  AddAdManager(engine);
  engine.CreateObject("Start")->AddComponent<OpenNewestLevel>();
}

}  // namespace

void RegisterGameScenes(ml::SceneTable& table) {
  table.Add(0, "Start", BuildStart);
  for (int n : AvailableLevels())
    table.Add(LevelBuildIndex(n), fmt::format("Level {}", n),
              [n](ml::Engine& engine) { BuildLevelScene(engine, n); });
  // After the last level there is, and at 102 after level 100: the end, for now, rather
  // than staying stuck on a won level.
  for (int index = LevelBuildIndex(1); index <= kEndBuildIndex; ++index)
    if (!table.Find(index)) table.Add(index, "The end, for now", [](ml::Engine& e) { BuildEndScene(e); });
  // The first drawing demo, kept for the engine's own end-to-end checks.
  table.Add(kDrawingDemoBuildIndex, "Drawing", BuildDrawingDemo);
}

}  // namespace scenes
