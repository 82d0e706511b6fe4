// SaveSystem in a running engine: what it saves, loads and resets, the exact lines it logs,
// what it does with a file it cannot write or read, and the one-instance rule.

#include "SaveFixtures.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveSystem.h"
#include "platform/AtomicFile.h"
#include "support/GameHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>

namespace {

using persistence::SaveData;
using persistence::SaveFile;
using persistence::SaveSystem;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Gives each test its own harness, and with it a data folder, a log and an engine to which the
// test adds SaveSystem itself. The helpers read results in two places: the fields of the live
// component and the captured log lines.
class SaveSystemTest : public ::testing::Test {
 protected:
  // The caller gets a plain pointer and never deletes it. In an engine that already has a
  // SaveSystem, the new object is gone after the next step, and the pointer with it.
  SaveSystem* Make(const char* name = "SaveSystem") {
    return game.engine().CreateObject(name)->AddComponent<SaveSystem>();
  }
  // Looks through what has been captured so far, not just the last call's output, so a test that
  // expects the same line twice has to clear the log in between.
  static bool Info(std::string_view line) { return ml::Log::Contains(line, ml::Log::Level::Info); }
  static bool Error(std::string_view line) {
    return ml::Log::Contains(line, ml::Log::Level::Error);
  }
  // The one error line that starts with `prefix`, or "" when there is not exactly one.
  static std::string ErrorStarting(std::string_view prefix) {
    std::string found;
    int count = 0;
    for (const auto& line : ml::Log::Captured()) {
      if (line.level == ml::Log::Level::Error && line.text.starts_with(prefix)) {
        found = line.text;
        ++count;
      }
    }
    // The empty string makes a caller's HasSubstr check fail, so a message that was never logged
    // and one that was logged twice are both caught.
    return count == 1 ? found : "";
  }

  // Every field different, the sofa and window lists and choices most of all.
  static void Fill(SaveSystem& s) {
    s.coins = 135;
    s.claimedDays = 3.0f;
    // Repeated and out of order on purpose: a save or load that sorted the list or dropped
    // duplicates would give 1, 2, 3 and fail ExpectFilled.
    s.playableLevelList = {1, 2, 3, 3, 2};
    s.myWallList = {0, 4};
    s.myFloorList = {0};
    s.myWindowList = {0, 5, 5};
    s.mySofarList = {0, 1};
    s.myCarpetList = {0, 6};
    s.myWallChoosed = 4;
    s.myFloorChoosed = 0;
    s.myWindowChoosed = 5;
    s.mySofarChoosed = 1;
    s.myCarpetChoosed = 6;
  }
  // Repeats the values of Fill as literals, so a change to one must be made in the other.
  static void ExpectFilled(const SaveSystem& s) {
    EXPECT_EQ(s.coins, 135);
    EXPECT_EQ(s.claimedDays, 3.0f);
    EXPECT_EQ(s.playableLevelList, (std::vector<int>{1, 2, 3, 3, 2}));
    EXPECT_EQ(s.myWallList, (std::vector<int>{0, 4}));
    EXPECT_EQ(s.myFloorList, (std::vector<int>{0}));
    EXPECT_EQ(s.myWindowList, (std::vector<int>{0, 5, 5}));
    EXPECT_EQ(s.mySofarList, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.myCarpetList, (std::vector<int>{0, 6}));
    EXPECT_EQ(s.myWallChoosed, 4);
    EXPECT_EQ(s.myFloorChoosed, 0);
    EXPECT_EQ(s.myWindowChoosed, 5);
    EXPECT_EQ(s.mySofarChoosed, 1);
    EXPECT_EQ(s.myCarpetChoosed, 6);
  }
  static void ExpectFresh(const SaveSystem& s) {
    EXPECT_EQ(s.coins, 0);
    EXPECT_EQ(s.claimedDays, 0.0f);
    for (const auto* list : {&s.playableLevelList, &s.myWallList, &s.myFloorList, &s.myWindowList,
                             &s.mySofarList, &s.myCarpetList}) {
      EXPECT_TRUE(list->empty());
    }
    // Fill's choices add up to 4 + 0 + 5 + 1 + 6 = 16 with none negative, so after a Fill the sum
    // comes to 0 only when each one has been put back.
    EXPECT_EQ(s.myWallChoosed + s.myFloorChoosed + s.myWindowChoosed + s.mySofarChoosed +
                  s.myCarpetChoosed,
              0);
  }

