/*
 * Loads one level, tests its checkpoint sizes and length budget by arithmetic, then plays strokes
 * that should win and strokes that should lose. The natural strokes, a tap, a scribble and a
 * displaced solution all go through one Checker, whose Play reloads the scene and returns an
 * Outcome. CheckLevel turns unwelcome outcomes into a list of problems instead of stopping at the
 * first, so a single report line shows them together. Only a file that fails to load ends the
 * check early.
 */
#include "levelcheck/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "gameplay/DetectShapes.h"
#include "levels/LevelFile.h"
#include "levels/LevelNumbers.h"
#include "platform/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelPlayer.h"
#include "scenes/LevelScene.h"

namespace levelcheck {
namespace {

using ml::Vec2;

// What a stroke did: the collector's count and length just before the release, and the
// verdict after it.
struct Outcome {
  // These stay at zero and false when the scene has no DetectShapes component, so a missing
  // collector reads as a loss.
  int marked = 0;
  int length = 0;
  bool won = false;
};

// Sums the gaps between neighbouring points, in world units; an empty line or a single point comes
// to 0.
float Length(const std::vector<Vec2>& line) {
  float out = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) out += ml::Distance(line[i - 1], line[i]);
  return out;
}

// A zig-zag over the picture, row by row, that detours through the centre of every
// checkpoint on its way.
std::vector<Vec2> Scribble(const levels::LevelFile& level) {
  constexpr float kRow = 0.3f;
  const Vec2 half = level.worldSize * 0.5f;
  std::vector<Vec2> path;
  bool rightwards = true;
  // For a picture 1 unit tall, half.y is 0.5 and the rows start at 0.5, 0.2, -0.1 and -0.4.
  // Flipping the direction after each row starts the next one on the side where the last ended, so
  // only a short vertical step joins them.
  for (float top = half.y; top > -half.y; top -= kRow, rightwards = !rightwards) {
    float bottom = top - kRow, y = top - kRow * 0.5f;
    std::vector<Vec2> stops;
    // A row owns centres from its top edge down to, but not including, its bottom edge. A centre
    // on a shared edge therefore belongs to the lower row and is visited once. The last row also
    // takes whatever lies on or below its bottom edge.
    for (const auto& cp : level.checkpoints)
      if (cp.position.y <= top && (cp.position.y > bottom || bottom <= -half.y))
        stops.push_back(cp.position);
    // Sorted along the direction of travel, so the row moves steadily forward between detours
    // instead of doubling back.
    std::sort(stops.begin(), stops.end(),
              [&](Vec2 a, Vec2 b) { return rightwards ? a.x < b.x : a.x > b.x; });
    path.push_back({rightwards ? -half.x : half.x, y});
    for (Vec2 s : stops) {
      // The detour leaves the row vertically and returns the same way. It puts a stroke point on
      // the centre itself, so coverage does not hinge on the radius or the row height.
      path.push_back({s.x, y});
      path.push_back(s);
      path.push_back({s.x, y});
    }
    path.push_back({rightwards ? half.x : -half.x, y});
  }
  return path;
}

// Holds the level by reference, and the scene callback captures this, so the level must outlive
// the Checker and the Checker must stay where it was built.
class Checker {
 public:
  explicit Checker(const levels::LevelFile& level) : level_(level) {
    // No screen and no media: the checker plays the game's logic alone, as fast as it runs.
    ml::Boot(engine_, {.screen = {1080, 1920}});
    // A file without a positive level number borrows level 1's build index.
    index_ = levels::LevelBuildIndex(level.number > 0 ? level.number : 1);
    scenes::AddGameScene(engine_.scenes(), index_, "Level under check",
                         [this](ml::Engine& e) { scenes::BuildLevelScene(e, level_); });
  }

