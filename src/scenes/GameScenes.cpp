#include "scenes/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "levels/LevelNumbers.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "scenes/AdManagerObject.h"
#include "scenes/EndScene.h"
#include "scenes/LevelScene.h"

namespace scenes {
namespace {

// Stands in for the start scene's loader until that scene exists: the first scene of a run
// reads the save file into the record, and a first run makes level 1 playable.
class LoadSaveRecord : public ml::Component {
 protected:
  void Awake() override {
    static ml::Ref<persistence::SaveSystem> loaded;
    const auto& save = persistence::SaveSystem::instance;
    if (!save || loaded == save.get()) return;
    loaded = save;
    save->LoadGame();
    if (save->playableLevelList.empty()) {
      save->playableLevelList.push_back(1);
      save->SaveGame();
    }
  }
};

void AddPersistentObjects(ml::Engine& engine) {
  ml::GameObject* save = engine.CreateObject("SaveSystem");
  save->AddComponent<persistence::SaveSystem>();
  save->AddComponent<LoadSaveRecord>();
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
                  std::function<void(ml::Engine&)> build) {
  table.Add(buildIndex, std::move(name), [build = std::move(build)](ml::Engine& engine) {
    AddPersistentObjects(engine);
    build(engine);
  });
}

void RegisterGameScenes(ml::SceneTable& table) {
  AddGameScene(table, levels::kStartBuildIndex, "Start", [](ml::Engine& engine) {
    engine.CreateObject("Start")->AddComponent<OpenNewestLevel>();
  });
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
