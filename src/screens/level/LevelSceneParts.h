#pragma once
// The pieces of the level scene that its two halves (the world in LevelScene.cpp, the level
// screen in LevelSceneUi.cpp) hand each other. Internal to src/screens/level.

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/anim/Animator.h"

namespace gameplay {
class DetectShapes;
class DrawLine;
class GameManager;
}  // namespace gameplay
namespace shell {
class BackKey;
}
namespace levels {
struct LevelFile;
}

namespace scenes {

struct LevelObjects {
  ml::GameObject* hintImage = nullptr;  // absent when the level has no hint layer
  ml::Animator* male = nullptr;
  ml::Animator* female = nullptr;
  ml::Animator* vicar = nullptr;
  gameplay::DetectShapes* detector = nullptr;
  gameplay::DrawLine* drawer = nullptr;
  ml::GameObject* hitEffect = nullptr;
  ml::GameObject* finalEffect = nullptr;
  ml::GameObject* tick = nullptr;
  ml::GameObject* hand = nullptr;
};

// The canvas with the HUD, the controls and the pop-ups, wired to the level screen
// (LevelScreen), the HUD (UIController) and `manager`; back on the bare level opens the
// settings through `back`.
void BuildLevelScreen(ml::Engine& engine, const levels::LevelFile& level,
                      const LevelObjects& objects, gameplay::GameManager& manager,
                      shell::BackKey& back);

}  // namespace scenes
