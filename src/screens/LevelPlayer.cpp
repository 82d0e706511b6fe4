/*
 * Plays the game from outside by pushing pointer events into the engine and stepping it by a fixed
 * frame time. Waits, strokes and taps all go through Frame, so the caller's hooks run around every
 * step. Positions in the world or on a control are turned into window coordinates first, because
 * that is what the events carry.
 */
#include "screens/LevelPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace scenes {

LevelPlayer::LevelPlayer(ml::Engine& engine, std::function<void()> afterFrame,
                         std::function<void()> beforeFrame)
    : engine_(engine), afterFrame_(std::move(afterFrame)), beforeFrame_(std::move(beforeFrame)) {}

// The event is pushed before the step so that this same frame can handle it; afterFrame then sees
// the result.
void LevelPlayer::Frame(std::optional<ml::InputEvent> event) {
  if (beforeFrame_) beforeFrame_();
  if (event) engine_.PushEvent(*event);
  engine_.Step(kFrame);
  if (afterFrame_) afterFrame_();
}

void LevelPlayer::Wait(float seconds) {
  // Rounded to the nearest whole frame, so a wait of less than half a frame runs none.
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) Frame();
}

// Tests before each frame and once more after the last, so a condition that already holds costs no
// frame and one met by the final frame still counts.
bool LevelPlayer::WaitFor(const std::function<bool()>& done, float seconds) {
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

ml::Vec2 LevelPlayer::WorldToWindow(ml::Vec2 world) const {
  ml::Camera* cam = engine_.mainCamera();
  ml::Vec2 s = cam ? cam->WorldToScreenPoint(world) : world;
  return engine_.ScreenToWindow(s);
}

ml::InputEvent LevelPlayer::Pointer(ml::InputEvent::Type type, ml::Vec2 window) const {
  ml::InputEvent e;
  e.type = type;
  e.x = window.x;
  e.y = window.y;
  return e;
}

// Spaces points evenly along the whole line, carrying the leftover distance round corners. For
// (0,0), (1,0), (1,1) and a step of 0.3, the first segment gives 0.3, 0.6 and 0.9 and leaves 0.1,
// so the second starts at 0.2 and goes on to 0.5 and 0.8; the end point is then added.
std::vector<ml::Vec2> LevelPlayer::Resample(const std::vector<ml::Vec2>& line, float step) {
  std::vector<ml::Vec2> out;
  if (line.empty()) return out;
  out.push_back(line.front());
  // A zero, negative or non-finite step can't be walked, so the points are used as given.
  if (!(step > 0.0f) || !std::isfinite(step)) return line;
  // Counted per segment as whole numbers of steps: a float position stepped along a very long
  // segment would stop growing and never reach its end.
  constexpr std::size_t kMaxSamples =
      2'000'000;         // over nine hours of a finger at 60 frames a second
  double carried = 0.0;  // distance walked since the last sample
  for (size_t i = 1; i < line.size() && out.size() < kMaxSamples; ++i) {
    const ml::Vec2 a = line[i - 1], b = line[i];
    const double seg = ml::Distance(a, b);
    const double first = step - carried;  // where in this segment its first sample falls
    // Negated so that a NaN length is skipped here too and never reaches the cast below.
    if (!(first <= seg)) {
      carried += seg;
      continue;
    }
    const double count = std::floor((seg - first) / step) + 1.0;
    // Limited while still a double, as a huge count might not fit the integer type.
    const auto n =
        static_cast<std::size_t>(std::min(count, static_cast<double>(kMaxSamples - out.size())));
    for (std::size_t k = 0; k < n; ++k) {
      const double at = first + static_cast<double>(k) * step;
      out.push_back(a + (b - a) * static_cast<float>(at / seg));
    }
    carried = seg - (first + (count - 1.0) * step);
  }
  // Keeps the stroke ending exactly where the line does, even when the sample limit cut it short.
  if (ml::Distance(out.back(), line.back()) > 1e-6f) out.push_back(line.back());
  return out;
}

// Speed is in world units a second, so one frame covers speed * kFrame. A single point becomes a
// press and a release on the spot; beforeRelease runs while the pointer is still down.
void LevelPlayer::Stroke(const std::vector<ml::Vec2>& world, float speed,
                         const std::function<void()>& beforeRelease) {
  if (world.empty()) return;
  std::vector<ml::Vec2> points = Resample(world, speed * kFrame);
  Frame(Pointer(ml::InputEvent::Type::PointerDown, WorldToWindow(points.front())));
  for (size_t i = 1; i < points.size(); ++i)
    Frame(Pointer(ml::InputEvent::Type::PointerMove, WorldToWindow(points[i])));
  if (beforeRelease) beforeRelease();
  Frame(Pointer(ml::InputEvent::Type::PointerUp, WorldToWindow(points.back())));
}

void LevelPlayer::TapWorld(ml::Vec2 world) {
  TapWindow(WorldToWindow(world));
}

void LevelPlayer::TapWindow(ml::Vec2 window) {
  Frame(Pointer(ml::InputEvent::Type::PointerDown, window));
  Frame(Pointer(ml::InputEvent::Type::PointerUp, window));
}

bool LevelPlayer::Shown(std::string_view name) const {
  ml::GameObject* obj = engine_.Find(name);
  return obj && obj->activeInHierarchy();
}

// True means the tap was sent to the centre of the control, not that the control reacted.
bool LevelPlayer::TapControl(std::string_view name) {
  ml::GameObject* obj = engine_.Find(name);
  if (!obj || !obj->activeInHierarchy()) return false;
  auto* rt = obj->GetComponent<ml::RectTransform>();
  if (!rt) return false;
  ml::RectPlacement p = rt->placement();
  ml::Vec2 centre = p.toScreen.Apply({p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * 0.5f});
  TapWindow(engine_.ScreenToWindow(centre));
  return true;
}

}  // namespace scenes
