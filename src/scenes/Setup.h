#pragma once
// Everything an engine needs before the game's first scene, shared by the app, the tests and
// the tools: the engine systems (UI events, tweens, animators, audio) the game runs on.

namespace ml {
class Engine;
}

namespace scenes {

void SetUpEngine(ml::Engine& engine);

}  // namespace scenes
