// The write observer: a storage that must copy each finished file further (the browser's)
// hears of every atomic write, the preference store's among them, failures included.

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Prefs.h"
#include "platform/UserFolder.h"
#include "support/GameHarness.h"
#include "support/ScopedEnv.h"

namespace {

struct Heard {
  std::string path;
  bool ok;
  std::string error;
};
// Kept at namespace scope because the observer is a free function with no state of its own.
std::vector<Heard> g_heard;

void Listen(const std::filesystem::path& path, bool ok, const std::string& error) {
  g_heard.push_back({path.string(), ok, error});
}

class WriteObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list outlives each test, so what an earlier one heard has to be dropped before listening
    // starts.
    g_heard.clear();
    ml::SetWriteObserver(Listen);
  }
  // Without this, writes made by later tests in the same process would still reach Listen.
  void TearDown() override { ml::SetWriteObserver(nullptr); }
  mltest::TempDir dir;
};

TEST_F(WriteObserverTest, HearsEachWriteOnceItIsInPlace) {
  std::string error;
  auto file = dir.path() / "a.txt";
  ASSERT_TRUE(ml::WriteFileAtomically(file, std::string_view("one"), error)) << error;
  // One write gives one call: making the temporary file and moving it into place are not reported
  // separately.
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].path, file.string());
  EXPECT_TRUE(g_heard[0].ok);
  EXPECT_EQ(g_heard[0].error, "");
  std::string back;
  ASSERT_TRUE(ml::ReadWholeFile(file, back, error));
  EXPECT_EQ(back, "one");
}

TEST_F(WriteObserverTest, HearsAFailedWriteWithItsReason) {
  std::string error;
  // The parent folder does not exist and the write does not create it, so the temporary file
  // beside the target cannot be made. That is why the error names a.txt.tmp.
  auto file = dir.path() / "no such folder" / "a.txt";
  EXPECT_FALSE(ml::WriteFileAtomically(file, std::string_view("one"), error));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_FALSE(g_heard[0].ok);
  EXPECT_EQ(g_heard[0].error, error);
  EXPECT_NE(error.find("a.txt.tmp"), std::string::npos) << error;
}

TEST_F(WriteObserverTest, HearsThePreferenceStore) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false, .dataDir = dir.path()}};
  // Starting the game may write files of its own; after this, what is heard comes from SetInt,
  // which must reach the disk without a separate save call.
  g_heard.clear();
  ml::Prefs::SetInt("isMusic", 0);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back().path, ml::Prefs::FilePath());
  EXPECT_TRUE(g_heard.back().ok);
}

TEST_F(WriteObserverTest, NoneInstalledMeansNoneCalled) {
  ml::SetWriteObserver(nullptr);
  std::string error;
  ASSERT_TRUE(ml::WriteFileAtomically(dir.path() / "b.txt", std::string_view("two"), error));
  EXPECT_TRUE(g_heard.empty());
}

}  // namespace

