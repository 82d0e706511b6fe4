#include "gameplay/ShapeRecogniser.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"

namespace gameplay {

const std::array<DirectionPattern, kDirectionPatternCount> kDirectionPatterns = {{
    {"4 3 2 1 4 3 2 1 ", ""},
    {"3 4 1 2 3 4 1 2 3 ", ""},
    {"1 2 3 4 1 2 3 4 ", "DRR"},
    {"2 1 4 3 2 1 4 3 ", ""},
    {"3 2 1 4 3 2 1 4 ", "DrR"},
    {"2 3 4 1 2 3 4 1 ", ""},
    {"4 1 2 3 4 1 2 3 ", "DlR"},
    {"1 4 3 2 1 4 3 2 ", "DUR"},
    {"2 3 4 3 2 1 2 ", "8"},
    {"3 4 1 2 1 4 3 ", "8"},
    {"3 2 1 4 ", "r"},
    {"4 3 2 1 ", "r"},
    {"1 2 3 4 ", "R"},
    {"4 1 2 3 ", ""},
    {"3 4 1 2 ", "r"},
    {"2 1 4 3 ", "R"},
    {"1 4 3 2 ", ""},
    {"2 3 4 1 ", ""},
    {"4 1 4 1 ", "W"},
    {"3 2 3 2 ", "W"},
    {"1 4 1 4 ", "M"},
    {"2 3 2 3 ", "M"},
    {"3 4 3 4 ", "E"},
    {"2 1 2 1 ", ""},
    {"4 3 4 3 ", "3"},
    {"1 2 1 2 ", ""},
    {"1 4 1 ", "N"},
    {"3 2 3 ", ""},
    {"3 4 ", "<"},
    {"4 1 ", "V"},
    {"4 3 ", ">"},
    {"2 3 ", "^"},
    {"1 2 ", ">"},
    {"2 1 ", "<"},
    {"3 2 ", "V"},
    {"1 2 ", ">"},
    {"1 4 ", "^"},
    // An 8 as most people write it, from the top: round the top loop to the left (or to the
    // right), down through the middle, round the bottom loop and back up.
    {"3 4 3 2 1 2 ", "8"},
    {"4 3 4 1 2 1 ", "8"},
}};

int DirectionCode(ml::Vec2 from, ml::Vec2 to) {
  // Nearly straight across or up and down is no diagonal: no code.
  const float dx = std::fabs(to.x - from.x), dy = std::fabs(to.y - from.y);
  if (dx <= kAxisSlope * dy || dy <= kAxisSlope * dx) return 0;
  if (to.x > from.x && to.y > from.y) return 1;
  if (to.x < from.x && to.y > from.y) return 2;
  if (to.x < from.x && to.y < from.y) return 3;
  if (to.x > from.x && to.y < from.y) return 4;
  return 0;
}

std::string_view DirectionCodeText(int code) {
  static constexpr std::string_view kTexts[] = {"1 ", "2 ", "3 ", "4 "};
  return code >= 1 && code <= 4 ? kTexts[code - 1] : std::string_view{};
}

PatternMatch BestPattern(std::string_view codes, const std::vector<std::string>& patterns) {
  PatternMatch best;
  for (size_t i = 0; i < patterns.size(); ++i) {
    const std::string& s = patterns[i];
    if (codes.find(s) == std::string_view::npos) continue;
    const int surplus = static_cast<int>(codes.size() - s.size());
    if (surplus <= kLargestSurplus && surplus < best.surplus) best = {static_cast<int>(i), surplus};
  }
  return best;
}

std::string_view ShapeNameOf(std::string_view pattern) {
  for (const DirectionPattern& p : kDirectionPatterns)
    if (p.pattern == pattern) return p.name;
  return {};
}

void ShapeRecogniser::Awake() {
  start = true;
  dir.clear();
  max = kNoSurplusYet;
  final.clear();
}

void ShapeRecogniser::Start() {
  ry = 0.0f;
  alive = false;
  level = engine().activeSceneIndex();
  shapes.clear();
  for (const DirectionPattern& p : kDirectionPatterns) shapes.emplace_back(p.pattern);
}

ml::Vec2 ShapeRecogniser::PointerPixels() const {
  const ml::Vec2 p = engine().input().pointerPosition();
  return {std::trunc(p.x), std::trunc(p.y)};
}

void ShapeRecogniser::Update() {
  if (!alive) return;
  const ml::Input& input = engine().input();
  if (start && input.pointerHeld()) {
    const ml::Vec2 p = PointerPixels();
    x = p.x;
    y = p.y;
    dir.clear();
    shapename.clear();
    start = false;
  }
  if (input.pointerHeld()) Sample();
  if (input.pointerReleased()) {
    start = true;
    Match(dir);
    rx = ry = xaxis = yaxis = 0.0f;
    dirr = 0;
  }
}

void ShapeRecogniser::SwitchOn() {
  alive = true;
}

void ShapeRecogniser::ShowMatch(const std::string& f) {
  (void)f;
  if (pos) pos->text = final;
  if (const std::string_view name = ShapeNameOf(final); !name.empty()) shapename = name;
}

void ShapeRecogniser::OpenNextScene(int nextl) {
  (void)nextl;
  engine().LoadScene(rules::NextBuildIndex(level));
}

void ShapeRecogniser::ReloadScene() {
  engine().LoadScene(engine().activeSceneIndex());
}

void ShapeRecogniser::SetReference(float toX, float toY) {
  rx = toX;
  ry = toY;
}

void ShapeRecogniser::AddCode(int a) {
  dir += DirectionCodeText(a);
}

float ShapeRecogniser::StepPixels() const {
  const ml::Size s = engine().screenSize();
  return kStepShare * static_cast<float>(std::max(1, std::min(s.w, s.h)));
}

void ShapeRecogniser::Sample() {
  const ml::Vec2 p = PointerPixels();
  xaxis = p.x - x;
  yaxis = p.y - y;
  // A finger's tremble and the pixel grid give no codes: a sample counts once it is a step
  // away from the last one that did.
  if (ml::Length(ml::Vec2{xaxis - rx, yaxis - ry}) < StepPixels()) return;
  const int k = DirectionCode({rx, ry}, {xaxis, yaxis});
  // A stretch straight across or up and down moves the reference on without a code, so the
  // next diagonal is judged from where it starts.
  rx = xaxis;
  ry = yaxis;
  if (k == 0) return;
  if (k != dirr) {
    dirr = k;
    AddCode(k);
  }
}

void ShapeRecogniser::Match(const std::string& codes) {
  max = kNoSurplusYet;
  const PatternMatch m = BestPattern(codes, shapes);
  if (m.index < 0) return;
  max = m.surplus;
  final = shapes[static_cast<size_t>(m.index)];
}

}  // namespace gameplay
