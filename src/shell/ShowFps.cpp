#include "shell/ShowFps.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuild.h"

namespace shell {
namespace {

// A steady rate settles a few float steps away from its exact duration (60 Hz settles at
// 60.00003): what lies within this of a whole rate is that rate.
constexpr double kRoundingSlack = 1e-3;

}  // namespace

bool ShowFps::Requested() {
  return requestedByFlag || ml::Settings::GetNumber("debug.showFps", 0.0) != 0.0;
}

int ShowFps::Rate(float smoothedDuration) {
  if (!(smoothedDuration > 0.0f)) return 0;
  const double rate = std::ceil(1.0 / static_cast<double>(smoothedDuration) - kRoundingSlack);
  constexpr double kMax = std::numeric_limits<int>::max();
  return rate >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(rate);
}

void ShowFps::Update() {
  deltaTime += (engine().time().deltaTime - deltaTime) * kSmoothing;
  if (fpsText) fpsText->text = fmt::format("FPS: {}", Rate(deltaTime));
}

}  // namespace shell

namespace shell {

ShowFps* ShowFps::AddIfRequested(ml::Engine& engine) {
  if (ml::GameObject* existing = engine.Find("FpsCounter"))
    return existing->GetComponent<ShowFps>();
  if (!Requested()) return nullptr;
  ml::Engine::BuildScope scope(engine);
  ml::GameObject* root = engine.CreateObject("FpsCounter");
  // Over everything, the video overlay too.
  root->AddComponent<ml::Canvas>()->sortingOrder = 31000;
  engine.DontDestroyOnLoad(root);
  // A thin strip at the top edge, in the middle: every screen keeps its controls clear of it
  // (a corner would cover a price or a button).
  const ml::Place place{.anchor = {0.5f, 1}, .at = {0, 0}, .size = {220, 48}, .pivot = {0.5f, 1}};
  ml::AddPicture(root, {.name = "FpsBackground",
                        .place = place,
                        .color = ml::Color::Hex(0x000000, 0.55f),
                        .raycastTarget = false});
  ml::Text* label = ml::AddLabel(root, {.name = "FpsLabel",
                                        .place = place,
                                        .text = "FPS: 0",
                                        .fontSize = 32,
                                        .color = ml::Color::Hex(0xFFFFFF),
                                        .align = ml::TextAnchor::MiddleCenter,
                                        .bold = true});
  auto* fps = root->AddComponent<ShowFps>();
  fps->fpsText = label;
  return fps;
}

}  // namespace shell