// How files are made: a temporary file is always made anew beside its target, whatever stands
// at its name; a new file never replaces one; an appended log never waits on a FIFO; the
// temporary files of writers that are gone are swept; a name near the file system's limit
// still has room for its temporary file.
namespace {

namespace fs = std::filesystem;
using mltest::ScopedEnv;

// The result of the read is dropped. Callers compare the text with something that is not empty, so
// a file that could not be read shows up as a mismatch.
std::string Read(const fs::path& path) {
  std::string text, error;
  ml::ReadWholeFile(path, text, error);
  return text;
}

// A failed ASSERT leaves this helper but not the test that called it, which goes on to its own
// checks.
void Write(const fs::path& path, std::string_view text) {
  std::string error;
  ASSERT_TRUE(ml::WriteFileAtomically(path, text, error)) << error;
}

TEST(AtomicFile, TheTemporaryFileIsMadeAnewWhateverIsPlantedAtItsName) {
  // Each case puts something at the temporary name before the write. The victim lies in a second
  // folder, which must be on the same file system for the hard link to be possible.
  const struct {
    const char* planted;
    std::function<void(const fs::path& tmp, const fs::path& victim)> plant;
  } cases[] = {
      {"a link to another file", [](auto& tmp, auto& victim) { fs::create_symlink(victim, tmp); }},
      {"a hard link to another file",
       [](auto& tmp, auto& victim) { fs::create_hard_link(victim, tmp); }},
      {"a link to nowhere",
       [](auto& tmp, auto& victim) { fs::create_symlink(victim.parent_path() / "new", tmp); }},
      {"a file left by a killed writer", [](auto& tmp, auto&) { std::ofstream(tmp) << "torn"; }},
  };
  for (const auto& c : cases) {
    mltest::TempDir dir, elsewhere;
    const fs::path file = dir.path() / "MyGameSaveData.dat";
    const fs::path victim = elsewhere.path() / "precious.txt";
    std::ofstream(victim) << "keep me";
    // The temporary name must come out the same here as inside the write that follows, or the
    // planted entry would not be in its way.
    c.plant(ml::TemporaryPathFor(file), victim);

    Write(file, "the new record");
    EXPECT_EQ(Read(file), "the new record") << c.planted;
    // Opening the planted link and truncating it would have emptied this file, through the
    // symbolic link as well as the hard one.
    EXPECT_EQ(Read(victim), "keep me") << c.planted;
    EXPECT_FALSE(fs::exists(elsewhere.path() / "new")) << c.planted;
    // Moving a planted link into place would leave the save itself as a link.
    EXPECT_FALSE(fs::is_symlink(file)) << c.planted;
    // symlink_status looks at the link itself. A plain exists follows it and would report a
    // leftover link to nowhere as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(ml::TemporaryPathFor(file)))) << c.planted;
  }
}

TEST(AtomicFile, ANewFileNeverReplacesOne) {
  mltest::TempDir dir;
  const fs::path file = dir.path() / "shot.png";
  // The span refers to the caller's characters without copying them, which works because the
  // literals passed here last for the whole program.
  const auto bytes = [](std::string_view s) {
    return std::span(reinterpret_cast<const std::byte*>(s.data()), s.size());
  };
  std::string error;
  EXPECT_EQ(ml::WriteNewFile(file, bytes("first"), error), ml::NewFile::Written) << error;
  EXPECT_EQ(ml::WriteNewFile(file, bytes("second"), error), ml::NewFile::Exists);
  EXPECT_EQ(Read(file), "first");
  // Not even a link standing there, to a file or to nowhere, is replaced or followed.
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "link.png");
  EXPECT_EQ(ml::WriteNewFile(dir.path() / "link.png", bytes("third"), error), ml::NewFile::Exists);
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(ml::WriteNewFile(dir.path() / "no such folder" / "x.png", bytes("x"), error),
            ml::NewFile::Failed);
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
  // Nothing is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(AtomicFile, AppendingRefusesAFifoOrALinkWithoutWaiting) {
  mltest::TempDir dir;
  const fs::path log = dir.path() / "analytics.log";
  std::string error;
  ASSERT_TRUE(ml::AppendToFile(log, "one\n", error)) << error;
  ASSERT_TRUE(ml::AppendToFile(log, "two\n", error)) << error;
  EXPECT_EQ(Read(log), "one\ntwo\n");

