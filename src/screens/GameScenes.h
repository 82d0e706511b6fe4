#pragma once
// The game's scene table, shared by the app, the tests and the tools: each scene's builder
// with its build index (the numbers are in rules/LevelNumbers.h).
//
// Every scene first gets the run's two persistent objects, the save record ("SaveSystem",
// which reads the save file in the first scene of a run) and the advert manager
// ("AdManager", with the music); then its own builder runs. The first scene's copies
// survive every scene change, and a later scene's copies remove themselves at creation, so
// whichever scene a run starts in has both, and a builder never adds them itself.
//
// Each entry also says what the back key does in its scene once nothing is open on top
// (shell/BackKey.h): every scene gets one back key ("BackKey"), before its builder runs, and a
// builder whose screen does that step itself (the quit prompt, a level's settings, ...) is handed
// the key to give it the step.

#include <functional>
#include <string>

#include "platform/SceneTable.h"
#include "shell/BackKey.h"

namespace scenes {

// Who reads the save file into the record when a run starts in the scene.
enum class SaveLoading {
  // The scene has a LevelLoader, which reads it before its first frame (and on a first
  // run sends the player to the story).
  ByLevelLoader,
  // The scene is opened directly (a level, the finale): the first scene of a run reads it
  // as it opens, before anything in it can save.
  OnOpen,
};

// Registers `build` at `buildIndex`, behind the persistent objects and the back key, which does
// `back` on the bare screen. Opening the scene logs "Scene N: NAME".
void AddGameScene(ml::SceneTable& table, int buildIndex, std::string name, shell::Back back,
                  std::function<void(ml::Engine&, shell::BackKey&)> build,
                  SaveLoading loading = SaveLoading::OnOpen);
// The same for a builder that gives the back key no step of its own.
void AddGameScene(ml::SceneTable& table, int buildIndex, std::string name, shell::Back back,
                  std::function<void(ml::Engine&)> build,
                  SaveLoading loading = SaveLoading::OnOpen);

void RegisterGameScenes(ml::SceneTable& table);

}  // namespace scenes
