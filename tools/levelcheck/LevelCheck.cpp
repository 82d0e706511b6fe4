/*
 * Decides whether a level is fair by measuring it and then playing strokes through the game's own
 * level scene. CheckLevel first compares checkpoint sizes and the line budget with the rules, then
 * has Checker draw the natural strokes, which must win in many variations, and the cheating or
 * misplaced ones, which must lose. Each play reloads the scene, so strokes do not influence each
 * other. Problems are collected rather than ending the check, so one report names them all; the
 * level passes only when there are none.
 */
#include "levelcheck/LevelCheck.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "gameplay/DetectShapes.h"
#include "gameplay/PointsScript.h"
#include "levelfile/LevelFile.h"
#include "platform/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "rules/LevelNumbers.h"
#include "screens/GameScenes.h"
#include "screens/LevelPlayer.h"
#include "screens/level/LevelScene.h"

namespace levelcheck {
namespace {

using ml::Vec2;
using Path = std::vector<Vec2>;

// The checker's screen: a 1080 x 1920 phone, where the picture's 4 units are 1080 pixels.
constexpr ml::Size kScreen{1080, 1920};

// What a stroke did: the checkpoints it had touched and its length just before the release,
// and the verdict after it.
struct Outcome {
  std::vector<int> touched;  // checkpoint numbers, from 1, in document order
  // In the game's own measure, the one totalLineLength is given in, and not in world units: a
  // stroke of 2.15 units can count as 64.
  int length = 0;
  bool won = false;
};

// Sums the segments in world units; a path of one point or none has length 0.
float Length(const Path& line) {
  float out = 0.0f;
  for (size_t i = 1; i < line.size(); ++i) out += ml::Distance(line[i - 1], line[i]);
  return out;
}

Path Reversed(Path p) {
  std::reverse(p.begin(), p.end());
  return p;
}

Path Shifted(const Path& p, Vec2 by) {
  Path out;
  for (Vec2 q : p) out.push_back(q + by);
  return out;
}

// The stroke with a hand's wobble: a sideways wave along it.
Path Wobbled(const Path& p) {
  // Points 0.01 units apart give the wave enough places to bend, even on a straight line with just
  // two points.
  Path fine = scenes::LevelPlayer::Resample(p, 0.01f);
  Path out;
  float walked = 0.0f;
  for (size_t i = 0; i < fine.size(); ++i) {
    if (i > 0) walked += ml::Distance(fine[i - 1], fine[i]);
    // The direction comes from the neighbours on both sides, or from the point itself and its one
    // neighbour at the ends.
    Vec2 along = fine[std::min(i + 1, fine.size() - 1)] - fine[i > 0 ? i - 1 : 0];
    // A single point or a doubled-back spot has no direction; it stays where it is, as a zero
    // vector cannot be normalised.
    Vec2 side = ml::Length(along) > 0.0f ? ml::Perp(ml::Normalized(along)) : Vec2{0, 0};
    out.push_back(fine[i] +
                  side * (kWobbleAmplitude * std::sin(6.2831853f * walked / kWobbleWavelength)));
  }
  return out;
}

// A zig-zag over the checkpoints' own area (the box around their circles), back and forth
// across its short side while it advances along the long one, close enough that it passes
// over every checkpoint.
Path Scribble(const levels::LevelFile& level) {
  // Starts inside out, so the first circle sets all four sides.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  float smallest = 1e9f;
  for (const auto& cp : level.checkpoints) {
    lo = {std::min(lo.x, cp.position.x - cp.radius), std::min(lo.y, cp.position.y - cp.radius)};
    hi = {std::max(hi.x, cp.position.x + cp.radius), std::max(hi.y, cp.position.y + cp.radius)};
    smallest = std::min(smallest, cp.radius);
  }
  if (level.checkpoints.empty()) return {};
  const bool wide = hi.x - lo.x >= hi.y - lo.y;
  // Less than the smallest radius, so the zig-zag advances by less than a checkpoint's radius at
  // each turn.
  const float pitch = 0.8f * smallest;
  const float from = wide ? lo.x : lo.y, to = wide ? hi.x : hi.y;
  const float a = wide ? lo.y : lo.x, b = wide ? hi.y : hi.x;
  Path path;
  bool top = false;
  // With circles of radius 0.30 at x -1, 0 and 1, the box runs from -1.3 to 1.3 and the pitch is
  // 0.24, which makes 12 turning points. The last is clamped to the far edge, and the loop ends
  // only after adding it.
  for (float at = from;; at += pitch, top = !top) {
    const float along = std::min(at, to), across = top ? b : a;
    path.push_back(wide ? Vec2{along, across} : Vec2{across, along});
    if (at >= to) break;
  }
  return path;
}

std::string List(const std::vector<int>& v) {
  return v.empty() ? "none" : fmt::format("{}", fmt::join(v, ", "));
}

class Checker {
 public:
  // Keeps a reference to the level, and the scene builder keeps `this`: the level must outlive the
  // checker, and the checker must stay where it was made.
  explicit Checker(const levels::LevelFile& level) : level_(level) {
    // No screen and no media: the checker plays the game's logic alone, as fast as it runs.
    ml::Boot(engine_, {.screen = kScreen});
    index_ = rules::LevelBuildIndex(level.number > 0 ? level.number : 1);
    scenes::AddGameScene(
        engine_.scenes(), index_, "Level under check", shell::Back::kSettings,
        [this](ml::Engine& e, shell::BackKey& back) { scenes::BuildLevelScene(e, level_, back); });
  }