  // Must stay declared before `file`, whose initializer asks the harness for its data folder;
  // members are initialized in declaration order.
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  const fs::path file = game.dataDir() / "MyGameSaveData.dat";
};

TEST_F(SaveSystemTest, SavesAndLoadsEveryFieldByName) {
  SaveSystem* save = Make();
  EXPECT_EQ(SaveSystem::SavePath(), file);
  Fill(*save);
  save->SaveGame();
  EXPECT_TRUE(Info("Game data saved!"));

  // In the file, each member holds the field of its name.
  const auto read = SaveFile::Read(file);
  ASSERT_EQ(read.status, SaveFile::ReadStatus::Loaded) << read.reason;
  // The sofa list {0, 1} and the window list {0, 5, 5} differ, as do the choices 1 and 5, so two
  // members written under each other's names would show here.
  EXPECT_EQ(read.data.sofarSavedList, save->mySofarList);
  EXPECT_EQ(read.data.windowSavedList, save->myWindowList);
  EXPECT_EQ(read.data.windowChoosedSaved, save->myWindowChoosed);
  EXPECT_EQ(read.data.sofarChoosedSaved, save->mySofarChoosed);
  EXPECT_EQ(read.data.carpetChoosedSaved, save->myCarpetChoosed);
  // Every member, each under its own name.
  const SaveData expected{.savedInt = 135,
                          .savedFloat = 3.0f,
                          .savedList = {1, 2, 3, 3, 2},
                          .wallSavedList = {0, 4},
                          .floorSavedList = {0},
                          .sofarSavedList = {0, 1},
                          .carpetSavedList = {0, 6},
                          .windowSavedList = {0, 5, 5},
                          .wallChoosedSaved = 4,
                          .floorChoosedSaved = 0,
                          .windowChoosedSaved = 5,
                          .sofarChoosedSaved = 1,
                          .carpetChoosedSaved = 6};
  EXPECT_EQ(read.data, expected);

  // The record in memory still equals the file at this point, so some fields are spoiled first;
  // otherwise a LoadGame that did nothing would pass.
  save->coins = -1;
  save->mySofarList = {7};
  save->myWindowList.clear();
  save->myCarpetChoosed = 0;
  save->LoadGame();
  EXPECT_TRUE(Info("Game data loaded!"));
  ExpectFilled(*save);
}

TEST_F(SaveSystemTest, LoadingWithNoFileLogsAndKeepsTheRecord) {
  SaveSystem* save = Make();
  save->LoadGame();
  EXPECT_TRUE(Error("There is no save data!"));
  EXPECT_FALSE(Info("Game data loaded!"));
  EXPECT_TRUE(save->playableLevelList.empty());
}

TEST_F(SaveSystemTest, ResetWithAFileDeletesItAndEmptiesTheRecord) {
  SaveSystem* save = Make();
  Fill(*save);
  save->SaveGame();
  save->ResetData();
  EXPECT_TRUE(Info("Data reset complete!"));
  EXPECT_FALSE(fs::exists(file));
  ExpectFresh(*save);

  save->LoadGame();
  EXPECT_TRUE(Error("There is no save data!"));
  ExpectFresh(*save);
}

// The counterpart of the reset above: with no file to delete, the filled record in memory has to
// survive as well.
TEST_F(SaveSystemTest, ResetWithoutAFileChangesNothing) {
  SaveSystem* save = Make();
  Fill(*save);
  save->ResetData();
  EXPECT_TRUE(Error("No save data to delete."));
  EXPECT_FALSE(Info("Data reset complete!"));
  ExpectFilled(*save);
}

TEST_F(SaveSystemTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsThePreviousFile) {
  SaveSystem* save = Make();
  Fill(*save);
  save->SaveGame();
  const auto before = savetest::ReadBytes(file);
  // The first save has already logged "Game data saved!", which would break the check below that
  // the failed save does not log it.
  ml::Log::ClearCaptured();

  // A folder where the temporary file must go: no save can be written, even by root.
  fs::create_directory(ml::TemporaryPathFor(file));
  // Differs from the 135 already on disk, so the last check can tell that the change outlived the
  // failed save in memory and reached the file with the next one.
  save->coins = 999;
  save->SaveGame();
  const std::string line = ErrorStarting("Game data could not be saved to ");
  EXPECT_THAT(line, HasSubstr(file.string()));
  EXPECT_THAT(line, HasSubstr("Is a directory"));
  EXPECT_FALSE(Info("Game data saved!"));
  EXPECT_EQ(savetest::ReadBytes(file), before);

  // The game goes on, and saves again once it can.
  fs::remove(ml::TemporaryPathFor(file));
  save->SaveGame();
  EXPECT_TRUE(Info("Game data saved!"));
  EXPECT_EQ(SaveFile::Read(file).data.savedInt, 999);
}

TEST_F(SaveSystemTest, AFileThatCannotBeReadIsReportedAndKeptForSupport) {
  SaveSystem* save = Make();
  // Filled before the load so that a failed load can be seen to leave every field alone.
  Fill(*save);
  const auto whole = savetest::ReadBytes(savetest::Fixture("midgame.dat"));
  // The fixture must hold at least 700 bytes, or the end iterator would lie past the buffer.
  const std::vector<std::byte> cut(whole.begin(), whole.begin() + 700);
  savetest::WriteBytes(file, cut);

  save->LoadGame();
  const std::string line = ErrorStarting("Game data could not be loaded from ");
  EXPECT_THAT(line, HasSubstr(file.string()));
  EXPECT_THAT(line, HasSubstr("not a readable save"));
  EXPECT_FALSE(Info("Game data loaded!"));
  ExpectFilled(*save);

  // Kept beside the save file, so that the next save does not destroy it.
  const fs::path kept = file.string() + ".damaged";
  EXPECT_EQ(savetest::ReadBytes(kept), cut);
  EXPECT_TRUE(Info("The unreadable save file was kept as " + kept.string()));
  // The save path is free again after the load, so this writes a new file there; the kept copy
  // must still hold the cut bytes afterwards.
  save->SaveGame();
  EXPECT_EQ(savetest::ReadBytes(kept), cut);
  EXPECT_EQ(SaveFile::Read(file).status, SaveFile::ReadStatus::Loaded);
}

// Lowers the open-file limit so that the next open fails with "Too many open files", an
// error that says nothing about the file, even for the superuser; puts it back at the end.
class NoFreeFileDescriptors {
 public:
  // dup returns the lowest free descriptor, and the limit is one more than the highest number
  // allowed. With 0 to 6 open, dup gives 7, and a limit of 7 leaves no number for the next open,
  // while descriptors already open keep working. Descriptor 0 must be open for dup to copy it.
  NoFreeFileDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    const int lowest = ::dup(0);
    ::close(lowest);
    rlimit low = old_;
    // Lowers the soft limit and leaves the hard one as it was, which is what lets the destructor
    // raise it again without privileges.
    low.rlim_cur = static_cast<rlim_t>(lowest);
    ::setrlimit(RLIMIT_NOFILE, &low);
  }
  ~NoFreeFileDescriptors() { ::setrlimit(RLIMIT_NOFILE, &old_); }

