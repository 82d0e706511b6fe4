#include "decor/InkColours.h"

#include <algorithm>

#include "persistence/SaveSystem.h"
#include "platform/Prefs.h"
#include "rules/LevelNumbers.h"

namespace decor {

int UnlockedInks() {
  const auto& save = persistence::SaveSystem::instance;
  int chapters = 0;
  if (save) {
    // A chapter is completed once its last level is won: the playable list holds the build
    // index of every level won.
    for (int c = 1; c <= rules::kChapters; ++c) {
      const int last = rules::LevelBuildIndex(rules::LastLevelOfChapter(c));
      const auto& list = save->playableLevelList;
      if (std::find(list.begin(), list.end(), last) != list.end()) ++chapters;
    }
  }
  return std::min(1 + chapters, static_cast<int>(kInkColours.size()));
}

int ChosenInk() {
  // A colour was unlocked when it was chosen; a number that names no colour (an edited
  // preference file) reads as the first.
  const int ink = ml::Prefs::GetInt(kInkKey, 0);
  return ink >= 0 && ink < static_cast<int>(kInkColours.size()) ? ink : 0;
}

bool ChooseInk(int ink) {
  if (ink < 0 || ink >= UnlockedInks()) return false;
  ml::Prefs::SetInt(kInkKey, ink);
  return true;
}

ml::Color LineColour() {
  return kInkColours[static_cast<size_t>(ChosenInk())].color;
}

}  // namespace decor
