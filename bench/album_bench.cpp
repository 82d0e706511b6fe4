// The album's costs, offscreen at 1080 x 1920, with every level won and drawn (100 drawings of
// the most points a drawing keeps, each with a newer one beside it: the fullest album file):
//
//   BM_SceneChangeIntoAlbum/drawings:1  from the home screen to the album's first drawn frame:
//                                       reading the file, three pages of small pictures (their
//                                       level files read and their art rasterised)
//   BM_SceneChangeIntoAlbum/drawings:0  the same with no drawings (the album's own frame: the
//                                       picker's looks only), the yardstick for the one above
//   BM_AlbumReplayFrame                 a frame of the large view while a drawing of 200 points
//                                       replays, drawn
//
// Each checks that it measures what it says: the album shows small pictures exactly when it has
// drawings, and the large view is open while the replays run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "album/AlbumFile.h"
#include "album/DrawingReplay.h"
#include "economy/NewDailyReward.h"
#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "rules/LevelNumbers.h"
#include "screens/GameScenes.h"
#include "screens/LevelPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A wavy stroke of the most points a drawing keeps, across the middle of the picture.
album::Drawing Wave(float phase) {
  album::Drawing d;
  d.ink = ml::Color::Hex(0x3B2A4A);
  d.drawnAt = {2026, 5, 3, 14, 5, 0.0};
  for (std::size_t i = 0; i < album::kMaxPoints; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(album::kMaxPoints - 1);
    d.points.push_back({{-1.8f + 3.6f * t, 0.8f * std::sin(phase + 14.0f * t)}, 2.5f * t});
  }
  return d;
}

struct Game {
  std::unique_ptr<ml::Backend> backend;
  std::unique_ptr<ml::Engine> engine;
  std::filesystem::path data;

  explicit Game(bool drawings) {
    ml::Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    data = std::filesystem::temp_directory_path() / ("bench-album-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    ml::Paths::SetDataDir(data);
    ml::Prefs::Reload();
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    persistence::SaveData save;
    for (int v = 1; v <= rules::kLastLevel + 1; ++v) save.savedList.push_back(v);
    persistence::SaveFile::Write(persistence::SaveFile::In(data.string()), save);
    if (drawings) {
      album::AlbumRecord record;
      for (int level = 1; level <= rules::kLastLevel; ++level)
        record.entries.push_back({level, Wave(static_cast<float>(level)), Wave(0.5f)});
      std::string error;
      album::AlbumFile::Write(album::AlbumFile::In(data.string()), record, error);
    }
    std::string error;
    backend = ml::CreateOffscreenBackend({{1080, 1920}}, error);
    if (!backend) return;
    engine = std::make_unique<ml::Engine>();
    ml::Boot(*engine, {.backend = backend.get(), .scenes = scenes::RegisterGameScenes});
    engine->LoadSceneNow(rules::kHomeBuildIndex);
  }
  ~Game() {
    engine.reset();
    backend.reset();
    ml::Paths::ClearDataDirOverride();
    ml::Prefs::Reload();
    std::filesystem::remove_all(data);
  }
  explicit operator bool() const { return engine != nullptr; }
  void Frame() {
    backend->PollEvents(*engine);
    engine->Step(kFrame);
  }
};

void BM_SceneChangeIntoAlbum(benchmark::State& state) {
  const bool drawings = state.range(0) != 0;
  Game game(drawings);
  if (!game) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  game.Frame();
  game.Frame();
  for (auto _ : state) {
    game.engine->LoadSceneNow(rules::kAlbumBuildIndex);
    game.Frame();
    state.PauseTiming();
    if (drawings != (game.engine->Find("Thumb") != nullptr)) {
      state.SkipWithError("the album does not show what it should");
      break;
    }
    // Back home, with the album's pictures let go of, so that each opening rasterises them.
    game.engine->LoadSceneNow(rules::kHomeBuildIndex);
    game.Frame();
    game.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneChangeIntoAlbum)
    ->ArgName("drawings")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_AlbumReplayFrame(benchmark::State& state) {
  Game game(true);
  if (!game) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  game.engine->LoadSceneNow(rules::kAlbumBuildIndex);
  game.Frame();
  ml::GameObject* view = game.engine->Find("AlbumView");
  auto* replay = view ? view->GetComponent<album::DrawingReplay>() : nullptr;
  if (!replay) {
    state.SkipWithError("no large view");
    return;
  }
  const album::Drawing drawing = Wave(1.0f);
  // Opened the way a tap opens it, then replayed again and again.
  scenes::LevelPlayer player(*game.engine, {}, [&] { game.backend->PollEvents(*game.engine); });
  if (!player.TapControl("Drawing1") || !player.WaitFor([&] { return view->activeSelf(); }, 1)) {
    state.SkipWithError("the drawing does not open");
    return;
  }
  std::size_t frames = 0;
  for (auto _ : state) {
    if (!replay->playing()) {
      state.PauseTiming();
      replay->Play(drawing);
      state.ResumeTiming();
    }
    game.Frame();
    ++frames;
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_AlbumReplayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