  // Opening a FIFO for writing normally blocks until someone reads from it. Nobody does here, so
  // an append that waited would hang the test.
  const fs::path fifo = dir.path() / "fifo.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = dir.path() / "link.log";
  fs::create_symlink(log, link);
  for (const fs::path& bad : {fifo, link, dir.path()}) {
    error.clear();
    EXPECT_FALSE(ml::AppendToFile(bad, "x\n", error)) << bad;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  // The refused link pointed at this log, so following it would have added an x line.
  EXPECT_EQ(Read(log), "one\ntwo\n");
}

TEST(AtomicFile, TemporaryFilesOfWritersThatAreGoneAreRemoved) {
  mltest::TempDir dir;
  // The child exists to supply a process id that is no longer in use. It leaves through _exit so
  // that it runs no exit handlers and flushes no buffers copied from the test.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  // Until it is waited for, an ended child still occupies its id and could pass for a live writer.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const fs::path d = dir.path();
  for (const std::string& name : std::vector<std::string>{
           "MyGameSaveData.dat.tmp." + dead, "prefs.txt.tmp." + dead, "MyGameSaveData.dat.tmp.1",
           "MyGameSaveData.dat.tmp." + std::to_string(::getpid()), "notes.tmp.txt", "x.tmp.12y"})
    std::ofstream(d / name) << "x";
  // A dangling link with a dead writer's name must go as well. With the two regular files made
  // above for the same id, it brings the number removed to three.
  fs::create_symlink(d / "nowhere", d / ("shared img.png.tmp." + dead));
  fs::create_directory(d / ("folder.tmp." + dead));

  const auto removed = ml::RemoveStaleTemporaryFiles(d);
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(d)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(removed.size(), 3u);
  // What is left: live writers' files (process 1, this process), folders, other names.
  const std::vector<fs::path> expected = {"MyGameSaveData.dat.tmp.1",
                                          "MyGameSaveData.dat.tmp." + std::to_string(::getpid()),
                                          "folder.tmp." + dead, "notes.tmp.txt", "x.tmp.12y"};
  std::vector<fs::path> sorted = expected;
  // The order depends on the digits of this process's id, and a directory is listed in no fixed
  // order, so both lists are sorted before they are compared.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(left, sorted);
}

TEST(AtomicFile, ANameAtTheFileSystemsLimitIsStillWritten) {
  mltest::TempDir dir;
  const std::size_t limit = ml::NameLimit(dir.path());
  // Ending in a character of two bytes, so that a cut could fall inside it.
  std::string name(limit - 6, 'n');
  name += "\xC3\xA9.png";
  ASSERT_LE(name.size(), limit);
  Write(dir.path() / name, "picture");
  EXPECT_EQ(Read(dir.path() / name), "picture");
  const std::string tmp = ml::TemporaryPathFor(dir.path() / name).filename().string();
  EXPECT_LE(tmp.size(), limit);
  // Three bytes would end in the middle of the two-byte letter, so the whole letter is dropped and
  // two bytes remain; with four it fits.
  EXPECT_EQ(ml::CutToBytes("ab\xC3\xA9", 3), "ab");
  EXPECT_EQ(ml::CutToBytes("ab\xC3\xA9", 4), "ab\xC3\xA9");
}

// True for a real folder that belongs to this user and gives group and others no rights. lstat
// does not follow links, so a link to such a folder fails. Mode 0700 passes, while 0755 leaves 055
// under the mask and does not.
bool Private(const fs::path& dir) {
  struct stat info {};
  return ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

TEST(UserFolder, WithoutHomeTheFilesGoToAFolderOfTheUsersOwn) {
  mltest::TempDir tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
  ScopedEnv home("HOME", nullptr);
  const fs::path folder = ml::UserFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder, fs::path("/tmp"));
  // Which answer is right depends on the machine: the home folder from the user database, or a
  // private folder where the account has none that serves. The lookup may also return null.
  passwd* account = ::getpwuid(::getuid());
  const bool accountHome = account && folder == fs::path(account->pw_dir);
  EXPECT_TRUE(accountHome || Private(folder)) << folder;

  // The temporary folder's place for this user, and when someone else has planted a link or a
  // shared folder there, a fresh one no one else can enter.
  const fs::path mine = tmp.path() / ("missing-line-" + std::to_string(::getuid()));
  EXPECT_EQ(ml::UserTemporaryFolder(), mine);
  EXPECT_TRUE(Private(mine));
  fs::remove(mine);
  fs::create_directory(tmp.path() / "shared");
  // Set explicitly because the umask would otherwise take rights away from the new folder.
  fs::permissions(tmp.path() / "shared", fs::perms::all);
  for (const bool link : {true, false}) {
    // This removes a link itself and not the folder it points to, so shared survives into the
    // second round. In the first round nothing is there, which is no error.
    fs::remove(mine);
    if (link) {
      fs::create_directory_symlink(tmp.path() / "shared", mine);
    } else {
      fs::create_directory(mine);
      fs::permissions(mine, fs::perms::all);
    }
    const fs::path got = ml::UserTemporaryFolder();
    EXPECT_NE(got, mine);
    EXPECT_TRUE(Private(got)) << got;
    // The replacement still lies directly in the folder that TMPDIR names.
    EXPECT_EQ(got.parent_path(), tmp.path());
  }
}

}  // namespace
