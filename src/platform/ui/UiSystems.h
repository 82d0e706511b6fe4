#pragma once
// The UI's engine systems and how they get into an engine.
//
//   EventSystem   input step: routes pointer events to controls
//   CanvasSystem  animation step: scroll views glide; UI render step: draws every canvas
//
// ml::ui::Install(engine) adds both once; every later call for the same engine returns the
// same pair. The first Canvas calls it itself, so a scene with a canvas needs nothing more;
// the app and the test harness may call it up front (ml::InstallSdlMedia does, together with
// text, audio and captures). The systems belong to this module, one pair for the live
// engine: installing into a new engine (after the old one is gone) makes a fresh pair.

#include <vector>

#include "platform/Engine.h"

namespace ml {

class Canvas;
class EventSystem;
class GameObject;

class CanvasSystem : public EngineSystem {
 public:
  explicit CanvasSystem(Engine& engine) : engine_(engine) {}

  void AnimationStep(Engine& engine, float scaledDt) override;
  void RenderUi(Engine& engine, RenderDevice& device) override;

  // Root canvases in drawing order (by sortingOrder, then scene order).
  std::vector<Canvas*> RootCanvases() const;
  // The object of the topmost raycast target under a screen point (y up), or nullptr.
  GameObject* Raycast(Vec2 screen) const;
  // Graphics drawn in the last UI render step.
  int drawnGraphics() const { return drawn_; }

 private:
  Engine& engine_;
  int drawn_ = 0;
};

namespace ui {

struct Systems {
  EventSystem* events = nullptr;
  CanvasSystem* canvases = nullptr;
};

Systems Install(Engine& engine);

}  // namespace ui
}  // namespace ml
