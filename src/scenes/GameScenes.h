#pragma once
// The game's scene table, shared by the app, the tests and the tools.

#include "platform/SceneTable.h"

namespace scenes {

void RegisterGameScenes(ml::SceneTable& table);

}  // namespace scenes
