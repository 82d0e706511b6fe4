/*
 * Fills the scene table with builders that run only when their scene is opened. AddGameScene wraps
 * a scene's own builder so that the save record, the adverts, the screenshot keys and the back key
 * are in place before it runs. RegisterGameScenes then adds the fixed scenes, the levels that have
 * files, and last an end scene for the level indices still empty, an order that last step relies
 * on.
 */
#include "screens/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "rules/LevelNumbers.h"
#include "screens/AdManagerObject.h"
#include "screens/LevelLoader.h"
#include "screens/album/AlbumScene.h"
#include "screens/doodle/DoodleScene.h"
#include "screens/end/EndScene.h"
#include "screens/finale/FinaleScene.h"
#include "screens/home/HomeScene.h"
#include "screens/kit/Kit.h"
#include "screens/level/LevelScene.h"
#include "screens/start/StartScene.h"
#include "screens/story/StoryScene.h"
#include "shell/CrashReportInit.h"
#include "shell/InitServices.h"
#include "shell/ScreenShotKeys.h"
#include "shell/ShowFps.h"

namespace scenes {
namespace {

void AddPersistentObjects(ml::Engine& engine, SaveLoading loading) {
  ml::GameObject* save = engine.CreateObject("SaveSystem");
  save->AddComponent<persistence::SaveSystem>();
  // On the same object as the record, because LoadSaveOnOpen compares the current record with the
  // SaveSystem beside it and loads only when they are the same. It is left out where a LevelLoader
  // reads the file, as that one must see the empty list of a first run to open the story.
  if (loading == SaveLoading::OnOpen) save->AddComponent<levels::LoadSaveOnOpen>();
  AddAdManager(engine);
  shell::ShowFps::AddIfRequested(engine);
  if (auto* audio = engine.Get<ml::AudioSystem>())
    audio->SetMix(kit::mix::kMusic, kit::mix::kSounds);
}

// The start scene also starts the outside services: push messaging, analytics and crash
// reports.
void BuildStartWithServices(ml::Engine& engine) {
  // Has to come first: the notice below is hung on the canvas this creates, and without a canvas
  // it is skipped.
  BuildStartScene(engine);
  ml::GameObject* services = engine.CreateObject("Services");
  services->AddComponent<shell::InitServices>();
  auto* crashReports = services->AddComponent<shell::CrashReportInit>();
  // Under the loading bar, when the last run ended in a crash.
  if (ml::GameObject* canvas = engine.Find("Canvas")) {
    ml::Text* notice = kit::MakeLabel(
        canvas, {.name = "CrashNotice",
                 .place = {.anchor = {0.5f, 0}, .at = {0, 190}, .size = {960, 110}},
                 .text = "Sorry, the game closed unexpectedly last time. A report was saved.",
                 .fontSize = kit::font::kCaption,
                 .bold = false});
    // Hidden from the start; crashReports gets the object so that it can be shown later.
    notice->gameObject().SetActive(false);
    crashReports->crashNotice = &notice->gameObject();
  }
}

}  // namespace

void AddGameScene(ml::SceneTable& table, int buildIndex, std::string name, shell::Back back,
                  std::function<void(ml::Engine&, shell::BackKey&)> build, SaveLoading loading) {
  // Formatted before the name is moved into the table, which would leave nothing dependable to
  // print.
  std::string line = fmt::format("Scene {}: {}", buildIndex, name);
  table.Add(buildIndex, std::move(name),
            [build = std::move(build), back, loading, line = std::move(line)](ml::Engine& engine) {
              ml::Log::Info(line);
              AddPersistentObjects(engine, loading);
              // The developer's screenshot keys, G and H, in every scene.
              engine.CreateObject("ScreenShotKeys")->AddComponent<shell::ScreenShotKeys>();
              // Created before the builder runs, since the builder receives it by reference and
              // may give it a step of its own.
              auto* key = engine.CreateObject("BackKey")->AddComponent<shell::BackKey>();
              key->action = back;
              build(engine, *key);
            });
}

// Wraps the one-argument builder in one that ignores the key, so both forms share the same set-up.
void AddGameScene(ml::SceneTable& table, int buildIndex, std::string name, shell::Back back,
                  std::function<void(ml::Engine&)> build, SaveLoading loading) {
  AddGameScene(
      table, buildIndex, std::move(name), back,
      [build = std::move(build)](ml::Engine& engine, shell::BackKey&) { build(engine); }, loading);
}

void RegisterGameScenes(ml::SceneTable& table) {
  using shell::Back;
  AddGameScene(table, rules::kStartBuildIndex, "start", Back::kNothing, BuildStartWithServices,
               SaveLoading::ByLevelLoader);
  AddGameScene(table, rules::kHomeBuildIndex, "home", Back::kQuitPrompt, BuildHomeScene,
               SaveLoading::ByLevelLoader);
  AddGameScene(table, rules::kStoryBuildIndex, "story", Back::kStoryOn, BuildStoryScene,
               SaveLoading::ByLevelLoader);
  // From here on the default, SaveLoading::OnOpen, applies: these scenes are registered without a
  // LevelLoader to read the save.
  AddGameScene(table, rules::kAfterLastLevelBuildIndex, "finale", Back::kHome, BuildFinaleScene);
  AddGameScene(table, rules::kDoodleBuildIndex, "doodle", Back::kReturn, BuildDoodleScene);
  AddGameScene(table, rules::kAlbumBuildIndex, "album", Back::kHome, BuildAlbumScene);
  // The number is captured by value because the builder runs long after this loop has ended. If
  // level 7 has no file, nothing is added for it here and the loop below gives its index the end
  // scene; the finale's index is already taken and is left alone.
  for (int n : AvailableLevels())
    AddGameScene(
        table, rules::LevelBuildIndex(n), fmt::format("Level {}", n), Back::kSettings,
        [n](ml::Engine& engine, shell::BackKey& back) { BuildLevelScene(engine, n, back); });
  // After the last level there is: the end, for now, rather than staying stuck on a won
  // level.
  for (int index = rules::LevelBuildIndex(rules::kFirstLevel);
       index <= rules::kAfterLastLevelBuildIndex; ++index)
    if (!table.Find(index))
      AddGameScene(table, index, "The end, for now", Back::kNothing,
                   [](ml::Engine& e) { BuildEndScene(e); });
}

}  // namespace scenes
