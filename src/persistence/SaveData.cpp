/*
 * Pairs each member's name with a pointer to its field, so the codec can encode and decode the
 * record in one loop, and turns the stored reward float into a day count.
 */
#include "persistence/SaveData.h"

#include <cmath>

namespace persistence {

const std::array<SaveMember, 13>& SaveMembers() {
  // List rows pass nullptr for the integer pointer to reach the fourth slot; the codec follows
  // only the pointer that kind selects.
  static const std::array<SaveMember, 13> members = {{
      {"savedInt", SaveMember::Int, &SaveData::savedInt},
      {"savedFloat", SaveMember::Float},
      {"savedList", SaveMember::List, nullptr, &SaveData::savedList},
      {"wallSavedList", SaveMember::List, nullptr, &SaveData::wallSavedList},
      {"floorSavedList", SaveMember::List, nullptr, &SaveData::floorSavedList},
      {"sofarSavedList", SaveMember::List, nullptr, &SaveData::sofarSavedList},
      {"carpetSavedList", SaveMember::List, nullptr, &SaveData::carpetSavedList},
      {"windowSavedList", SaveMember::List, nullptr, &SaveData::windowSavedList},
      {"wallChoosedSaved", SaveMember::Int, &SaveData::wallChoosedSaved},
      {"floorChoosedSaved", SaveMember::Int, &SaveData::floorChoosedSaved},
      {"windowChoosedSaved", SaveMember::Int, &SaveData::windowChoosedSaved},
      {"sofarChoosedSaved", SaveMember::Int, &SaveData::sofarChoosedSaved},
      {"carpetChoosedSaved", SaveMember::Int, &SaveData::carpetChoosedSaved},
  }};
  return members;
}

int ClaimedDays(float savedFloat) {
  // Converting NaN or an out-of-range float to int is undefined, so range-check first.
  if (std::isnan(savedFloat) || savedFloat <= 0.0f) return 0;
  if (savedFloat >= 7.0f) return 7;
  // Only values above 0 and below 7 get here, so the cast is defined: 0.9 gives 0, 6.9 gives 6.
  return static_cast<int>(savedFloat);
}

}  // namespace persistence
