#pragma once
// The typical mid-game record that the save tests and the save benchmarks share.

#include "persistence/SaveData.h"

namespace savetest {

// 135 coins, 3 claimed days, levels 1 to 23 and a few decor items.
inline persistence::SaveData MidGame() {
  persistence::SaveData d;
  d.savedInt = 135;
  d.savedFloat = 3.0f;
  for (int level = 1; level <= 23; ++level) d.savedList.push_back(level);
  d.wallSavedList = {0, 2};
  d.floorSavedList = {0};
  d.sofarSavedList = {0, 1};
  d.carpetSavedList = {0};
  d.windowSavedList = {0, 3};
  d.wallChoosedSaved = 2;
  d.windowChoosedSaved = 3;
  d.sofarChoosedSaved = 1;
  return d;
}

}  // namespace savetest
