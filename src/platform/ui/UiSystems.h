#pragma once
// The UI's engine systems and how they get into an engine.
//
//   EventSystem   input step: routes pointer events to controls
//   CanvasSystem  animation step: scroll views glide; UI render step: draws every canvas
//
// ml::ui::Install(engine) adds both to the engine, which owns them, unless it has them
// already; either way it returns the engine's pair. The boot (ml::Boot) calls it; the first
// Canvas calls it too, so an engine built by hand for a test needs nothing more.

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
