#pragma once
// SaveSystem: the one save record of the run. Every part of the game that changes coins,
// levels, claimed days or decor writes the field here, through `instance`, and calls SaveGame,
// which rewrites the whole save file at once. The start scene reads the file with LoadGame.
//
// A save that cannot be written logs why and leaves the previous file alone; a file that cannot
// be read logs why, leaves the record as it was and is moved aside for support, never
// overwritten by the next save. A file that cannot be opened or read at all (no permission, a
// disk error) is not damaged as far as anyone knows: it stays where it is, and the run plays
// on without saving.

#include <filesystem>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace persistence {

class SaveSystem : public ml::Component {
 public:
  // The live record; a later scene's SaveSystem destroys its own object at creation.
  static ml::Ref<SaveSystem> instance;

  // Claimed days of the daily reward, 0 to 7; read it with ClaimedDays (SaveData.h).
  float claimedDays = 0.0f;
  // The coin balance.
  int coins = 0;
  std::vector<int> playableLevelList;
  std::vector<int> myWallList;
  std::vector<int> myFloorList;
  std::vector<int> myWindowList;
  std::vector<int> mySofarList;
  std::vector<int> myCarpetList;
  int myWallChoosed = 0;
  int myFloorChoosed = 0;
  int myWindowChoosed = 0;
  int mySofarChoosed = 0;
  int myCarpetChoosed = 0;

  // Writes the whole record; logs "Game data saved!" only when the file was written.
  void SaveGame();
  // Replaces the record by the file's; no file logs "There is no save data!" and changes nothing.
  void LoadGame();
  // Deletes the file and empties the record; no file logs "No save data to delete.".
  void ResetData();

  // The persistent data folder followed by "/MyGameSaveData.dat".
  static std::filesystem::path SavePath();

 protected:
  void Awake() override;

 private:
  // An unreadable save file that could not be moved aside: no save writes over it until a later
  // attempt keeps it.
  std::filesystem::path keptOut_;
  // A save file that could not be read at all (no permission, a disk error): it may be a good
  // save, so it is left where it is and no save of this run writes over it.
  std::filesystem::path notRead_;
};

}  // namespace persistence
