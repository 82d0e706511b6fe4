#include "levels/LevelLoader.h"

#include "levels/LevelNumbers.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace levels {
namespace {

// The entry a first run appends: level 1 is open from the start.
constexpr int kFirstRunEntry = 1;

}  // namespace

void LevelLoader::Start() {
  const auto& save = persistence::SaveSystem::instance;
  if (!save) {
    ml::Log::Error("LevelLoader found no save record: Play starts level 1");
    startLevel = LevelBuildIndex(kFirstLevel);
    return;
  }
  save->LoadGame();
  if (save->playableLevelList.empty()) {
    startLevel = LevelBuildIndex(kFirstLevel);
    save->playableLevelList.push_back(kFirstRunEntry);
    save->SaveGame();
    nextScene_ = kStoryBuildIndex;
    StartRoutine(StartStory());
    return;
  }
  // In a wider type: a last entry of 2147483647 (an edited save) must not overflow.
  const long long next = static_cast<long long>(save->playableLevelList.back()) + 1;
  startLevel = next <= LevelBuildIndex(kLastLevel) ? static_cast<int>(next) : 0;
  // After the last level play starts again at level 1; so does a last entry that names no
  // level at all (zero or negative in a save edited by hand), instead of opening the start
  // or home scene as a "level".
  if (!IsLevelBuildIndex(startLevel)) startLevel = LevelBuildIndex(kFirstLevel);
  if (engine().activeSceneIndex() != kStartBuildIndex) return;
  nextScene_ = kHomeBuildIndex;
  StartRoutine(StartGame());
}

void LevelLoader::StartLevel() {
  engine().LoadScene(startLevel);
}

void LevelLoader::LoadLevel(int levelNumber) {
  engine().LoadScene(levelNumber);
}

ml::Routine LevelLoader::StartGame() {
  co_await ml::Wait{kHomeFirstWait};
  co_await ml::Wait{kHomeSecondWait};
  engine().LoadScene(kHomeBuildIndex);
}

ml::Routine LevelLoader::StartStory() {
  co_await ml::Wait{kStoryWait};
  engine().LoadScene(kStoryBuildIndex);
}

void LoadSaveOnOpen::Awake() {
  const auto& save = persistence::SaveSystem::instance;
  if (!save || save.get() != gameObject().GetComponent<persistence::SaveSystem>()) return;
  save->LoadGame();
  if (save->playableLevelList.empty()) {
    save->playableLevelList.push_back(kFirstRunEntry);
    save->SaveGame();
  }
}

}  // namespace levels
