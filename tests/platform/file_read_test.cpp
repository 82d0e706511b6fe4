// Every file the game reads is a regular file of a sane size: a FIFO, a device or a folder
// named like one is refused at once with a line naming it, never waited on or read for ever.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "levelfile/LevelFile.h"
#include "persistence/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Replay.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// What each reader says about the thing at `path`; empty when it read it.
struct Reader {
  const char* name;
  std::function<std::string(const fs::path&)> read;
};

// The readers report failure in different ways, through a reason in the result or an error
// argument, and are wrapped here so that one loop can test them alike. The error text is returned
// only when the reader failed.
std::vector<Reader> Readers() {
  return {
      {"save", [](const fs::path& p) { return persistence::SaveFile::Read(p).reason; }},
      {"replay",
       [](const fs::path& p) {
         std::string error;
         return ml::LoadReplay(p.string(), error) ? std::string() : error;
       }},
      {"level",
       [](const fs::path& p) {
         std::string error;
         return levels::LoadLevelFile(p, error) ? std::string() : error;
       }},
      {"any file",
       [](const fs::path& p) {
         std::string text, error;
         return ml::ReadWholeFile(p, text, error) ? std::string() : error;
       }},
  };
}

TEST(FileReaders, RefuseWhatIsNotARegularFileWithoutWaiting) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  const fs::path dir = game.dataDir();
  const fs::path fifo = dir / "fifo";
  // No one writes to this FIFO, so a reader that simply opened it would block and the test would
  // hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = dir / "zero";
  // A link is used because making a device node takes special rights. The device has no end, so a
  // reader that went by end of file would not stop.
  fs::create_symlink("/dev/zero", zero);
  const fs::path folder = dir / "folder";
  fs::create_directory(folder);
  for (const Reader& r : Readers()) {
    for (const fs::path& p : {fifo, zero, folder}) {
      const std::string why = r.read(p);
      EXPECT_THAT(why, HasSubstr("not a regular file")) << r.name << " " << p;
    }
  }
}

TEST(FileReaders, PreferencesOnAFifoOrDeviceFallBackToDefaults) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  for (const char* kind : {"fifo", "zero"}) {
    // The entry from the previous round has to go first, since neither mkfifo nor create_symlink
    // replaces an existing name. For a link, this leaves the device alone.
    fs::remove(ml::Prefs::FilePath());
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(ml::Prefs::FilePath().c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", ml::Prefs::FilePath());
    }
    ml::Prefs::Reload();
    // Cleared after Reload, so the error line looked for below must come from the GetInt that
    // follows: the file is read when a value is next asked for.
    ml::Log::ClearCaptured();
    EXPECT_EQ(ml::Prefs::GetInt("isMusic", 1), 1) << kind;
    bool said = false;
    for (const auto& line : ml::Log::Captured())
      said |= line.level == ml::Log::Level::Error &&
              line.text.find("not a regular file") != std::string::npos;
    EXPECT_TRUE(said) << kind;
  }
}

TEST(FileReaders, AFileLargerThanItsReaderTakesIsRefused) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  const fs::path big = game.dataDir() / "001.svg";
  // resize_file needs an existing file, so an empty one is made first and then stretched to one
  // byte over the limit without writing that much data.
  std::ofstream(big).close();
  fs::resize_file(big, levels::kMaxLevelFileBytes + 1);
  std::string error;
  EXPECT_FALSE(levels::LoadLevelFile(big, error));
  // A file of zero bytes is no valid level either, so the text is checked to show that size was
  // the reason for the refusal.
  EXPECT_THAT(error, HasSubstr("more than the"));
}

}  // namespace
