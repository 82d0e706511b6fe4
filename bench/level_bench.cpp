// The every-frame cost of a level scene (level 1: the picture, two characters, the tutorial
// hand, the HUD) while the player draws a stroke of 2,000 points, one new point a frame:
//
//   BM_LevelFrame/logic     the frame without drawing: input, the game's components, routines,
//                           animators and UI events (goal: under 100 us)
//   BM_LevelFrame/rendered  the same frame drawn offscreen at 1080 x 1920
//
// Before timing, the rendered case checks that the point recorded in a frame is on screen in
// that same frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "gameplay/DrawLine.h"
#include "levels/LevelNumbers.h"
#include "persistence/PlayerSettings.h"
#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"

namespace {

constexpr int kStrokePoints = 2000;
constexpr float kStep = 0.01f;  // world units a frame: 2.7 pixels at 1080 x 1920

struct Level {
  std::unique_ptr<ml::Backend> backend;
  std::unique_ptr<ml::Engine> engine;
  std::filesystem::path data;
  int points = 0;
  float x = -1.8f, dir = 1.0f, y = -1.9f;

  explicit Level(bool draw) {
    ml::Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    data = std::filesystem::temp_directory_path() / ("bench-level-" + std::to_string(getpid()));
    ml::Paths::SetDataDir(data);
    // No buzz log for each lost stroke.
    persistence::PlayerSettings::isVibrate(false);
    std::string error;
    backend = ml::CreateOffscreenBackend({{1080, 1920}}, error);
    engine = std::make_unique<ml::Engine>();
    ml::Boot(*engine,
             {.backend = backend.get(), .draw = draw, .scenes = scenes::RegisterGameScenes});
    engine->LoadSceneNow(levels::LevelBuildIndex(1));
    for (int i = 0; i < 10; ++i) engine->Step(1.0f / 60.0f);
    Press(ml::InputEvent::Type::PointerDown);
  }
  ~Level() {
    engine.reset();
    backend.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  ml::Vec2 Window() const {
    ml::Vec2 s = engine->mainCamera()->WorldToScreenPoint({x, y});
    return {s.x, 1920.0f - s.y};
  }
  void Press(ml::InputEvent::Type type) {
    ml::Vec2 w = Window();
    engine->PushEvent({type, 0, ml::PointerButton::Primary, w.x, w.y});
    engine->Step(1.0f / 60.0f);
  }
  // One frame of drawing: the finger moves on, back and forth along the bottom of the picture,
  // and a new stroke begins once this one has its 2,000 points.
  void Frame() {
    x += dir * kStep;
    if (std::fabs(x) > 1.8f) {
      dir = -dir;
      y += 0.05f;
    }
    Press(ml::InputEvent::Type::PointerMove);
    if (++points == kStrokePoints) {
      Press(ml::InputEvent::Type::PointerUp);
      Press(ml::InputEvent::Type::PointerDown);
      points = 0;
      y = -1.9f;
    }
  }
  // Whether the pixel under the finger shows ink right after the frame that recorded it.
  bool InkUnderFinger() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!backend->device().ReadPixels(rgb, w, h)) return false;
    ml::Vec2 p = Window();
    const uint8_t* px = &rgb[(static_cast<size_t>(std::lround(p.y)) * w + std::lround(p.x)) * 3];
    return px[0] < 90 && px[1] < 70 && px[2] < 100;  // the plum ink, #3B2A4A
  }
};

void BM_LevelFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  Level level(draw);
  if (!level.backend) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  // A stroke of 2,000 points first, then frames that keep adding to strokes of that length.
  for (int i = 0; i < kStrokePoints - 2; ++i) level.Frame();
  if (draw) {
    level.Frame();
    if (!level.InkUnderFinger()) {
      state.SkipWithError("the point recorded this frame is not drawn in this frame");
      return;
    }
  }
  for (auto _ : state) level.Frame();
  auto* drawer = gameplay::DrawLine::Instance.get();
  state.counters["stroke_points"] =
      drawer && drawer->lineRenderer ? drawer->lineRenderer->positionCount() : 0;
  state.SetLabel(draw ? "rendered 1080x1920" : "logic");
}

BENCHMARK(BM_LevelFrame)->ArgName("rendered")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
