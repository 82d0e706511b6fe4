#pragma once
// A small UI test bench: an offscreen game, booted with its media, and a canvas,
// helpers that make rectangles and controls, and conversions from canvas units to the
// window pixels that touches arrive in.

#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"

namespace mltest {

class UiScene {
 public:
  explicit UiScene(ml::Size size = {540, 960})
      : game(HarnessOptions{.size = size, .loadScene = false}) {
    canvasObject = game.engine().CreateObject("Canvas");
    canvas = canvasObject->AddComponent<ml::Canvas>();
  }

  // A rectangle with an image under `parent` (the canvas when null): anchors at `anchor`,
  // pivot `pivot`, placed at `pos` with `size`, all in canvas units.
  ml::RectTransform* Rect(const std::string& name, ml::Vec2 anchor, ml::Vec2 pos, ml::Vec2 size,
                          ml::GameObject* parent = nullptr, ml::Vec2 pivot = {0.5f, 0.5f}) {
    ml::GameObject* g = (parent ? parent : canvasObject)->AddChild(name);
    auto* rt = g->AddComponent<ml::RectTransform>();
    rt->Place(anchor, pos, size, pivot);
    g->AddComponent<ml::Image>()->color = ml::Color::Hex(0x808080);
    return rt;
  }

  float scale() const { return canvas->scaleFactor(); }
  // Canvas units from the canvas's bottom-left corner -> screen pixels (y up).
  ml::Vec2 Screen(ml::Vec2 units) const { return units * scale(); }
  // -> window pixels (y down), as a touch arrives.
  ml::Vec2 Window(ml::Vec2 units) const {
    ml::Vec2 s = Screen(units);
    return {s.x, static_cast<float>(game.size().h) - s.y};
  }
  // The centre of a rectangle in window pixels.
  ml::Vec2 WindowCentre(const ml::RectTransform& rt) const {
    ml::Rect b = rt.screenBounds();
    return {b.x + b.w * 0.5f, static_cast<float>(game.size().h) - (b.y + b.h * 0.5f)};
  }
  void Tap(const ml::RectTransform& rt) {
    ml::Vec2 w = WindowCentre(rt);
    game.Tap(w.x, w.y);
  }

  ml::EventSystem& events() { return ml::EventSystem::current(); }

  GameHarness game;
  ml::GameObject* canvasObject = nullptr;
  ml::Canvas* canvas = nullptr;
};

}  // namespace mltest
