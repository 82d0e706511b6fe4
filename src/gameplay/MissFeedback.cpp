#include "gameplay/MissFeedback.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuild.h"

namespace gameplay {
namespace {

// A warm red that reads against the pastel pictures.
const ml::Color kMissColor = ml::Color::Hex(0xE0503C);
// Above the player's ink, below the effects and the tutorial hand.
constexpr int kMissOrder = 11;
// Canvas units above the lift point, so the finger does not cover the word.
constexpr float kWordAbove = 110.0f;
// The word's rectangle, and the part of it the letters fill (canvas units).
constexpr ml::Vec2 kWordBox{520, 90};
constexpr ml::Vec2 kWordInk{440, 76};

}  // namespace

const char* MissWord(rules::Miss miss) {
  switch (miss) {
    case rules::Miss::TooLong:
      return "Too long";
    case rules::Miss::MissedASpot:
      return "Missed a spot";
    case rules::Miss::None:
      break;
  }
  return "";
}

std::string MissFeedback::word() const {
  return label_ && showing() ? label_->text : std::string();
}

void MissFeedback::Clear() {
  if (copy_) engine().Destroy(copy_.get());
  if (canvas_) engine().Destroy(canvas_.get());
  left_ = 0.0f;
}

void MissFeedback::Show(const std::vector<ml::Vec2>& positions, float width, ml::Vec2 lift,
                        rules::Miss why) {
  Clear();
  if (why == rules::Miss::None || positions.empty()) return;
  copy_ = engine().CreateObject("MissedStroke");
  line_ = copy_->AddComponent<ml::LineRenderer>();
  line_->width = width;
  line_->color = kMissColor;
  line_->sortingOrder = kMissOrder;
  line_->SetPositionCount(static_cast<int>(positions.size()));
  for (size_t i = 0; i < positions.size(); ++i)
    line_->SetPosition(static_cast<int>(i), ml::Vec3(positions[i]));

  // The word on a canvas of its own, under every pop-up.
  canvas_ = engine().CreateObject("MissWord");
  auto* canvas = canvas_->AddComponent<ml::Canvas>();
  canvas->sortingOrder = -1;
  ml::Vec2 at;
  if (ml::Camera* cam = engine().mainCamera()) {
    ml::Size screen = engine().screenSize();
    float scale = ml::Canvas::ScaleFor(screen, canvas->referenceResolution);
    // World points -> canvas units from the canvas's middle.
    auto units = [&](ml::Vec2 world) {
      return (cam->WorldToScreenPoint(world) - ml::Vec2{screen.w * 0.5f, screen.h * 0.5f}) *
             (1.0f / scale);
    };
    const ml::Vec2 from = units(lift);
    ml::Vec2 half = ml::Vec2{screen.w / scale, screen.h / scale} * 0.5f;
    // Kept inside the canvas, whatever the lift point.
    auto inside = [&](ml::Vec2 p) {
      return ml::Vec2{std::clamp(p.x, -half.x + kWordBox.x / 2, half.x - kWordBox.x / 2),
                      std::clamp(p.y, -half.y + 60.0f, half.y - 60.0f)};
    };
    std::vector<WorldBox> boxes;
    for (const WorldBox& f : faces) boxes.push_back({units(f.min), units(f.max)});
    auto clear = [&](ml::Vec2 p) {
      const WorldBox word{p - kWordInk * 0.5f, p + kWordInk * 0.5f};
      return std::none_of(boxes.begin(), boxes.end(),
                          [&](const WorldBox& b) { return b.Overlaps(word); });
    };
    // Just above the finger, else the nearest place around it off every face (above the finger
    // after all when there is none).
    auto place = [&] {
      const ml::Vec2 above = inside(from + ml::Vec2{0, kWordAbove});
      if (clear(above)) return above;
      for (float dy : {kWordAbove, -kWordAbove, 2 * kWordAbove, -2 * kWordAbove, 3 * kWordAbove})
        for (float dx : {0.0f, -260.0f, 260.0f})
          if (const ml::Vec2 p = inside(from + ml::Vec2{dx, dy}); clear(p)) return p;
      return above;
    };
    at = place();
  }
  label_ = ml::AddLabel(canvas_.get(), {.name = "MissText",
                                        .place = {.at = at, .size = kWordBox},
                                        .text = MissWord(why),
                                        .fontSize = 56,
                                        .color = kMissColor,
                                        .bold = true});
  left_ = seconds;
}

void MissFeedback::Update() {
  if (left_ <= 0.0f) return;
  left_ -= engine().time().deltaTime;
  if (left_ <= 0.0f) {
    Clear();
    return;
  }
  // Stays fully opaque for the first third of the time, then falls linearly. With seconds at 0.9,
  // alpha is 1 until 0.6 s remain and 0.5 when 0.3 s remain.
  const float alpha = std::min(1.0f, left_ / seconds * 1.5f);
  if (line_) line_->color.a = alpha;
  if (label_) label_->color.a = alpha;
}

}  // namespace gameplay
