#include "persistence/SaveSystem.h"

#include <system_error>

#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace persistence {

static_assert(std::is_same_v<int, std::int32_t>, "the record's ints are the file's Int32");

ml::Ref<SaveSystem> SaveSystem::instance;

std::filesystem::path SaveSystem::SavePath() { return SaveFile::In(ml::Paths::PersistentDataPath()); }

void SaveSystem::Awake() {
  if (instance) {
    engine().Destroy(&gameObject());
    return;
  }
  engine().DontDestroyOnLoad(&gameObject());
  instance = this;
}

void SaveSystem::SaveGame() {
  // Copied by name: the list group and the chosen group are in different orders in the file.
  SaveData data;
  data.savedInt = intToSave;
  data.savedFloat = floatToSave;
  data.savedList = playableLevelList;
  data.wallSavedList = myWallList;
  data.floorSavedList = myFloorList;
  data.sofarSavedList = mySofarList;
  data.carpetSavedList = myCarpetList;
  data.windowSavedList = myWindowList;
  data.wallChoosedSaved = myWallChoosed;
  data.floorChoosedSaved = myFloorChoosed;
  data.windowChoosedSaved = myWindowChoosed;
  data.sofarChoosedSaved = mySofarChoosed;
  data.carpetChoosedSaved = myCarpetChoosed;

  const std::filesystem::path path = SavePath();
  const SaveFile::WriteResult result = SaveFile::Write(path, data);
  if (!result.ok) {
    ml::Log::Error("Game data could not be saved to {}: {}", path.string(), result.reason);
    return;
  }
  ml::Log::Info("Game data saved!");
}

void SaveSystem::LoadGame() {
  const std::filesystem::path path = SavePath();
  SaveFile::ReadResult read = SaveFile::Read(path);
  if (read.status == SaveFile::ReadStatus::Missing) {
    ml::Log::Error("There is no save data!");
    return;
  }
  if (read.status == SaveFile::ReadStatus::Unreadable) {
    ml::Log::Error("Game data could not be loaded from {}: {}", path.string(), read.reason);
    // Out of the way of the next save, which would otherwise destroy it.
    const SaveFile::MoveResult moved = SaveFile::MoveAside(path);
    if (moved.ok) {
      ml::Log::Info("The unreadable save file was kept as {}", moved.movedTo.string());
    } else {
      ml::Log::Error("The unreadable save file {} could not be moved aside: {}", path.string(), moved.reason);
    }
    return;
  }

  SaveData& data = read.data;
  intToSave = data.savedInt;
  floatToSave = data.savedFloat;
  playableLevelList = std::move(data.savedList);
  myWallList = std::move(data.wallSavedList);
  myFloorList = std::move(data.floorSavedList);
  mySofarList = std::move(data.sofarSavedList);
  myCarpetList = std::move(data.carpetSavedList);
  myWindowList = std::move(data.windowSavedList);
  myWallChoosed = data.wallChoosedSaved;
  myFloorChoosed = data.floorChoosedSaved;
  myWindowChoosed = data.windowChoosedSaved;
  mySofarChoosed = data.sofarChoosedSaved;
  myCarpetChoosed = data.carpetChoosedSaved;
  ml::Log::Info("Game data loaded!");
}

void SaveSystem::ResetData() {
  const std::filesystem::path path = SavePath();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    ml::Log::Error("No save data to delete.");
    return;
  }
  if (!std::filesystem::remove(path, ec) || ec) {
    // The file is still there, so emptying the record would only be undone by the next load.
    ml::Log::Error("Save data {} could not be deleted: {}", path.string(), ec.message());
    return;
  }
  floatToSave = 0.0f;
  intToSave = 0;
  playableLevelList.clear();
  myWallList.clear();
  myFloorList.clear();
  myWindowList.clear();
  mySofarList.clear();
  myCarpetList.clear();
  myWallChoosed = 0;
  myFloorChoosed = 0;
  myWindowChoosed = 0;
  mySofarChoosed = 0;
  myCarpetChoosed = 0;
  ml::Log::Info("Data reset complete!");
}

}  // namespace persistence
