#pragma once
// LevelPlayer: plays a running game through its real input path, as a finger would, for the
// level checker, --autoplay, tests and benchmarks. Every event goes into the engine's input
// queue and every frame is one Engine::Step of 1/60 s.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace ml {
class Engine;
}

namespace scenes {

class LevelPlayer {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  // A slow, careful finger, in world units a second.
  static constexpr float kCarefulSpeed = 1.5f;

  // `afterFrame` runs after each frame (a window shows it there); `beforeFrame` before each
  // (the test harness reads its backend's events there).
  explicit LevelPlayer(ml::Engine& engine, std::function<void()> afterFrame = {},
                       std::function<void()> beforeFrame = {});

  // One frame, with an event or none.
  void Frame(std::optional<ml::InputEvent> event = std::nullopt);
  void Wait(float seconds);
  // Steps frames until `done` holds or `seconds` pass; whether it held.
  bool WaitFor(const std::function<bool()>& done, float seconds);

  // A world point in window pixels (y down) through the main camera.
  ml::Vec2 WorldToWindow(ml::Vec2 world) const;
  // Presses at the first point, moves along the polyline at `speed` world units a second
  // (one movement a frame) and releases at the last; `beforeRelease` runs after the last
  // movement's frame.
  void Stroke(const std::vector<ml::Vec2>& world, float speed = kCarefulSpeed,
              const std::function<void()>& beforeRelease = {});
  void TapWorld(ml::Vec2 world);
  void TapWindow(ml::Vec2 window);
  // Taps the middle of a shown UI object found by name or path; false when it is not shown.
  bool TapControl(std::string_view name);
  // Whether an object with this name exists and is shown.
  bool Shown(std::string_view name) const;

  // Points every `step` world units along a polyline, its ends included.
  static std::vector<ml::Vec2> Resample(const std::vector<ml::Vec2>& line, float step);

 private:
  ml::InputEvent Pointer(ml::InputEvent::Type type, ml::Vec2 window) const;

  ml::Engine& engine_;
  std::function<void()> afterFrame_;
  std::function<void()> beforeFrame_;
};

}  // namespace scenes
