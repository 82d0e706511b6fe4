#pragma once
// The save file's record: every coin, level and decor item the player has earned. Member
// names, order and types are the file's; the game copies them to and from SaveSystem by name.

#include <array>
#include <cstdint>
#include <vector>

namespace persistence {

struct SaveData {
  std::int32_t savedInt = 0;
  // Claimed days of the daily reward; read it through ClaimedDays, never by a bare cast.
  float savedFloat = 0.0f;
  std::vector<std::int32_t> savedList;
  std::vector<std::int32_t> wallSavedList;
  std::vector<std::int32_t> floorSavedList;
  std::vector<std::int32_t> sofarSavedList;
  std::vector<std::int32_t> carpetSavedList;
  std::vector<std::int32_t> windowSavedList;
  std::int32_t wallChoosedSaved = 0;
  std::int32_t floorChoosedSaved = 0;
  std::int32_t windowChoosedSaved = 0;
  std::int32_t sofarChoosedSaved = 0;
  std::int32_t carpetChoosedSaved = 0;

  bool operator==(const SaveData&) const = default;
};

// One member of the record, for code that walks the members by name (the codec, savetool).
struct SaveMember {
  const char* name;
  enum Kind { Int, Float, List } kind;
  // The field of an Int member; the one Float member is savedFloat.
  std::int32_t SaveData::*integer = nullptr;
  // The field of a List member.
  std::vector<std::int32_t> SaveData::*list = nullptr;
};

// Every member, in the file's order.
const std::array<SaveMember, 13>& SaveMembers();

// Claimed days as a whole number from 0 to 7, cut towards zero, whatever the file holds: NaN
// reads as 0, anything below 0 as 0, anything above 7 (infinity too) as 7.
int ClaimedDays(float savedFloat);

}  // namespace persistence
