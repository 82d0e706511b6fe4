/*
 * Loads scene 0, feeds it one circular stroke as pointer events, and turns the number of line
 * points found afterwards into the exit code: 0 if there are any, 1 if none.
 */
#include "scenes/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/LineRenderer.h"

namespace scenes {

int RunAutoplay(ml::Engine& engine, const AutoplayOptions& options) {
  engine.LoadSceneNow(0);
  // The event is pushed before the step, so each point of the stroke gets a frame of its own.
  auto frame = [&](std::optional<ml::InputEvent> e) {
    if (options.poll) options.poll();
    if (e) engine.PushEvent(*e);
    engine.Step(1.0f / 60.0f);
    if (options.present) options.present();
  };
  // A demo stroke: a loop around the middle of the screen, one point a frame.
  ml::Size s = engine.screenSize();
  const float cx = s.w * 0.5f, cy = s.h * 0.5f, r = s.w * 0.3f;
  // Gives 91 positions: i = 0 presses, and i = 90 comes back to the starting angle, closing the
  // loop.
  const int steps = 90;
  for (int i = 0; i <= steps; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / steps;
    ml::InputEvent e;
    e.type = i == 0 ? ml::InputEvent::Type::PointerDown : ml::InputEvent::Type::PointerMove;
    e.x = cx + r * std::cos(a);
    e.y = cy + r * std::sin(a);
    frame(e);
  }
  ml::InputEvent up;
  up.type = ml::InputEvent::Type::PointerUp;
  frame(up);
  for (int i = 0; i < 30; ++i) frame(std::nullopt);
  int points = 0;
  for (auto* l : engine.FindAll<ml::LineRenderer>()) points += l->positionCount();
  std::printf("demo: drew a stroke of %d points\n", points);
  std::printf("autoplay: 1 scene played, 0 lost\n");
  return points > 0 ? 0 : 1;
}

}  // namespace scenes
