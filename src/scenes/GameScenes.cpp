#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "levels/LevelLoader.h"
#include "levels/LevelNumbers.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "scenes/AdManagerObject.h"
#include "scenes/EndScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelScene.h"

namespace scenes {
namespace {

void AddPersistentObjects(ml::Engine& engine, SaveLoading loading) {
  ml::GameObject* save = engine.CreateObject("SaveSystem");
  save->AddComponent<persistence::SaveSystem>();
  if (loading == SaveLoading::OnOpen) save->AddComponent<levels::LoadSaveOnOpen>();
  AddAdManager(engine);
}

// Until the start scene exists: build index 0 opens the newest level the player may play.
// An entry v of the playable-levels list means level v is open (1 is there from the start).
class OpenNewestLevel : public ml::Component {
 protected:
  void Start() override {
    int newest = 1;
    if (const auto& save = persistence::SaveSystem::instance)
      for (int v : save->playableLevelList) newest = std::max(newest, v);
    const auto& available = AvailableLevels();
    bool exists = std::find(available.begin(), available.end(), newest) != available.end();
    int index = exists ? levels::LevelBuildIndex(newest) : levels::kAfterLastLevelBuildIndex;
    ml::Log::Info("Opening {}", exists ? fmt::format("level {}", newest) : "the end, for now");
    engine().LoadScene(index);
  }
};

}  // namespace

void AddGameScene(ml::SceneTable& table, int buildIndex, std::string name,
                  std::function<void(ml::Engine&)> build, SaveLoading loading) {
  std::string line = fmt::format("Scene {}: {}", buildIndex, name);
  table.Add(buildIndex, std::move(name), [build = std::move(build), loading, line = std::move(line)](ml::Engine& engine) {
    ml::Log::Info(line);
    AddPersistentObjects(engine, loading);
    build(engine);
  });
}

void RegisterGameScenes(ml::SceneTable& table) {
  AddGameScene(table, levels::kStartBuildIndex, "Start", [](ml::Engine& engine) {
    engine.CreateObject("Start")->AddComponent<OpenNewestLevel>();
  });
  AddGameScene(table, levels::kHomeBuildIndex, "home", BuildHomeScene, SaveLoading::ByLevelLoader);
  for (int n : AvailableLevels())
    AddGameScene(table, levels::LevelBuildIndex(n), fmt::format("Level {}", n),
                 [n](ml::Engine& engine) { BuildLevelScene(engine, n); });
  // After the last level there is, and after level 100: the end, for now, rather than
  // staying stuck on a won level.
  for (int index = levels::LevelBuildIndex(levels::kFirstLevel);
       index <= levels::kAfterLastLevelBuildIndex; ++index)
    if (!table.Find(index))
      AddGameScene(table, index, "The end, for now", [](ml::Engine& e) { BuildEndScene(e); });
}

}  // namespace scenes
