// A level scene's costs, offscreen at 1080 x 1920:
//
//   BM_LevelFrame/rendered:0  a frame while the player draws a long stroke (2,000 frames of
//                             drawing and growing, the finger 2.7 px on each frame), without
//                             drawing: input, the game's components, routines, animators and UI
//                             events (goal: under 100 us)
//   BM_LevelFrame/rendered:1  the same frame, drawn
//   BM_SceneChangeIntoLevel   loading a level from the home screen up to its first drawn
//                             frame, which rasterises the level's art
//   BM_IdleSecond             one second of a level sitting still: 60 frames stepped, drawn
//                             and presented, as the game's loop does; wall and CPU time, and
//                             the share of one core that second costs
//
// Each checks that it measures what it says: the stroke frames that the stroke grew over
// 2,000 frames and goes on growing while timed (and that the ink under the finger is on
// screen in its own frame), the scene change that the level draws pictures of its own, the idle
// second that the level really is still.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "gameplay/DrawLine.h"
#include "persistence/PlayerSettings.h"
#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "rules/LevelNumbers.h"
#include "screens/GameScenes.h"
#include "screens/level/LevelScene.h"

namespace {

constexpr int kStrokeFrames = 2000;  // frames of drawing before the timed ones
constexpr float kStep = 0.01f;       // world units a frame: 2.7 pixels at 1080 x 1920
constexpr float kFrame = 1.0f / 60.0f;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game booted offscreen at 1080 x 1920 on a fresh data folder, showing `buildIndex`.
struct Game {
  std::unique_ptr<ml::Backend> backend;
  std::unique_ptr<ml::Engine> engine;
  std::filesystem::path data;

  Game(bool draw, int buildIndex) {
    ml::Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    data = std::filesystem::temp_directory_path() / ("bench-level-" + std::to_string(getpid()));
    ml::Paths::SetDataDir(data);
    // No buzz log for each lost stroke.
    persistence::PlayerSettings::SetVibrate(false);
    std::string error;
    backend = ml::CreateOffscreenBackend({{1080, 1920}}, error);
    if (!backend) return;
    engine = std::make_unique<ml::Engine>();
    ml::Boot(*engine,
             {.backend = backend.get(), .draw = draw, .scenes = scenes::RegisterGameScenes});
    engine->LoadSceneNow(buildIndex);
  }
  ~Game() {
    engine.reset();
    backend.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  explicit operator bool() const { return engine != nullptr; }

  // One frame as the game's loop runs it.
  void Frame() {
    engine->Step(kFrame);
    backend->Present();
  }
  ml::RenderDevice& device() { return backend->device(); }
};

// Level 1 with a finger down on the picture, drawing.
struct Drawing : Game {
  float x = -1.8f, dir = 1.0f, y = -1.9f;

  explicit Drawing(bool draw) : Game(draw, rules::LevelBuildIndex(1)) {
    if (!engine) return;
    for (int i = 0; i < 10; ++i) Frame();
    Press(ml::InputEvent::Type::PointerDown);
  }

  ml::Vec2 Window() const {
    ml::Vec2 s = engine->mainCamera()->WorldToScreenPoint({x, y});
    return {s.x, 1920.0f - s.y};
  }
  void Press(ml::InputEvent::Type type) {
    ml::Vec2 w = Window();
    engine->PushEvent({type, 0, ml::PointerButton::Primary, w.x, w.y});
    Frame();
  }
  // One frame of drawing: the finger moves on, back and forth along the bottom of the
  // picture, slowly climbing; the stroke never ends.
  void Move() {
    x += dir * kStep;
    if (std::fabs(x) > 1.8f) {
      dir = -dir;
      y += 0.05f;
    }
    Press(ml::InputEvent::Type::PointerMove);
  }
  int StrokePoints() const {
    ml::GameObject* object = engine->Find("DrawLine");
    auto* drawer = object ? object->GetComponent<gameplay::DrawLine>() : nullptr;
    return drawer && drawer->lineRenderer ? drawer->lineRenderer->positionCount() : 0;
  }
  // Whether the pixel under the finger shows ink right after the frame that recorded it.
  bool InkUnderFinger() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!device().ReadPixels(rgb, w, h)) return false;
    ml::Vec2 p = Window();
    const uint8_t* px = &rgb[(static_cast<size_t>(std::lround(p.y)) * w + std::lround(p.x)) * 3];
    return px[0] < 90 && px[1] < 70 && px[2] < 100;  // the plum ink, #3B2A4A
  }
};

