// The scenes a player goes to next have their pictures ready before they are needed: a level
// prepares the next level and home, home the level Play opens. The change into the next level
// then rasterises nothing, and the others rasterise only their small controls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "rules/LevelNumbers.h"
#include "support/GameHarness.h"

namespace {

size_t Made(mltest::GameHarness& h) {
  return h.backend().device().pictureCache().made;
}

// Whether a line of the log at `level` has `part` in it.
bool LoggedPart(std::string_view part, ml::Log::Level level = ml::Log::Level::Info) {
  for (const ml::Log::Line& l : ml::Log::Captured())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

// Rasterisations in the first two frames of `to`, entered after `from` has been shown for
// `seconds`.
size_t MadeEntering(int from, int to, float seconds) {
  mltest::GameHarness h(from);
  h.StepSeconds(seconds);
  const size_t before = Made(h);
  h.engine().LoadSceneNow(to);
  h.Step(2);
  return Made(h) - before;
}

TEST(Preload, TheNextScenesPicturesAreReadyBeforeTheChange) {
  struct Case {
    const char* change;
    int from, to;
    size_t madeWhenReady;  // the controls' icons, made as the scene first draws them
  };
  const Case cases[] = {
      {"Next: level 1 -> level 2", rules::LevelBuildIndex(1), rules::LevelBuildIndex(2), 0},
      {"level 7 -> home", rules::LevelBuildIndex(7), rules::kHomeBuildIndex, 80},
      {"home -> the level Play opens", rules::kHomeBuildIndex, rules::LevelBuildIndex(1), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const size_t atOnce = MadeEntering(c.from, c.to, 0.1f);
    const size_t ready = MadeEntering(c.from, c.to, 3.0f);
    EXPECT_LT(ready, atOnce) << "left at once, nothing is ready yet";
    EXPECT_LE(ready, c.madeWhenReady);
  }
}

// Home draws far more than its lists name (the controls' icons, the shop's items, the
// panels' cards). What its first frames drew is remembered, so the second time a level leads
// home, and after a restart, those are ready as well.
TEST(Preload, WhatHomeDrewBeforeIsReadyTooAlsoAfterARestart) {
  const int level = rules::LevelBuildIndex(7);
  mltest::TempDir first;
  std::filesystem::path kept;
  size_t firstTime = 0, secondTime = 0;
  {
    mltest::GameHarness h({.buildIndex = level, .dataDir = first.path()});
    h.StepSeconds(3.0f);
    size_t before = Made(h);
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    firstTime = Made(h) - before;
    h.StepSeconds(1.0f);  // home settles: what it drew is noted
    h.engine().LoadSceneNow(level);
    h.StepSeconds(3.0f);
    before = Made(h);
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    secondTime = Made(h) - before;
  }
  EXPECT_LE(secondTime, 3u) << "the second time, home's pictures are all ready";
  EXPECT_LT(secondTime * 10, firstTime);

  // A restart: the list is read back from the data folder (a copy elsewhere, so that it is
  // really read from the file).
  mltest::TempDir restart;
  std::filesystem::copy(first.path(), restart.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(restart.path() / "missing-line.lock");
  mltest::GameHarness h({.buildIndex = level, .dataDir = restart.path()});
  h.StepSeconds(3.0f);
  const size_t before = Made(h);
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.Step(2);
  EXPECT_LE(Made(h) - before, 3u) << "after a restart too";
}

// The list is only a cache: one that is damaged, or names a file outside the assets, is not
// used, and home is drawn as it would be without it.
TEST(Preload, ADamagedListOfPicturesIsNotUsed) {
  const std::string header = "missing-line first pictures 1\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not this game's", "garbage\n"},
      {"a path out of the assets", header + "scene 1 540 960 1\nfile 0 0 ../../../etc/passwd\n"},
      {"an absolute path", header + "scene 1 540 960 1\nfile 10 10 /etc/passwd\n"},
      {"a document shorter than it says", header + "scene 1 540 960 1\nsvg 10 10 500 k\n<svg/>\n"},
      {"more pictures than are there", header + "scene 1 540 960 3\nfile 10 10 art/coin.svg\n"},
      {"a giant size", header + "scene 1 540 960 1\nfile 99999 10 art/coin.svg\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mltest::TempDir dir;
    std::ofstream(dir.path() / "first-pictures.txt", std::ios::binary) << c.text;
    mltest::GameHarness h({.buildIndex = rules::LevelBuildIndex(7), .dataDir = dir.path()});
    h.StepSeconds(3.0f);
    EXPECT_TRUE(LoggedPart("Not using")) << "says it does not use the file";
    EXPECT_FALSE(LoggedPart("Cannot load the picture", ml::Log::Level::Error));
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex);
  }
}

}  // namespace
