// The save file on disk: crash-safe writes, failures that leave the previous file alone, and
// files that cannot be read reported with their reason and kept for support.

#include "SaveFixtures.h"
#include "persistence/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/DataLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <random>

namespace {

using namespace persistence;
using savetest::MidGame;
using savetest::TempDir;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST(SaveFile, WritesAndReadsBackAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path file = SaveFile::In(dir.path().string());
  EXPECT_EQ(file, dir.path() / "MyGameSaveData.dat");
  ASSERT_TRUE(SaveFile::Write(file, SaveData{}).ok);
  ASSERT_TRUE(SaveFile::Write(file, MidGame()).ok);
  const auto read = SaveFile::Read(file);
  ASSERT_EQ(read.status, SaveFile::ReadStatus::Loaded) << read.reason;
  EXPECT_EQ(read.data, MidGame());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(SaveFile, NoFileIsMissingNotAnError) {
  TempDir dir;
  EXPECT_EQ(SaveFile::Read(dir / "MyGameSaveData.dat").status, SaveFile::ReadStatus::Missing);
  EXPECT_EQ(SaveFile::Read(dir / "no-folder/MyGameSaveData.dat").status,
            SaveFile::ReadStatus::Missing);
}

TEST(SaveFile, AFileThatCannotBeReadIsReportedWithItsReason) {
  TempDir dir;
  const auto midgame = savetest::ReadBytes(savetest::Fixture("midgame.dat"));
  const auto cut = std::vector<std::byte>(midgame.begin(), midgame.begin() + midgame.size() / 2);
  const std::string text = "{\"coins\": 135}";
  const std::vector<std::byte> json(reinterpret_cast<const std::byte*>(text.data()),
                                    reinterpret_cast<const std::byte*>(text.data() + text.size()));
  const std::pair<std::vector<std::byte>, const char*> cases[] = {
      {cut, "bytes left"},
      {std::vector<std::byte>(midgame.begin(), midgame.end() - 1), "without a MessageEnd"},
      {{}, "the stream is empty"},
      {json, "not a SerializedStreamHeader"},
      {savetest::ReadBytes(savetest::Fixture("foreign-root.dat")), "not a SaveData"},
  };
  const fs::path file = dir / "MyGameSaveData.dat";
  for (const auto& [bytes, reason] : cases) {
    savetest::WriteBytes(file, bytes);
    const auto read = SaveFile::Read(file);
    EXPECT_EQ(read.status, SaveFile::ReadStatus::Unreadable) << reason;
    EXPECT_THAT(read.reason, HasSubstr(reason));
  }

  // Far larger than any save: refused without being read into memory.
  ASSERT_EQ(::truncate(file.c_str(), SaveFile::kMaxBytes + 1), 0);
  EXPECT_THAT(SaveFile::Read(file).reason, HasSubstr("larger than any save"));

  fs::remove(file);
  fs::create_directory(file);
  EXPECT_THAT(SaveFile::Read(file).reason, HasSubstr("not a regular file"));
}

TEST(SaveFile, MovingAsideNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  const fs::path file = dir / "MyGameSaveData.dat";
  savetest::WriteBytes(file, {std::byte{1}});
  const auto first = SaveFile::MoveAside(file);
  ASSERT_TRUE(first.ok) << first.reason;
  EXPECT_EQ(first.movedTo, dir / "MyGameSaveData.dat.damaged");
  EXPECT_FALSE(fs::exists(file));

  savetest::WriteBytes(file, {std::byte{2}});
  const auto second = SaveFile::MoveAside(file);
  ASSERT_TRUE(second.ok) << second.reason;
  EXPECT_EQ(second.movedTo, dir / "MyGameSaveData.dat.damaged.1");
  EXPECT_EQ(savetest::ReadBytes(first.movedTo), std::vector<std::byte>{std::byte{1}});
  EXPECT_EQ(savetest::ReadBytes(second.movedTo), std::vector<std::byte>{std::byte{2}});
}

TEST(SaveFile, MovingAsideWorksWhateverTheLengthOfTheFolderPath) {
  TempDir dir;
  // A folder path so long that the file's path is a few characters short of the system's limit:
  // the file opens, but its path with ".damaged" added would be too long.
  fs::path folder = dir.path();
  const std::string part(200, 'd');
  while (folder.string().size() + part.size() + 1 + 19 < PATH_MAX - 4) folder /= part;
  const std::string fill(PATH_MAX - 4 - folder.string().size() - 1 - 19, 'e');
  folder /= fill;
  fs::create_directories(folder);
  const fs::path file = folder / "MyGameSaveData.dat";
  ASSERT_LT(file.string().size(), static_cast<std::size_t>(PATH_MAX));
  ASSERT_GT(file.string().size() + 8, static_cast<std::size_t>(PATH_MAX) - 5);
  savetest::WriteBytes(file, {std::byte{3}});
  const auto moved = SaveFile::MoveAside(file);
  ASSERT_TRUE(moved.ok) << moved.reason;
  EXPECT_FALSE(fs::exists(file));
  // The kept copy's path is past the limit: remove it by its name within the folder.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folderFd, 0);
  EXPECT_EQ(::unlinkat(folderFd, moved.movedTo.filename().c_str(), 0), 0);
  ::close(folderFd);
}

// Sets a file-size limit for the life of the object, so that writes fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SaveFile, ASaveThatCannotBeWrittenLeavesThePreviousFileAsItWas) {
  TempDir dir;
  const fs::path file = dir / "MyGameSaveData.dat";
  ASSERT_TRUE(SaveFile::Write(file, MidGame()).ok);
  const auto before = savetest::ReadBytes(file);
  SaveData next = MidGame();
  next.savedInt = 999;

  {
    // A disk that fills up part way through the file.
    FileSizeLimit full(100);
    const auto result = SaveFile::Write(file, next);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.reason, HasSubstr("MyGameSaveData.dat.tmp"));
    EXPECT_THAT(result.reason, HasSubstr("File too large"));
  }
  EXPECT_EQ(savetest::ReadBytes(file), before);
  EXPECT_FALSE(fs::exists(ml::TemporaryPathFor(file)));

