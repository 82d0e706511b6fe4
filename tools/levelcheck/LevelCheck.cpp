#include "levelcheck/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/DetectShapes.h"
#include "levels/LevelFile.h"
#include "levels/LevelNumbers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelPlayer.h"
#include "scenes/LevelScene.h"
#include "scenes/Setup.h"

namespace levelcheck {
namespace {

using ml::Vec2;

// What a stroke did: the collector's count and length just before the release, and the
// verdict after it.
struct Outcome {
  int marked = 0;
  int length = 0;
  bool won = false;
};

float DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  float len = ml::Distance(a, b);
  if (len <= 0.0f) return ml::Distance(p, a);
  return std::fabs(ml::Cross(b - a, p - a)) / len;
}

// A zig-zag over the picture, row by row, that detours through the centre of every
// checkpoint on its way.
std::vector<Vec2> Scribble(const levels::LevelFile& level) {
  constexpr float kRow = 0.3f;
  const Vec2 half = level.worldSize * 0.5f;
  std::vector<Vec2> path;
  bool rightwards = true;
  for (float top = half.y; top > -half.y; top -= kRow, rightwards = !rightwards) {
    float bottom = top - kRow, y = top - kRow * 0.5f;
    std::vector<Vec2> stops;
    for (const auto& cp : level.checkpoints)
      if (cp.position.y <= top && (cp.position.y > bottom || bottom <= -half.y)) stops.push_back(cp.position);
    std::sort(stops.begin(), stops.end(), [&](Vec2 a, Vec2 b) { return rightwards ? a.x < b.x : a.x > b.x; });
    path.push_back({rightwards ? -half.x : half.x, y});
    for (Vec2 s : stops) {
      path.push_back({s.x, y});
      path.push_back(s);
      path.push_back({s.x, y});
    }
    path.push_back({rightwards ? half.x : -half.x, y});
  }
  return path;
}

class Checker {
 public:
  explicit Checker(const levels::LevelFile& level) : level_(level) {
    engine_.SetScreenSize({1080, 1920});
    scenes::SetUpEngine(engine_);
    index_ = levels::LevelBuildIndex(level.number > 0 ? level.number : 1);
    scenes::AddGameScene(engine_.scenes(), index_, "Level under check",
                         [this](ml::Engine& e) { scenes::BuildLevelScene(e, level_); });
  }

  Outcome Play(const std::vector<Vec2>& stroke) {
    engine_.LoadSceneNow(index_);
    scenes::LevelPlayer player(engine_);
    player.Wait(0.1f);
    Outcome out;
    auto* collector = Collector();
    player.Stroke(stroke, scenes::LevelPlayer::kCarefulSpeed, [&] {
      if (collector) {
        out.marked = collector->pointsAdded;
        out.length = collector->lineLength;
      }
    });
    out.won = collector && collector->IsChange;
    return out;
  }

 private:
  gameplay::DetectShapes* Collector() {
    ml::GameObject* obj = engine_.Find("DetectShapes");
    return obj ? obj->GetComponent<gameplay::DetectShapes>() : nullptr;
  }

  const levels::LevelFile& level_;
  ml::Engine engine_;
  int index_ = 0;
};

}  // namespace

Result CheckLevel(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::string error;
  auto level = levels::LoadLevelFile(file, error);
  if (!level) return {false, fmt::format("{}: FAILED: {}", name, error)};
  const auto& sol = level->solution;
  const int checkpoints = static_cast<int>(level->checkpoints.size());
  float solLength = 0.0f, bulge = 0.0f;
  for (size_t i = 1; i < sol.size(); ++i) solLength += ml::Distance(sol[i - 1], sol[i]);
  for (Vec2 p : sol) bulge = std::max(bulge, DistanceToLine(p, sol.front(), sol.back()));

  Checker checker(*level);
  std::vector<std::string> problems;
  Outcome solution = checker.Play(sol);
  if (!solution.won)
    problems.push_back(fmt::format("the solution loses (it marked {} of {} needed checkpoints, length {} of {})",
                                   solution.marked, level->pointsToCollect, solution.length,
                                   level->totalLineLength));
  std::string tap = "a tap is a fair win (pointsToCollect is 0)";
  if (level->pointsToCollect > 0) {
    Outcome t = checker.Play({sol.front()});
    tap = t.won ? "" : "a tap loses";
    if (t.won) problems.push_back("a tap wins");
  }
  Outcome scribble = checker.Play(Scribble(*level));
  if (scribble.marked < checkpoints)
    problems.push_back(fmt::format("the scribble passed only {} of {} checkpoints", scribble.marked, checkpoints));
  if (scribble.won)
    problems.push_back(fmt::format("a scribble over the whole picture wins (length {} within {})",
                                   scribble.length, level->totalLineLength));
  std::string straight = "the solution is straight";
  if (bulge > kStraightTolerance) {
    Outcome s = checker.Play({sol.front(), sol.back()});
    straight = "a straight stroke loses";
    if (s.won)
      problems.push_back(fmt::format("a straight stroke from start to end wins, though the solution bends {:.2f} units away",
                                     bulge));
  }
  if (!problems.empty()) {
    std::string all;
    for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p;
    return {false, fmt::format("{}: FAILED: {}", name, all)};
  }
  return {true, fmt::format("{}: ok: {} checkpoints, needs {}; solution {:.2f} units, length {} of {}; {}; "
                            "scribble {} loses; {}",
                            name, checkpoints, level->pointsToCollect, solLength, solution.length,
                            level->totalLineLength, tap, scribble.length, straight)};
}

}  // namespace levelcheck
