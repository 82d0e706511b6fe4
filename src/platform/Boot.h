#pragma once
// The one boot: sets up an engine as the game runs it. The app, the test harness, the level
// checker and the benchmarks all call it, so every engine has the same systems in the same
// order:
//   1. the backend's device and screen size (or a screen size alone, drawing nothing);
//   2. the backend's link opener (the store link, the share page);
//   3. the backend's media: text, sound and captures (platform/BackendMedia.h);
//   4. the outside services' platform (push messaging, analytics, crash reports);
//   5. the UI systems (canvas drawing, then pointer events) and the animation system;
//   6. the scene table.

#include <functional>

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace ml {

struct BootOptions {
  // Where frames are drawn and where input and media come from. nullptr: an engine with no
  // screen and no media, which still runs every frame's logic (the level checker).
  Backend* backend = nullptr;
  // False: the backend's media, but no drawing each frame (a benchmark of the logic alone).
  bool draw = true;
  // The screen size when nothing is drawn.
  Size screen{1080, 1920};
  // The widest shape of the play area (platform/PlayArea.h); {0, 0}: the whole window. The
  // game passes kPortraitAspect.
  Size playAspect{};
  // Fills the scene table; the game passes scenes::RegisterGameScenes.
  std::function<void(SceneTable&)> scenes;
};

// Call once for a new engine, before its first scene.
void Boot(Engine& engine, const BootOptions& options);

}  // namespace ml