  // A folder that cannot exist, because a file stands where it should be (even root cannot).
  savetest::WriteBytes(dir / "not-a-folder", {});
  const auto nowhere = SaveFile::Write(dir / "not-a-folder/MyGameSaveData.dat", next);
  EXPECT_FALSE(nowhere.ok);
  EXPECT_THAT(nowhere.reason, HasSubstr("not-a-folder/MyGameSaveData.dat.tmp."));
  EXPECT_THAT(nowhere.reason, HasSubstr("Not a directory"));

  // A read-only folder; root writes into it regardless, so only other users can check this.
  if (geteuid() != 0) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    const auto readOnly = SaveFile::Write(file, next);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_FALSE(readOnly.ok);
    EXPECT_THAT(readOnly.reason, HasSubstr("Permission denied"));
    EXPECT_EQ(savetest::ReadBytes(file), before);
  }
}

// The mid-game record with `extra` more levels: two records of different sizes, so that a torn
// or truncated file would show.
SaveData Larger(int extra) {
  SaveData large = MidGame();
  for (int i = 0; i < extra; ++i) large.savedList.push_back(i);
  return large;
}

TEST(SaveFile, AKillAtAnyInstantLeavesTheOldOrTheNewCompleteFile) {
  TempDir dir;
  const fs::path file = dir / "MyGameSaveData.dat";
  const SaveData small = MidGame();
  const SaveData large = Larger(1000);
  ASSERT_TRUE(SaveFile::Write(file, small).ok);

  std::mt19937 random(20260101);
  constexpr int kRounds = 150;
  int killedMidSave = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves until killed; nothing here returns into the test framework.
      for (unsigned i = 0;; ++i) SaveFile::Write(file, i % 2 == 0 ? large : small);
    }
    ::usleep(random() % 20000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const fs::path childTemporary = file.string() + ".tmp." + std::to_string(child);
    if (fs::exists(childTemporary)) ++killedMidSave;
    fs::remove(childTemporary);

    const auto read = SaveFile::Read(file);
    ASSERT_EQ(read.status, SaveFile::ReadStatus::Loaded)
        << "round " << round << ": " << read.reason;
    ASSERT_TRUE(read.data == small || read.data == large) << "round " << round;
  }
  // The kills must really have landed inside saves for the check above to mean anything.
  EXPECT_GT(killedMidSave, kRounds / 10);
}