  Outcome Play(const std::vector<Vec2>& stroke, float speed = kCarefulSpeed) {
    // Loading the scene again gives each stroke a fresh start, so marks and length from an earlier
    // Play do not carry over.
    engine_.LoadSceneNow(index_);
    scenes::LevelPlayer player(engine_);
    player.Wait(0.1f);
    Outcome out;
    // Looked up again after every load, because the component belongs to the scene just built.
    auto* collector = Collector();
    player.Stroke(stroke, speed, [&] {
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

// The solution moved well away from the missing part: the first shift (in kShifts' order,
// each in eight directions) that keeps the whole stroke inside the picture and off every
// checkpoint; failing that, the one inside the picture that passes the fewest checkpoints.
struct Shift {
  std::vector<Vec2> stroke;
  // Distance and direction serve the report only; the offset is already applied to the stroke.
  float distance = 0.0f;
  const char* direction = "";
  int touched = 0;  // checkpoints the shifted stroke passes over
};

// Tries up to 24 placements, three distances by eight directions, nearest first. Returns nothing
// when each of them pushes some point out of the picture.
std::optional<Shift> ShiftedSolution(const levels::LevelFile& level) {
  static constexpr std::pair<const char*, Vec2> kDirections[] = {
      {"right", {1, 0}},    {"left", {-1, 0}},    {"up", {0, 1}},          {"down", {0, -1}},
      {"up-right", {1, 1}}, {"up-left", {-1, 1}}, {"down-right", {1, -1}}, {"down-left", {-1, -1}}};
  constexpr float kInset = 0.05f, kClearance = 0.05f;
  // Keeps the stroke 0.05 units away from the edges: in a picture 4 units wide, x may run from
  // -1.95 to 1.95.
  const Vec2 half = level.worldSize * 0.5f - Vec2{kInset, kInset};
  std::optional<Shift> best;
  for (float d : kShifts)
    for (auto [name, dir] : kDirections) {
      // Dividing by the length makes a diagonal travel as far as a straight move: at 0.8, up-right
      // becomes about (0.57, 0.57), not (0.8, 0.8).
      Vec2 by = dir * (d / ml::Length(dir));
      Shift s{{}, d, name, 0};
      bool inside = true;
      for (Vec2 p : level.solution) {
        Vec2 q = p + by;
        inside = inside && std::fabs(q.x) <= half.x && std::fabs(q.y) <= half.y;
        s.stroke.push_back(q);
      }
      if (!inside) continue;
      for (const auto& cp : level.checkpoints)
        if (std::any_of(s.stroke.begin(), s.stroke.end(), [&](Vec2 q) {
              // For a radius of 0.25, a stroke point closer than 0.30 to the centre counts as
              // touching.
              return ml::Distance(q, cp.position) < cp.radius + kClearance;
            }))
          ++s.touched;
      if (s.touched == 0) return s;
      // Strictly fewer, so a tie keeps the earlier placement, whose shift is no longer than this
      // one.
      if (!best || s.touched < best->touched) best = std::move(s);
    }
  return best;
}

}  // namespace

// A longest stroke of 2 units gives 60 x 2 + 10 = 130.
int BudgetFor(float longestStroke) {
  return static_cast<int>(std::lround(kBudgetPerUnit * longestStroke + kBudgetExtra));
}

Result CheckLevel(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::string error;
  auto level = levels::LoadLevelFile(file, error);
  if (!level) return {false, fmt::format("{}: FAILED: {}", name, error)};
  const int checkpoints = static_cast<int>(level->checkpoints.size());
  // Turns world units back into the file's own, so messages quote a value that can be typed into
  // the r attribute: at 0.01 units per SVG unit, a radius of 0.25 reads as 25.
  const float svgPerUnit = 1.0f / level->unitsPerSvg;

  // The natural strokes: the solution first, then alt1, alt2, ...
  std::vector<std::pair<std::string, const std::vector<Vec2>*>> strokes = {
      {"solution", &level->solution}};
  // The list points into level rather than copying, so level's strokes must stay in place while it
  // is used. Labels count from 1: index 0 is alt1.
  for (size_t i = 0; i < level->alternatives.size(); ++i)
    strokes.emplace_back(fmt::format("alt{}", i + 1), &level->alternatives[i]);
  float longest = 0.0f;
  for (const auto& s : strokes) longest = std::max(longest, Length(*s.second));
  const int rule = BudgetFor(longest);

  std::vector<std::string> problems;
  std::string offSize;
  for (size_t i = 0; i < level->checkpoints.size(); ++i) {
    float r = level->checkpoints[i].radius;
    if (r < kMinCheckpointRadius || r > kMaxCheckpointRadius)
      offSize += fmt::format("{}{} ({:.2f} units, r=\"{:g}\")", offSize.empty() ? "" : ", ", i + 1,
                             r, std::round(r * svgPerUnit));
  }
  if (!offSize.empty())
    problems.push_back(
        fmt::format("checkpoint radius outside {:.2f}-{:.2f} units: {}; use {:.2f} (r=\"{:g}\")",
                    kMinCheckpointRadius, kMaxCheckpointRadius, offSize, kCheckpointRadius,
                    std::round(kCheckpointRadius * svgPerUnit)));
  // With a rule of 130 the floor is 0.8 x 130 = 104, so a budget of 100 is reported and 110
  // passes. Too generous a budget is left for the scribble to reveal.
  if (static_cast<float>(level->totalLineLength) < kBudgetSlack * static_cast<float>(rule))
    problems.push_back(
        fmt::format("totalLineLength={} is too tight for a slow finger; the rule gives {} "
                    "({:g} x {:.2f} units + {:g})",
                    level->totalLineLength, rule, kBudgetPerUnit, longest, kBudgetExtra));

  Checker checker(*level);
  std::string played;
  for (const auto& [label, stroke] : strokes) {
    // At 60 frames a second the careful trace covers 0.025 units a frame and the quick one about
    // 0.083, so the same stroke is tried with dense and with sparse points.
    Outcome careful = checker.Play(*stroke, kCarefulSpeed);
    Outcome quick = checker.Play(*stroke, kQuickSpeed);
    for (auto [speed, o] : {std::pair{"careful", careful}, {"quick", quick}})
      if (!o.won)
        problems.push_back(fmt::format(
            "the {} loses at the {} speed (it marked {} of {} needed checkpoints, "
            "length {} of {})",
            label, speed, o.marked, level->pointsToCollect, o.length, level->totalLineLength));
    played += fmt::format("; {} {:.2f} units, length {}/{}", label, Length(*stroke), careful.length,
                          quick.length);
  }

  std::string tap = "a tap is a fair win (pointsToCollect is 0)";
  if (level->pointsToCollect > 0) {
    Outcome t = checker.Play({level->solution.front()});
    tap = "a tap loses";
    if (t.won) problems.push_back("a tap wins");
  }
  Outcome scribble = checker.Play(Scribble(*level));
  // The scribble must reach every checkpoint for its loss to mean anything; otherwise it might
  // lose for a missed spot and say nothing about the budget.
  if (scribble.marked < checkpoints)
    problems.push_back(
        fmt::format("the scribble passed only {} of {} checkpoints", scribble.marked, checkpoints));
  if (scribble.won)
    problems.push_back(fmt::format("a scribble over the whole picture wins (length {} within {})",
                                   scribble.length, level->totalLineLength));
  std::string shifted;
  if (auto shift = ShiftedSolution(*level)) {
    Outcome o = checker.Play(shift->stroke);
    // Worded as a loss before the verdict is looked at: a win adds a problem, and this text
    // appears only in the ok line.
    shifted = fmt::format("shifted {:g} {} loses (marked {})", shift->distance, shift->direction,
                          o.marked);
    if (o.won)
      problems.push_back(
          fmt::format("the solution shifted {:g} units {} still wins (it passes {} checkpoints "
                      "there); spread the checkpoints along the missing part",
                      shift->distance, shift->direction, o.marked));
  } else {
    // With no placement to play, the wrong-place rule stays unproved, and that counts as a
    // failure.
    problems.push_back(
        "the solution cannot be shifted anywhere inside the picture to check that a stroke "
        "in the wrong place loses");
  }

  if (!problems.empty()) {
    std::string all;
    for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p;
    return {false, fmt::format("{}: FAILED: {}", name, all)};
  }
  return {true, fmt::format(
                    "{}: ok: {} checkpoints, needs {}; budget {} (rule {}){} (careful/quick); {}; "
                    "scribble {} loses; {}",
                    name, checkpoints, level->pointsToCollect, level->totalLineLength, rule, played,
                    tap, scribble.length, shifted)};
}

}  // namespace levelcheck
