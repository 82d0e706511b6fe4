#pragma once
// Boots the game offscreen at a build index with a fresh data folder, and plays it the way a
// player does: touches and keys go in through the engine's input, frames are stepped with
// fixed durations, and what the game drew, logged or saved can be read back. Its input is the
// level player's (screens/LevelPlayer.h), the one driver that the level checker and autoplay
// use too: strokes along world paths, waits for objects, taps on controls.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveData.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "screens/LevelPlayer.h"

namespace mltest {

// A fresh, empty folder that is removed again with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HarnessOptions {
  int buildIndex = 0;
  ml::Size size{540, 960};
  bool loadScene = true;  // false: boot an empty engine (for tests that build their own scene)
  // An existing data folder to use instead of a fresh one (a "restart" of the game).
  std::filesystem::path dataDir;
  // The play area's widest shape: ml::kPortraitAspect plays a wide window as the game does,
  // in its portrait middle with bars; {0, 0}, the default, makes the whole window the screen.
  ml::Size playAspect{};
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  explicit GameHarness(int buildIndex) : GameHarness(HarnessOptions{buildIndex}) {}
  ~GameHarness();

  ml::Engine& engine() { return *engine_; }
  ml::Backend& backend() { return *backend_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  static constexpr float kFrame = scenes::LevelPlayer::kFrame;
  void Step(int frames = 1, float dt = kFrame);
  void StepSeconds(float seconds, float dt = kFrame);
  // Steps frames until `done` holds (none when it holds already); false after `seconds` of
  // game time without it. No real time passes: for what runs on the game's clock, such as the
  // local advert service.
  bool StepUntil(const std::function<bool()>& done, float seconds = 10.0f);
  // The same with a little real time between frames, and false after 10 s of real time (a
  // hung worker): for a worker thread that does real work, such as the services platform's
  // checks of the data folder.
  bool StepUntilTheWorkerAnswers(const std::function<bool()>& done);

  // --- the level player's verbs, one frame of 1/60 s for each event ---
  scenes::LevelPlayer& player() { return player_; }
  // Presses at the first world point, moves along the path at `speed` world units a second
  // and releases at the last; `beforeRelease` runs just before the release.
  void Stroke(const std::vector<ml::Vec2>& world, float speed = scenes::LevelPlayer::kCarefulSpeed,
              const std::function<void()>& beforeRelease = {}) {
    player_.Stroke(world, speed, beforeRelease);
  }
  // Steps frames until an object with this name is shown, for at most `seconds`; whether it is.
  bool WaitUntilShown(std::string_view name, float seconds) {
    return player_.WaitFor([&] { return Shown(name); }, seconds);
  }
  // Whether an object with this name exists and is shown.
  bool Shown(std::string_view name) const { return player_.Shown(name); }
  // A world point in window pixels (y down), through the main camera.
  ml::Vec2 WorldToWindow(ml::Vec2 world) const { return player_.WorldToWindow(world); }

  // Pointer input in window pixels (y down from the top-left), one frame each, like a replay.
  void Down(float x, float y);
  void Move(float x, float y);
  void Up();
  void Key(ml::Key key);
  // A press, `frames` moves along the straight line, and a release.
  void Drag(ml::Vec2 from, ml::Vec2 to, int frames = 10);
  void Tap(float x, float y);
  // The same in y-up screen pixels, as the engine reports positions.
  void TapScreen(ml::Vec2 screen) {
    const ml::Vec2 window = engine_->ScreenToWindow(screen);
    Tap(window.x, window.y);
  }
  // Taps the middle of a shown object found by name or path: a control by its rectangle, a
  // world object by its position. False (and no tap) when it is not found.
  bool TapObject(std::string_view path);
  // Where a player would touch that object, in y-up screen pixels.
  std::optional<ml::Vec2> ScreenPointOf(std::string_view path) const;

  ml::Size size() const { return engine_->screenSize(); }
  ml::GameObject* Find(std::string_view path) const { return engine_->Find(path); }

  // The last finished frame as RGB rows, top first.
  std::vector<uint8_t> Capture(int& w, int& h);
  // Writes the frame as PNG (when a test fails, or when asked).
  bool SaveCapture(const std::string& path);

  // --- the save file in the data folder ---
  // The record on disk, or nothing when there is none that loads.
  std::optional<persistence::SaveData> ReadSave() const;
  // Writes a record (coins, levels, decor), as the game would have saved it before this boot:
  //   h.WriteSave({.savedInt = 40, .savedList = {1, 2}});
  void WriteSave(const persistence::SaveData& record) const;

  static bool Logged(std::string_view line, ml::Log::Level level = ml::Log::Level::Info) {
    return ml::Log::Contains(line, level);
  }

 private:
  std::unique_ptr<TempDir> temp_;
  std::filesystem::path dataDir_;
  std::unique_ptr<ml::Backend> backend_;
  std::unique_ptr<ml::Engine> engine_;
  scenes::LevelPlayer player_;
  ml::Vec2 last_;
};

}  // namespace mltest