TEST(SaveFile, TwoProcessesSavingAtOnceNeverTearTheFile) {
  TempDir dir;
  const fs::path file = dir / "MyGameSaveData.dat";
  const SaveData small = MidGame();
  // Large enough that one write takes a while, so that the two writers overlap often.
  const SaveData large = Larger(200000);
  ASSERT_TRUE(SaveFile::Write(file, small).ok);
  // Two writers, as two game instances or the game and savetool would be.
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (unsigned i = 0;; ++i) SaveFile::Write(file, (i + w) % 2 == 0 ? large : small);
    }
  }
  int torn = 0;
  for (int i = 0; i < 1000; ++i) {
    const auto read = SaveFile::Read(file);
    if (read.status != SaveFile::ReadStatus::Loaded || !(read.data == small || read.data == large))
      ++torn;
  }
  for (pid_t child : writers) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    fs::remove(file.string() + ".tmp." + std::to_string(child));
  }
  EXPECT_EQ(torn, 0);
}

TEST(DataLock, ASecondGameOnTheFolderWritesNothingThereAndSaysWhy) {
  TempDir dir;
  const fs::path file = dir / "MyGameSaveData.dat";
  ASSERT_TRUE(SaveFile::Write(file, MidGame()).ok);
  const auto before = savetest::ReadBytes(file);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first game: holds the folder until killed.
    std::string error;
    const auto state = ml::DataLock::Acquire(dir.path(), error);
    const char ok = state == ml::DataLock::State::Held ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  std::string error;
  EXPECT_EQ(ml::DataLock::Acquire(dir.path(), error), ml::DataLock::State::TakenByAnother);
  SaveData next = MidGame();
  next.savedInt = 999;
  const auto result = SaveFile::Write(file, next);
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.reason, HasSubstr("another Missing Line is running on"));
  EXPECT_EQ(savetest::ReadBytes(file), before);
  // Files elsewhere are still written.
  TempDir other;
  EXPECT_TRUE(SaveFile::Write(other / "MyGameSaveData.dat", next).ok);

  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  // Once the first game is gone the lock is free again: it never outlives its process.
  EXPECT_EQ(ml::DataLock::Acquire(dir.path(), error), ml::DataLock::State::Held);
  EXPECT_TRUE(SaveFile::Write(file, next).ok);
  ml::DataLock::Release();
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(DataLock, ALockThatCannotBeTakenWritesNothingThereAndSaysWhy) {
  // Planted at the lock's name, each of these once let two games both write the folder.
  const struct {
    const char* planted;
    void (*plant)(const fs::path& lock, const fs::path& elsewhere);
  } cases[] = {
      {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
      {"a link to a file",
       [](const fs::path& lock, const fs::path& elsewhere) {
         savetest::WriteBytes(elsewhere / "x", {});
         fs::create_symlink(elsewhere / "x", lock);
       }},
      {"a link to nowhere",
       [](const fs::path& lock, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "nowhere", lock);
       }},
  };
  for (const auto& c : cases) {
    TempDir dir, elsewhere;
    const fs::path file = dir / "MyGameSaveData.dat";
    ASSERT_TRUE(SaveFile::Write(file, MidGame()).ok);
    const auto before = savetest::ReadBytes(file);
    c.plant(dir / ml::DataLock::kFileName, elsewhere.path());

    std::string error;
    EXPECT_EQ(ml::DataLock::Acquire(dir.path(), error), ml::DataLock::State::Unavailable)
        << c.planted;
    EXPECT_THAT(error, HasSubstr("cannot lock " + (dir / ml::DataLock::kFileName).string()));
    SaveData next = MidGame();
    next.savedInt = 999;
    const auto result = SaveFile::Write(file, next);
    EXPECT_FALSE(result.ok) << c.planted;
    EXPECT_THAT(result.reason, HasSubstr("lock")) << c.planted;
    EXPECT_THAT(result.reason, HasSubstr("cannot be taken")) << c.planted;
    EXPECT_EQ(savetest::ReadBytes(file), before) << c.planted;
    EXPECT_FALSE(fs::exists(elsewhere / "nowhere")) << "the link is never followed";
    // Files elsewhere are still written.
    TempDir other;
    EXPECT_TRUE(SaveFile::Write(other / "MyGameSaveData.dat", next).ok);
    ml::DataLock::Release();
  }
}

}  // namespace
