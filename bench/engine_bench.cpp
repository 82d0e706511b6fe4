// The engine's own costs: a frame of 1,000 objects, resuming routines, and drawing a full
// phone-sized frame offscreen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"

namespace {

struct Spinner : ml::Component {
  float angle = 0.0f;
  void Update() override { angle += engine().time().deltaTime; }
};

void BM_EngineStep(benchmark::State& state) {
  ml::Engine engine;
  for (int i = 0; i < state.range(0); ++i)
    engine.CreateObject("obj" + std::to_string(i))->AddComponent<Spinner>();
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Ticker : ml::Component {
  long long resumes = 0;
  ml::Routine Tick() {
    for (;;) {
      ++resumes;
      co_await ml::NextFrame{};
    }
  }
};

void BM_RoutineResume(benchmark::State& state) {
  ml::Engine engine;
  auto* t = engine.CreateObject("ticker")->AddComponent<Ticker>();
  for (int i = 0; i < 100; ++i) t->StartRoutine(t->Tick());
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(t->resumes);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// An engine drawing offscreen at phone size, with a camera showing the world's 4-unit width.
struct OffscreenWorld {
  std::unique_ptr<ml::Backend> backend;
  ml::Engine engine;

  explicit OffscreenWorld(benchmark::State& state) {
    ml::Log::SetEcho(false);
    // No sound device is looked for: the silent driver, as in the other benchmarks.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    backend = ml::CreateOffscreenBackend({{1080, 1920}}, error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      return;
    }
    ml::Boot(engine, {.backend = backend.get()});
    auto* cam = engine.CreateObject("cam")->AddComponent<ml::Camera>();
    cam->orthographicSize = 4.0f / 1080.0f * 0.5f * 1920.0f;
  }
  explicit operator bool() const { return backend != nullptr; }
};

void BM_RenderFrame(benchmark::State& state) {
  OffscreenWorld world(state);
  if (!world) return;
  ml::Engine& engine = world.engine;
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" )"
      R"(r="28" fill="#F6C28B" stroke="#3B2A4A" stroke-width="6"/></svg>)";
  ml::SpriteRenderer* first = nullptr;
  for (int i = 0; i < 200; ++i) {
    auto* s = engine.CreateObject("sprite")->AddComponent<ml::SpriteRenderer>();
    if (!first) first = s;
    s->sprite = ml::Sprite::FromSvg("dot", svg, {0.3f, 0.3f});
    s->transform().localPosition = {-1.8f + 0.18f * static_cast<float>(i % 20),
                                    -3.2f + 0.6f * static_cast<float>(i / 20)};
  }
  auto* line = engine.CreateObject("line")->AddComponent<ml::LineRenderer>();
  line->SetPositionCount(2000);
  for (int i = 0; i < 2000; ++i) {
    float t = static_cast<float>(i) / 2000.0f;
    line->SetPosition(i, {-1.8f + 3.6f * t, 2.0f * std::sin(t * 25.0f)});
  }
  engine.Step(1.0f / 60.0f);
  world.backend->Present();
  // A frame that repeats the one before need not be drawn again, so one dot moves by a
  // pixel and back: every timed frame is new and drawn whole.
  float nudge = 0.004f;
  for (auto _ : state) {
    first->transform().localPosition.x += nudge;
    nudge = -nudge;
    engine.Step(1.0f / 60.0f);
    world.backend->Present();
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// A stroke that has grown to `range(0)` positions, one more each frame: only the new end
// is meshed, so a frame costs about the same at 100,000 positions as at 1,000. A fixed 300
// frames, so the stroke stays within 300 points of its named length.
void BM_LongStroke(benchmark::State& state) {
  OffscreenWorld world(state);
  if (!world) return;
  ml::Engine& engine = world.engine;
  auto* line = engine.CreateObject("line")->AddComponent<ml::LineRenderer>();
  // A slow spiral, a point every 0.002 units, as a finger drawing for a long time.
  int n = 0;
  auto add = [&] {
    float t = static_cast<float>(n) * 0.0004f;
    float r = 0.2f + 1.6f * std::fmod(t * 0.05f, 1.0f);
    line->SetPositionCount(n + 1);
    line->SetPosition(n, {r * std::cos(t * 5.0f), r * std::sin(t * 5.0f)});
    ++n;
  };
  while (n < state.range(0)) add();
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) {
    add();
    engine.Step(1.0f / 60.0f);
  }
  state.counters["mesh_triangles"] = static_cast<double>(line->cachedTriangles());
  state.counters["stroke_points_last"] = n;
}
BENCHMARK(BM_LongStroke)->Arg(1000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
