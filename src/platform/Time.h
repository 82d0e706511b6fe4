#pragma once
// The engine's clock for the current frame.

namespace ml {

struct Time {
  float deltaTime = 0.0f;          // seconds of scaled game time this frame
  float unscaledDeltaTime = 0.0f;  // seconds of real time this frame
  double time = 0.0;               // scaled game time since the engine started
  double realtimeSinceStartup = 0.0;
  float timeScale = 1.0f;  // 0 pauses scaled time (timed waits and tweens)
  unsigned long long frameCount = 0;
};

}  // namespace ml
