#include "persistence/SaveSystem.h"

#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>

#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace persistence {

static_assert(std::is_same_v<int, std::int32_t>, "the record's ints are the file's Int32");

namespace {

// Each field of the record with its member of the file, in the file's order. The names differ
// and the list group and the chosen group are in different orders in the two, so they are
// paired here once, and saving, loading and resetting all walk this table.
template <class Field, class Member>
struct Pair {
  Field SaveSystem::*field;
  Member SaveData::*member;
};
using IntPair = Pair<int, std::int32_t>;
using ListPair = Pair<std::vector<int>, std::vector<std::int32_t>>;

constexpr auto kMembers =
    std::make_tuple(IntPair{&SaveSystem::coins, &SaveData::savedInt},
                    Pair<float, float>{&SaveSystem::claimedDays, &SaveData::savedFloat},
                    ListPair{&SaveSystem::playableLevelList, &SaveData::savedList},
                    ListPair{&SaveSystem::myWallList, &SaveData::wallSavedList},
                    ListPair{&SaveSystem::myFloorList, &SaveData::floorSavedList},
                    ListPair{&SaveSystem::mySofarList, &SaveData::sofarSavedList},
                    ListPair{&SaveSystem::myCarpetList, &SaveData::carpetSavedList},
                    ListPair{&SaveSystem::myWindowList, &SaveData::windowSavedList},
                    IntPair{&SaveSystem::myWallChoosed, &SaveData::wallChoosedSaved},
                    IntPair{&SaveSystem::myFloorChoosed, &SaveData::floorChoosedSaved},
                    IntPair{&SaveSystem::myWindowChoosed, &SaveData::windowChoosedSaved},
                    IntPair{&SaveSystem::mySofarChoosed, &SaveData::sofarChoosedSaved},
                    IntPair{&SaveSystem::myCarpetChoosed, &SaveData::carpetChoosedSaved});
static_assert(std::tuple_size_v<decltype(kMembers)> ==
                  std::tuple_size_v<std::decay_t<decltype(SaveMembers())>>,
              "every member of the file has its field");

// Calls `f(field, member)` for each pair of the table.
template <class F>
void ForEachMember(F&& f) {
  std::apply([&](const auto&... pair) { (f(pair.field, pair.member), ...); }, kMembers);
}

}  // namespace

ml::Ref<SaveSystem> SaveSystem::instance;

std::filesystem::path SaveSystem::SavePath() {
  return SaveFile::In(ml::Paths::PersistentDataPath());
}

void SaveSystem::Awake() {
  if (instance) {
    engine().Destroy(&gameObject());
    return;
  }
  engine().DontDestroyOnLoad(&gameObject());
  instance = this;
}

void SaveSystem::SaveGame() {
  const std::filesystem::path path = SavePath();
  if (notRead_ == path) {
    // A save that may be good could not be read: writing would replace it with this record.
    ml::Log::Error(
        "Game data not saved: {} could not be read when the game started, and a save "
        "would replace it",
        path.string());
    return;
  }
  if (keptOut_ == path) {
    // An unreadable file that could not be kept aside is still there: try again to keep it, and
    // never write over it while it is the only copy.
    const SaveFile::MoveResult moved = SaveFile::MoveAside(path);
    if (!moved.ok) return;
    ml::Log::Info("The unreadable save file was kept as {}", moved.movedTo.string());
    keptOut_.clear();
  }
  SaveData data;
  ForEachMember([&](auto field, auto member) { data.*member = this->*field; });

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
  if (read.status == SaveFile::ReadStatus::Inaccessible) {
    ml::Log::Error("Game data could not be loaded from {}: {}", path.string(), read.reason);
    ml::Log::Error(
        "That says nothing about the save itself, so it is left where it is; playing on without "
        "saving, and progress is kept until the game quits");
    notRead_ = path;
    return;
  }
  if (read.status == SaveFile::ReadStatus::Unreadable) {
    ml::Log::Error("Game data could not be loaded from {}: {}", path.string(), read.reason);
    // Out of the way of the next save, which would otherwise destroy it.
    const SaveFile::MoveResult moved = SaveFile::MoveAside(path);
    if (moved.ok) {
      ml::Log::Info("The unreadable save file was kept as {}", moved.movedTo.string());
    } else {
      ml::Log::Error("The unreadable save file {} could not be moved aside: {}", path.string(),
                     moved.reason);
      ml::Log::Error(
          "Playing on without saving, so as not to write over {}; progress is kept until the game "
          "quits",
          path.string());
      keptOut_ = path;
    }
    return;
  }

  ForEachMember([&](auto field, auto member) { this->*field = std::move(read.data.*member); });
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
  ForEachMember([&](auto field, auto) { this->*field = {}; });
  ml::Log::Info("Data reset complete!");
}

}  // namespace persistence
