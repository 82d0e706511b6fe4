#include "scenes/GameScenes.h"

#include "scenes/DrawingDemo.h"

namespace scenes {

void RegisterGameScenes(ml::SceneTable& table) {
  table.Add(0, "Drawing", BuildDrawingDemo);
}

}  // namespace scenes
