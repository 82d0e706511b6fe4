// The UI's costs on a phone-sized screen of 100 controls with labels: drawing the frame
// offscreen at 1080 x 1920, and routing one pointer event through the controls.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystems.h"

namespace {

// A level picker's worth of controls: 100 buttons and toggles in a 10 x 10 grid inside a
// panel, each a rounded picture with a label.
struct Screen {
  std::unique_ptr<ml::Backend> backend;
  std::unique_ptr<ml::Engine> engine;
  std::vector<ml::Text*> labels;
  ml::Image* background = nullptr;
  int clicks = 0;

  explicit Screen(bool draw) {
    ml::Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    backend = ml::CreateOffscreenBackend({{1080, 1920}}, error);
    engine = std::make_unique<ml::Engine>();
    ml::Boot(*engine, {.backend = backend.get(), .draw = draw});
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='140'><rect width='96' "
        "height='140' rx='20' fill='#ffffff'/></svg>";
    ml::GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<ml::Canvas>();
    ml::GameObject* panel = canvas->AddChild("Panel");
    panel->AddComponent<ml::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1040, 1800});
    background = panel->AddComponent<ml::Image>();
    background->color = ml::Color::Hex(0xF4EFE6);
    for (int i = 0; i < 100; ++i) {
      ml::GameObject* c = panel->AddChild(fmt::format("Level {}", i + 1));
      c->AddComponent<ml::RectTransform>()->Place({0, 1},
                                                  {20.0f + 102.0f * static_cast<float>(i % 10),
                                                   -20.0f - 176.0f * static_cast<float>(i / 10)},
                                                  {96, 140}, {0, 1});
      auto* img = c->AddComponent<ml::Image>();
      img->sprite = ml::Sprite::FromSvg("cell", svg, {1, 1});
      img->color = ml::Color::Hex(i % 2 ? 0x2A9D8F : 0xFF8A3D);
      if (i % 2)
        c->AddComponent<ml::Toggle>();
      else
        c->AddComponent<ml::Button>()->onClick.AddListener([this] { ++clicks; });
      ml::GameObject* l = c->AddChild("Label");
      l->AddComponent<ml::RectTransform>()->FillParent();
      auto* t = l->AddComponent<ml::Text>();
      t->text = std::to_string(i + 1);
      t->fontSize = 48;
      t->alignment = ml::TextAnchor::MiddleCenter;
      labels.push_back(t);
    }
    engine->Step(1.0f / 60.0f);
  }
};

void BM_DrawHundredControls(benchmark::State& state) {
  Screen s(true);
  if (!s.backend) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  // A frame that repeats the one before need not be drawn again, so the panel's colour
  // flips by one step of blue: every timed frame is new and drawn whole.
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    s.background->color = ml::Color::Hex(flip ? 0xF4EFE7 : 0xF4EFE6);
    s.engine->Step(1.0f / 60.0f);
    s.backend->Present();
  }
  state.counters["graphics"] = s.engine->Get<ml::CanvasSystem>()->drawnGraphics();
}
BENCHMARK(BM_DrawHundredControls)->Unit(benchmark::kMillisecond);

// The same with every label's text changing each frame (a worst case: 100 rasterisations).
void BM_DrawHundredControlsNewTexts(benchmark::State& state) {
  Screen s(true);
  if (!s.backend) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (ml::Text* t : s.labels) t->text = std::to_string(n % 1000);
    s.engine->Step(1.0f / 60.0f);
    s.backend->Present();
  }
}
BENCHMARK(BM_DrawHundredControlsNewTexts)->Unit(benchmark::kMillisecond);

// One hit test through the 100 controls (one of the last, drawn on top of the panel).
void BM_RaycastHundredControls(benchmark::State& state) {
  Screen s(false);
  ml::EventSystem& events = *s.engine->Get<ml::EventSystem>();
  ml::Vec2 at{900, 160};
  for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(at));
}
BENCHMARK(BM_RaycastHundredControls)->Unit(benchmark::kMicrosecond);

// A frame (without drawing) in which one pointer goes down or up on a button: input,
// routing, the controls' every-frame steps and the UI's animation step.
void BM_FrameWithOnePointerEvent(benchmark::State& state) {
  Screen s(false);
  bool down = false;
  for (auto _ : state) {
    down = !down;
    s.engine->PushEvent({down ? ml::InputEvent::Type::PointerDown : ml::InputEvent::Type::PointerUp,
                         0, ml::PointerButton::Primary, 900, 1920 - 160});
    s.engine->Step(1.0f / 60.0f);
  }
  state.counters["clicks"] = s.clicks;
}
BENCHMARK(BM_FrameWithOnePointerEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
