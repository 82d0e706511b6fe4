#pragma once
// The game's scene table, shared by the app, the tests and the tools: each scene's builder
// with its build index (the numbers are in levels/LevelNumbers.h).
//
// Every scene first gets the run's two persistent objects, the save record ("SaveSystem",
// which reads the save file in the first scene of a run) and the advert manager
// ("AdManager", with the music); then its own builder runs. The first scene's copies
// survive every scene change, and a later scene's copies remove themselves at creation, so
// whichever scene a run starts in has both, and a builder never adds them itself.

#include <functional>
#include <string>

#include "platform/SceneTable.h"

namespace scenes {

// Registers `build` at `buildIndex`, behind the persistent objects.
void AddGameScene(ml::SceneTable& table, int buildIndex, std::string name,
                  std::function<void(ml::Engine&)> build);

void RegisterGameScenes(ml::SceneTable& table);

}  // namespace scenes
