// The game's command line: what it refuses with status 2, and runs that did not do what was
// asked exiting non-zero with a line that says why. Offscreen: no display needed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameHarness.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using mltest::Ran;
using ::testing::HasSubstr;

// The game on `dir`/data, its stderr kept in `dir`.
Ran Game(const mltest::TempDir& dir, const std::string& args, const std::string& prefix = "") {
  return mltest::RunGame(dir.path() / "data", args, prefix);
}

TEST(CommandLine, RefusesWhatItCannotDoAndSaysWhy) {
  mltest::TempDir dir;
  fs::create_directory(dir.path() / "folder");
  const struct {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"--levels 1-2 --frames 1", 2, "shape --autoplay; add --autoplay"},
      {"--rounds 3 --frames 1", 2, "shape --autoplay; add --autoplay"},
      {"--replay " + (dir.path() / "folder").string(), 2, "is not a regular file"},
      {"--scene 2 --frames 2 --screenshot " + (dir.path() / "no/such/folder/x.png").string(), 1,
       "could not be written"},
  };
  for (const auto& c : cases) {
    const Ran r = Game(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args;
  }
}

TEST(CommandLine, AMissingLevelFolderIsNamedNotSkippedSilently) {
  mltest::TempDir dir;
  // The game's assets without their levels.
  const fs::path assets = dir.path() / "assets";
  fs::create_directory(assets);
  for (const auto& entry : fs::directory_iterator(std::getenv("ML_ASSET_DIR")))
    if (entry.path().filename() != "levels")
      fs::create_symlink(entry.path(), assets / entry.path().filename());
  const Ran r = Game(dir, "--frames 3", "env ML_ASSET_DIR='" + assets.string() + "' ");
  EXPECT_THAT(r.err,
              HasSubstr("The level folder " + (assets / "levels").string() + " cannot be read"));
}

}  // namespace
