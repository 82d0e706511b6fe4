// The data folder as the real game meets it at start: a lock it cannot take makes it play
// without saving, and the temporary files that killed games left behind are swept once the
// lock is held. The game binary, offscreen, on a folder of the test's own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/DataLock.h"
#include "support/GameHarness.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using mltest::Ran;
using mltest::RunGame;
using persistence::SaveFile;
using ::testing::HasSubstr;

persistence::SaveData OneLevelPlayed() {
  persistence::SaveData record;
  record.savedInt = 40;
  record.savedList = {1};
  return record;
}

TEST(DataFolder, AGameThatCannotLockTheFolderPlaysLevelOneButSavesNothing) {
  mltest::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data / ml::DataLock::kFileName);  // a folder where the lock goes
  const fs::path save = SaveFile::In(data.string());
  ASSERT_TRUE(SaveFile::Write(save, OneLevelPlayed()).ok);

  const Ran r = RunGame(data, "--autoplay --levels 1-1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("cannot lock " + (data / ml::DataLock::kFileName).string()));
  EXPECT_THAT(r.err, HasSubstr("plays but saves nothing"));
  // The win was played, and nothing of it was written over the save.
  EXPECT_THAT(r.err, HasSubstr("Game data could not be saved"));
  const auto read = SaveFile::Read(save);
  ASSERT_EQ(read.status, SaveFile::ReadStatus::Loaded) << read.reason;
  EXPECT_EQ(read.data, OneLevelPlayed());
}

TEST(DataFolder, TemporaryFilesOfKilledGamesAreSweptAtTheNextStart) {
  mltest::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  ASSERT_TRUE(SaveFile::Write(SaveFile::In(data.string()), OneLevelPlayed()).ok);
  // Two games killed mid-save, and one writer still running (this test).
  std::vector<fs::path> stale;
  for (int i = 0; i < 2; ++i) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    stale.push_back(data / ("MyGameSaveData.dat.tmp." + std::to_string(gone)));
    std::ofstream(stale.back()) << "torn";
  }
  const fs::path live = data / ("MyGameSaveData.dat.tmp." + std::to_string(::getpid()));
  std::ofstream(live) << "being written";

  const Ran r = RunGame(data, "--frames 3");
  EXPECT_EQ(r.status, 0) << r.err;
  for (const fs::path& file : stale) {
    EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_THAT(r.err, HasSubstr("Removed " + file.string()));
  }
  EXPECT_TRUE(fs::exists(live));
  EXPECT_EQ(SaveFile::Read(SaveFile::In(data.string())).data, OneLevelPlayed());
}

TEST(DataFolder, ASaveTheGameMayNotReadIsLeftAsItIsAndNothingIsSavedOverIt) {
  mltest::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const fs::path save = SaveFile::In(data.string());
  ASSERT_TRUE(SaveFile::Write(save, OneLevelPlayed()).ok);
  const auto before = SaveFile::Read(save);
  // The save may not be read by the player the game runs as: the superuser reads anything, so
  // then the game runs as an unprivileged user, in a folder it may write but with a save
  // owned by someone else.
  std::string as;
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(data, fs::perms::all);
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  fs::permissions(save, fs::perms::none);

  const Ran r = RunGame(data, "--autoplay --levels 1-1", as);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Game data could not be loaded from " + save.string() +
                               ": cannot open it: Permission denied"));
  EXPECT_THAT(r.err, HasSubstr("so it is left where it is"));
  EXPECT_THAT(r.err, HasSubstr("Game data not saved: "));
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(SaveFile::Read(save).data, OneLevelPlayed());
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