  // Draws the stroke at `speed` (one movement a frame); with `rest`, the finger stops for that
  // long halfway, jittering a pixel either way.
  Outcome Play(const Path& stroke, float speed, float rest = 0.0f) {
    // A fresh scene for each stroke, so touched checkpoints and line length start over. The
    // collector is looked up after the load because the old scene's object is not the one being
    // played.
    engine_.LoadSceneNow(index_);
    scenes::LevelPlayer player(engine_);
    player.Wait(0.1f);
    Outcome out;
    gameplay::DetectShapes* collector = Collector();
    // An empty stroke or a scene without the collector gives the default outcome: nothing touched,
    // length 0, not won.
    if (stroke.empty() || !collector) return out;
    // Points one frame's travel apart make the speed: at 0.5 units/s and 60 frames a second they
    // are 0.0083 units apart, so 2.15 units take about 258 movements.
    const Path points = scenes::LevelPlayer::Resample(stroke, speed * scenes::LevelPlayer::kFrame);
    auto pointer = [&](ml::InputEvent::Type type, Vec2 world, Vec2 jitter = {}) {
      Vec2 w = player.WorldToWindow(world) + jitter;
      player.Frame(ml::InputEvent{type, 0, ml::PointerButton::Primary, w.x, w.y});
    };
    pointer(ml::InputEvent::Type::PointerDown, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
      pointer(ml::InputEvent::Type::PointerMove, points[i]);
      if (rest > 0.0f && i == points.size() / 2) {
        const int frames = static_cast<int>(std::lround(rest / scenes::LevelPlayer::kFrame));
        for (int k = 0; k < frames; ++k) {
          const float j = kRestJitterPixels;
          // Four frames visit the corners of a small square around the point: (-j, -j), (j, -j),
          // (-j, j), (j, j).
          pointer(ml::InputEvent::Type::PointerMove, points[i],
                  {k % 2 ? j : -j, (k / 2) % 2 ? j : -j});
        }
      }
    }
    // Positions in the list become numbers from 1; empty entries are skipped.
    for (size_t i = 0; i < collector->points.size(); ++i)
      if (collector->points[i] && collector->points[i]->isTouched)
        out.touched.push_back(static_cast<int>(i) + 1);
    out.length = collector->lineLength;
    pointer(ml::InputEvent::Type::PointerUp, points.back());
    out.won = collector->IsChange;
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

// The diagonals are longer than 1, so the users normalise them: a shift then covers the same
// distance in all eight directions.
constexpr std::pair<const char*, Vec2> kDirections[] = {
    {"right", {1, 0}},    {"left", {-1, 0}},    {"up", {0, 1}},          {"down", {0, -1}},
    {"up-right", {1, 1}}, {"up-left", {-1, 1}}, {"down-right", {1, -1}}, {"down-left", {-1, -1}}};

// The box is centred on the origin and its edges count as inside. Testing the points is enough,
// since a straight line between two points of a box stays in it.
bool Inside(const Path& p, Vec2 half) {
  return std::all_of(p.begin(), p.end(),
                     [&](Vec2 q) { return std::fabs(q.x) <= half.x && std::fabs(q.y) <= half.y; });
}

}  // namespace

// For a longest stroke of 2.15 units: 60 x 2.15 + 10, rounded to 139.
int BudgetFor(float longestStroke) {
  return static_cast<int>(std::lround(kBudgetPerUnit * longestStroke + kBudgetExtra));
}

// Returns the loader's message as the one problem when the file cannot be read; otherwise all
// checks run, whatever the earlier ones found.
Result CheckLevel(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::string error;
  auto level = levels::LoadLevelFile(file, error);
  if (!level) return {false, fmt::format("{}: FAILED: {}", name, error), {error}};
  const int checkpoints = static_cast<int>(level->checkpoints.size());
  const int needs = level->pointsToCollect, budget = level->totalLineLength;
  // Turns world units back into the file's own, for the r values in the messages: 270 for a
  // picture 1080 across and 4 units wide.
  const float svgPerUnit = 1.0f / level->unitsPerSvg;

  // The natural strokes: the solution first, then alt1, alt2, ...
  std::vector<std::pair<std::string, const Path*>> natural = {{"solution", &level->solution}};
  for (size_t i = 0; i < level->alternatives.size(); ++i)
    natural.emplace_back(fmt::format("alt{}", i + 1), &level->alternatives[i]);
  float longest = 0.0f;
  // The rule follows the longest natural stroke, so an alternative longer than the solution raises
  // the budget.
  for (const auto& s : natural) longest = std::max(longest, Length(*s.second));
  const int rule = BudgetFor(longest);

  std::vector<std::string> problems;
  std::string offSize;
  for (size_t i = 0; i < level->checkpoints.size(); ++i) {
    float r = level->checkpoints[i].radius;
    // The small tolerance lets a radius exactly on a limit pass in spite of float rounding.
    if (r < kMinCheckpointRadius - 1e-4f || r > kMaxCheckpointRadius + 1e-4f)
      offSize += fmt::format("{}{} ({:.2f} units, r=\"{:g}\")", offSize.empty() ? "" : ", ", i + 1,
                             r, std::round(r * svgPerUnit));
  }
  if (!offSize.empty())
    problems.push_back(
        fmt::format("checkpoint radius outside {:.2f}-{:.2f} units: {}; use {:.2f} (r=\"{:g}\")",
                    kMinCheckpointRadius, kMaxCheckpointRadius, offSize, kCheckpointRadius,
                    std::round(kCheckpointRadius * svgPerUnit)));
  // A budget of 140 against a rule of 139 is 1.01; 100 gives 0.72 and 400 gives 2.88. The limits
  // in the message are rounded inwards, so both ends of the suggested range pass.
  const float ratio = static_cast<float>(budget) / static_cast<float>(rule);
  if (ratio < kBudgetLow || ratio > kBudgetHigh)
    problems.push_back(fmt::format(
        "totalLineLength={} is {} the budget rule: it gives {} ({:g} x {:.2f} units + {:g}); "
        "keep within {}-{}",
        budget,
        ratio < kBudgetLow ? "too tight for a natural stroke drawn a little longer under"
                           : "so loose that scribbles win, over",
        rule, kBudgetPerUnit, longest, kBudgetExtra,
        static_cast<int>(std::ceil(kBudgetLow * static_cast<float>(rule))),
        static_cast<int>(std::floor(kBudgetHigh * static_cast<float>(rule)))));

  Checker checker(*level);
  auto says = [&](const std::string& stroke, const Outcome& o) {
    return fmt::format("{} {}: touched checkpoints {} of {} (needs {}), length {} of {}", stroke,
                       o.won ? "wins" : "loses", List(o.touched), checkpoints, needs, o.length,
                       budget);
  };
  // Hands the outcome back so that the caller can also report its length.
  auto mustWin = [&](const std::string& stroke, const Outcome& o) {
    if (!o.won) problems.push_back(says(stroke, o));
    return o;
  };
  auto mustLose = [&](const std::string& stroke, const Outcome& o) {
    if (o.won) problems.push_back(says(stroke, o));
    return o;
  };

  // Wins, as a player draws them.
  std::string played;
  // The screen is 4 units wide and 4 x 1920 / 1080 = 7.1 high; a shifted stroke that leaves it is
  // skipped, as no finger could draw it.
  const Vec2 screenHalf{2.0f, 3.5f};
  for (const auto& [label, stroke] : natural) {
    int careful = 0, slowest = 0, quickest = 0;
    for (bool reversed : {false, true}) {
      const Path s = reversed ? Reversed(*stroke) : *stroke;
      const std::string way = reversed ? " reversed" : "";
      for (float speed : kSpeeds) {
        Outcome o =
            mustWin(fmt::format("{}{} at {:g} units/s", label, way, speed), checker.Play(s, speed));
        // An exact comparison: kCarefulSpeed must be one of kSpeeds, or the report shows a length
        // of 0.
        if (!reversed && speed == kCarefulSpeed) careful = o.length;
        // The largest and smallest length over both directions and all speeds; a quickest of 0
        // means none has been noted yet.
        slowest = std::max(slowest, o.length);
        quickest = quickest == 0 ? o.length : std::min(quickest, o.length);
      }
      mustWin(fmt::format("{}{} with a hand's wobble", label, way),
              checker.Play(Wobbled(s), kCarefulSpeed));
    }
    Outcome rest = mustWin(fmt::format("{} with a {:g} s rest mid-stroke", label, kRestSeconds),
                           checker.Play(*stroke, kCarefulSpeed, kRestSeconds));
    // A finger a little off must still win. This is what catches circles of 60 / 270 = 0.22 units,
    // which pass the size rule but are smaller than a shift of 0.25.
    for (auto [dir, v] : kDirections) {
      const Path s = Shifted(*stroke, ml::Normalized(v) * kNearShift);
      if (!Inside(s, screenHalf)) continue;
      mustWin(fmt::format("{} shifted {:g} {}", label, kNearShift, dir),
              checker.Play(s, kQuickSpeed));
    }
    played += fmt::format("; {} {:.2f} units, length {} ({}-{}, {} with a rest)", label,
                          Length(*stroke), careful, quickest, slowest, rest.length);
  }

  // Loses, as a cheat or a wrong guess draws them.
  std::string lost;
  // The notes in `lost` are added whatever the outcome, since they appear only in the passing
  // line.
  if (needs > 0) {
    mustLose("a tap", checker.Play({level->solution.front()}, kCarefulSpeed));
    lost += "; a tap loses";
  }
  const Path scribble = Scribble(*level);
  if (!scribble.empty()) {
    Outcome o =
        mustLose("a scribble over the checkpoints' area", checker.Play(scribble, kQuickSpeed));
    // A scribble that misses a checkpoint proves nothing by losing, so that is a problem of its
    // own.
    if (static_cast<int>(o.touched.size()) < checkpoints)
      problems.push_back(fmt::format("the checker's scribble touched only {} of {} checkpoints",
                                     o.touched.size(), checkpoints));
    lost += fmt::format("; scribble {} loses", o.length);
  }
  const Vec2 a = level->solution.front(), b = level->solution.back();
  float bend = 0.0f;
  for (Vec2 p : level->solution) bend = std::max(bend, ml::DistanceToSegment(p, a, b));
  // When the solution is nearly straight, its chord is almost the right answer and may win, so it
  // is tried only past this bend. A corner 95 / 270 = 0.35 units off the chord is an example.
  if (bend > kChordBend) {
    mustLose(
        fmt::format("the straight chord between the solution's ends (it bends {:.2f} away)", bend),
        checker.Play({a, b}, kCarefulSpeed));
    lost += fmt::format("; chord ({:.2f} bend) loses", bend);
  }
  constexpr float kInset = 0.05f;
  const Vec2 pictureHalf = level->worldSize * 0.5f - Vec2{kInset, kInset};
  int farShifts = 0;
  // For each direction, the first distance in kFarShifts that keeps the stroke inside the picture
  // is played and the rest are left out, so the order of that list matters.
  for (auto [dir, v] : kDirections)
    for (float d : kFarShifts) {
      const Path s = Shifted(level->solution, ml::Normalized(v) * d);
      if (!Inside(s, pictureHalf)) continue;
      mustLose(fmt::format("the solution shifted {:g} {}", d, dir), checker.Play(s, kQuickSpeed));
      ++farShifts;
      break;
    }
  // Without a single misplaced stroke to play, the level is refused rather than passed untested.
  if (farShifts == 0)
    problems.push_back(
        "the solution cannot be shifted anywhere inside the picture to check "
        "that a stroke in the wrong place loses");
  lost += fmt::format("; {} shifts lose", farShifts);
  for (const auto& w : level->wrongStrokes) {
    mustLose(w.id, checker.Play(w.points, kCarefulSpeed));
    lost += fmt::format("; {} loses", w.id);
  }

  // The line joins the problems for reading; the list keeps them apart.
  if (!problems.empty())
    return {false, fmt::format("{}: FAILED: {}", name, fmt::join(problems, "; ")), problems};
  return {true,
          fmt::format("{}: ok: {} checkpoints, needs {}; budget {} (rule {}){}{}", name,
                      checkpoints, needs, budget, rule, played, lost),
          {}};
}

}  // namespace levelcheck
