#pragma once
// ShowFps: the frame-rate label, "FPS: 60". Each frame the smoothed frame duration moves a
// tenth of the way to this frame's (scaled) duration, and the label shows one over it,
// rounded up. It starts at 0, so the first frames show a higher rate while it climbs.
//
// The label is there only when asked for: the --show-fps flag or the setting
// "debug.showFps" (1) in settings.json.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace ml {
class Engine;
}

namespace shell {

class ShowFps : public ml::Component {
 public:
  static constexpr float kSmoothing = 0.1f;  // of the way per frame

  // Set by the --show-fps flag.
  static inline bool requestedByFlag = false;
  // Whether the flag or the setting asks for the label.
  static bool Requested();
  // Adds the label "FpsLabel" over every scene, once per run, when it is asked for; the
  // scenes call it as they open. Returns the one that is there, or nullptr.
  static ShowFps* AddIfRequested(ml::Engine& engine);

  // The label.
  ml::Ref<ml::Text> fpsText;
  // Smoothed frame duration, in seconds.
  float deltaTime = 0.0f;

  // The rate the label shows for a smoothed duration: one over it, rounded up; 0 when the
  // duration is not above 0.
  static int Rate(float smoothedDuration);

 protected:
  void Update() override;
};

}  // namespace shell
