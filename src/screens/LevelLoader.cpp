#include "screens/LevelLoader.h"

#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "rules/LevelNumbers.h"

namespace levels {
namespace {

// The entry a first run appends: level 1 is open from the start.
constexpr int kFirstRunEntry = 1;

}  // namespace

void LevelLoader::Start() {
  const auto& save = persistence::SaveSystem::instance;
  if (!save) {
    ml::Log::Error("LevelLoader found no save record: Play starts level 1");
    startLevel = rules::LevelBuildIndex(rules::kFirstLevel);
    return;
  }
  save->LoadGame();
  if (save->playableLevelList.empty()) {
    startLevel = rules::LevelBuildIndex(rules::kFirstLevel);
    save->playableLevelList.push_back(kFirstRunEntry);
    save->SaveGame();
    nextScene_ = rules::kStoryBuildIndex;
    StartRoutine(StartStory());
    return;
  }
  // In a wider type: a last entry of 2147483647 (an edited save) must not overflow.
  const long long next = static_cast<long long>(save->playableLevelList.back()) + 1;
  startLevel = next <= rules::LevelBuildIndex(rules::kLastLevel) ? static_cast<int>(next) : 0;
  // After the last level play starts again at level 1; so does a last entry that names no
  // level at all (zero or negative in a save edited by hand), instead of opening the start
  // or home scene as a "level".
  if (!rules::IsLevelBuildIndex(startLevel))
    startLevel = rules::LevelBuildIndex(rules::kFirstLevel);
  if (engine().activeSceneIndex() != rules::kStartBuildIndex) return;
  nextScene_ = rules::kHomeBuildIndex;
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
  engine().LoadScene(rules::kHomeBuildIndex);
}

ml::Routine LevelLoader::StartStory() {
  co_await ml::Wait{kStoryWait};
  engine().LoadScene(rules::kStoryBuildIndex);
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