void BM_LevelFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  Drawing level(draw);
  if (!level) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  // The ink keeps a point every so far along the stroke (and its tip under the finger).
  for (int i = 0; i < kStrokeFrames; ++i) level.Move();
  if (level.StrokePoints() < kStrokeFrames / 20) {
    state.SkipWithError("the stroke did not grow over 2,000 frames of drawing");
    return;
  }
  if (draw && !level.InkUnderFinger()) {
    state.SkipWithError("the point recorded this frame is not drawn in this frame");
    return;
  }
  const int first = level.StrokePoints();
  for (auto _ : state) level.Move();
  const int last = level.StrokePoints();
  // The same stroke went on growing in the timed frames.
  if (last <= first) {
    state.SkipWithError("the stroke restarted or stopped growing while timed");
    return;
  }
  state.counters["stroke_points_first"] = first;
  state.counters["stroke_points_last"] = last;
  state.SetLabel(draw ? "rendered 1080x1920" : "logic");
}

// A fixed number of frames: the stroke's length in the timed frames is known and the
// 2,000-frame run-up happens once.
BENCHMARK(BM_LevelFrame)
    ->ArgName("rendered")
    ->Arg(0)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame)
    ->ArgName("rendered")
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// From the home screen into level `range(0)`, up to its first drawn frame. The home screen
// is shown (untimed) between changes, and its first frame lets go of the level's pictures,
// so each change rasterises the level's art anew.
void BM_SceneChangeIntoLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Game game(true, rules::kHomeBuildIndex);
  if (!game) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  game.Frame();
  game.Frame();
  size_t rasters = 0, bytes = 0, homeRasters = 0;
  for (auto _ : state) {
    game.engine->LoadSceneNow(rules::LevelBuildIndex(level));
    game.Frame();
    state.PauseTiming();
    // What the level itself holds: the home screen's pictures go as its second frame begins.
    game.Frame();
    rasters = game.device().pictureCache().rasters;
    bytes = game.device().pictureCache().bytes;
    game.engine->LoadSceneNow(rules::kHomeBuildIndex);
    // The cache lets go of what the home screen's first frame did not draw as the second
    // one begins.
    game.Frame();
    game.Frame();
    homeRasters = game.device().pictureCache().rasters;
    state.ResumeTiming();
  }
  // (That a new scene lets go of the last one's pictures is the picture cache's own test.)
  if (game.engine->activeSceneIndex() != rules::kHomeBuildIndex || rasters == 0) {
    state.SkipWithError("the level drew no pictures");
    return;
  }
  state.counters["level_rasters"] = static_cast<double>(rasters);
  state.counters["home_rasters"] = static_cast<double>(homeRasters);
  state.counters["level_raster_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_SceneChangeIntoLevel)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// Level 2 (no tutorial hand), settled for three seconds: nothing on screen moves. Each timed
// iteration is one second of the game's loop, 60 frames stepped and presented; five of them,
// well before the level starts nudging a player who has not drawn yet.
void BM_IdleSecond(benchmark::State& state) {
  Game game(true, rules::LevelBuildIndex(2));
  if (!game) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  for (int i = 0; i < 180; ++i) game.Frame();
  std::vector<uint8_t> before, after;
  int w = 0, h = 0;
  game.device().ReadPixels(before, w, h);
  const double cpu0 = CpuSeconds();
  for (auto _ : state)
    for (int i = 0; i < 60; ++i) game.Frame();
  const double cpu = CpuSeconds() - cpu0;
  game.Frame();
  game.device().ReadPixels(after, w, h);
  if (before.empty() || before != after) {
    state.SkipWithError("the level did not sit still");
    return;
  }
  // CPU seconds per idle second, as a share of one core.
  state.counters["core_percent"] = 100.0 * cpu / static_cast<double>(state.iterations());
  state.SetLabel("level 2, 60 frames");
}
BENCHMARK(BM_IdleSecond)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