 private:
  rlimit old_{};
};

TEST_F(SaveSystemTest, ASaveItMayNotOpenIsLeftWhereItIsAndNothingIsSavedOverIt) {
  fs::copy_file(savetest::Fixture("midgame.dat"), file);
  const auto whole = savetest::ReadBytes(file);
  SaveSystem* save = Make();
  {
    // Lives for the load alone: the checks below open files themselves and need the limit back.
    NoFreeFileDescriptors none;
    save->LoadGame();
  }
  const std::string line = ErrorStarting("Game data could not be loaded from ");
  EXPECT_THAT(line, HasSubstr(file.string()));
  EXPECT_THAT(line, HasSubstr("Too many open files"));
  EXPECT_TRUE(Error(
      "That says nothing about the save itself, so it is left where it is; playing on without "
      "saving, and progress is kept until the game quits"));

  // The first run's record and a win are played, and none of it replaces the good save.
  save->playableLevelList = {1, 2};
  // Descriptors are available again here, so the refusal comes from SaveSystem remembering the
  // failed load, not from another failing open.
  save->SaveGame();
  EXPECT_FALSE(Info("Game data saved!"));
  EXPECT_THAT(ErrorStarting("Game data not saved: "), HasSubstr(file.string()));
  EXPECT_EQ(savetest::ReadBytes(file), whole);
  for (const auto& entry : fs::directory_iterator(game.dataDir()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("MyGameSaveData.dat.damaged"))
        << "not damage, so not kept aside as damaged";
}

TEST_F(SaveSystemTest, AnUnreadableFileIsKeptEvenWhenEveryUsualNameIsTaken) {
  // A player whose save was damaged many times before: the hundred usual names are taken.
  for (int i = 0; i < 100; ++i) {
    // Takes ".damaged" for 0, then ".damaged.1" up to ".damaged.99", with contents that differ
    // from the damaged file below.
    savetest::WriteBytes(file.string() + (i == 0 ? ".damaged" : ".damaged." + std::to_string(i)),
                         {std::byte{7}});
  }
  const std::vector<std::byte> damaged{std::byte{9}, std::byte{9}, std::byte{9}};
  savetest::WriteBytes(file, damaged);
  SaveSystem* save = Make();
  save->LoadGame();
  // The first run's record is saved next; it must not be written over the only copy.
  save->playableLevelList = {1};
  // This writes to the save path, so the load above must already have moved the damaged bytes
  // elsewhere.
  save->SaveGame();
  EXPECT_EQ(SaveFile::Read(file).data.savedList, std::vector<int>{1});
  // The test does not fix the name of the extra copy; it finds it by prefix and contents, which
  // the hundred one-byte files do not match.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(game.dataDir())) {
    if (entry.path().filename().string().starts_with("MyGameSaveData.dat.damaged") &&
        savetest::ReadBytes(entry.path()) == damaged) {
      ++copies;
    }
  }
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(ErrorStarting("The unreadable save file"), "");
}

