#pragma once
// The level scene, assembled from a level file as an editor would have saved it: the world
// (camera, picture layers, characters, checkpoints, the stroke drawing and the win check),
// the effects of a win, and the level screen with its HUD and pop-ups.
//
// Object names other code and tests look for: "Main Camera", "picture", "backdropAbove",
// "backdropBelow", "ShowPart", "hiddenPart", "hintImage", "maleAnim"/"femaleAnim"/"vicarAnim",
// "pointsParent", "DrawLine", "DetectShapes", "GameManager", "HitEffect", "FinalEffect", "tick",
// "Ting", "Hand", and on the canvas "Canvas", "NextLevel", "HintButton", "CoinVideoButton",
// "SkipVideoButton", "RestartButton", "SettingsButton", "SettingsPanel",
// "PopUpNoMoney", "PopUpNoReward", "PopUpWatchAds", "PopUpCompleteChapter", "coin10",
// "rateUs" (each pop-up's buttons are named inside it).

#include <vector>

#include "platform/SpriteRenderer.h"

namespace ml {
class Engine;
}
namespace levels {
struct LayerArt;
struct LevelFile;
}  // namespace levels
namespace shell {
class BackKey;
}

namespace scenes {

// Builds level `number` from assets/levels/NNN.svg; a file that cannot be read gives the
// end scene with the reason instead. `back` gets the level's settings, which back opens on the
// bare level.
void BuildLevelScene(ml::Engine& engine, int number, shell::BackKey& back);
// Builds the scene of a level file already read (the level checker's own files).
void BuildLevelScene(ml::Engine& engine, const levels::LevelFile& level, shell::BackKey& back);

// The level's backdrop carried on above and below its picture (the picture layer's top and
// bottom rows, drawn stretched): pivot (0.5, 0) for the one above, (0.5, 1) below.
std::vector<ml::Sprite> BackdropStrips(const levels::LayerArt& picture);

// The level numbers that have a file, in order.
const std::vector<int>& AvailableLevels();

}  // namespace scenes