TEST_F(SaveSystemTest, LoadsNullSharedAndNaNFromBinaryFormatterFiles) {
  SaveSystem* save = Make();
  fs::copy_file(savetest::Fixture("null-list.dat"), file);
  save->LoadGame();
  EXPECT_TRUE(save->myFloorList.empty());
  EXPECT_TRUE(save->myWindowList.empty());
  EXPECT_EQ(save->mySofarList, (std::vector<int>{0, 1}));

  fs::copy_file(savetest::Fixture("shared-list.dat"), file, fs::copy_options::overwrite_existing);
  save->LoadGame();
  // Both fields load with the same contents but as separate lists: adding 9 to the sofa list must
  // leave the window list at {0, 1}.
  EXPECT_EQ(save->myWindowList, save->mySofarList);
  save->mySofarList.push_back(9);
  EXPECT_EQ(save->myWindowList, (std::vector<int>{0, 1}));

  fs::copy_file(savetest::Fixture("nan-float.dat"), file, fs::copy_options::overwrite_existing);
  save->LoadGame();
  // NaN is unequal even to itself, so EXPECT_EQ cannot be used. The load keeps the value as
  // stored, and ClaimedDays is what turns it into 0.
  EXPECT_TRUE(std::isnan(save->claimedDays));
  EXPECT_EQ(persistence::ClaimedDays(save->claimedDays), 0);
}

TEST_F(SaveSystemTest, ASecondSaveSystemDestroysItsOwnObject) {
  SaveSystem* first = Make("First");
  first->coins = 40;
  ASSERT_EQ(SaveSystem::instance.get(), first);
  EXPECT_TRUE(first->gameObject().survivesSceneChange());

  SaveSystem* second = Make("Second");
  second->coins = 7;
  // The second object is looked for after a step has run; from here on `second` must not be used.
  game.Step();
  EXPECT_EQ(game.Find("Second"), nullptr);
  EXPECT_NE(game.Find("First"), nullptr);
  EXPECT_EQ(SaveSystem::instance.get(), first);
  // Still 40 and not 7: the newcomer neither takes over the instance nor passes its values to it.
  EXPECT_EQ(SaveSystem::instance->coins, 40);
}

}  // namespace
