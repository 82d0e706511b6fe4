// The preference store: values survive a restart and a crash mid-write; a damaged file
// reads as defaults.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "support/GameHarness.h"

namespace {

TEST(Prefs, ValuesSurviveARestart) {
  mltest::TempDir dir;
  {
    // The inner scope destroys this first game before the second opens the same folder, so the
    // values read below have to come from disk. `dir` is declared outside it and outlives both
    // games.
    mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false, .dataDir = dir.path()}};
    ml::Prefs::SetInt("isMusic", 0);
    ml::Prefs::SetInt("key with spaces\nand a newline %", 7);
  }
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false, .dataDir = dir.path()}};
  EXPECT_EQ(ml::Prefs::GetInt("isMusic", 1), 0);
  EXPECT_EQ(ml::Prefs::GetInt("key with spaces\nand a newline %"), 7);
  EXPECT_FALSE(ml::Prefs::HasKey("Rated"));
  EXPECT_EQ(ml::Prefs::GetInt("Rated", -1), -1);
}

TEST(Prefs, DamagedFileReadsAsDefaultsWithOneErrorLine) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  std::ofstream(ml::Prefs::FilePath()) << "1 isMusic\nnot a number\n";
  ml::Prefs::Reload();
  // Cleared after the reload, so the two lines counted below come from the reads themselves, and
  // the second read adds none.
  ml::Log::ClearCaptured();
  EXPECT_EQ(ml::Prefs::GetInt("isMusic", 5), 5);
  EXPECT_EQ(ml::Prefs::GetInt("isSound", 5), 5);
  auto lines = ml::Log::Captured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, ml::Log::Level::Error);
  EXPECT_NE(lines[0].text.find("prefs.txt are damaged at line 2"), std::string::npos);
  // Kept for support, like a damaged save, before the defaults are written over it.
  EXPECT_EQ(lines[1].level, ml::Log::Level::Info);
  EXPECT_NE(lines[1].text.find("kept as"), std::string::npos);
  ml::Prefs::SetInt("isMusic", 0);
  std::ifstream kept(ml::Prefs::FilePath() + ".damaged");
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, "1 isMusic\nnot a number\n");
}

TEST(Prefs, ACrashMidWriteNeverLosesThePreviousValues) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  ml::Prefs::SetInt("counter", 0);
  std::mt19937 rng(42);
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot return into the test runner or destroy its
      // copy of the parent's harness; only the kill ends it.
      for (int i = 1;; ++i) {
        ml::Prefs::SetInt("counter", i);
        ml::Prefs::SetInt("padding" + std::to_string(i % 50), i);
      }
    }
    // Waits 1 to just under 21 ms, so the kill lands at varying points of the child's writes.
    usleep(1000 + rng() % 20000);
    kill(child, SIGKILL);
    // Once this returns the child is gone and can no longer change the file being read.
    waitpid(child, nullptr, 0);
    ml::Prefs::Reload();
    ml::Log::ClearCaptured();
    int counter = ml::Prefs::GetInt("counter", -1);
    // Each child counts from 1 again and may die before its first write, so the value can drop
    // between rounds; only the fallback -1 would mean a lost value.
    EXPECT_GE(counter, 0) << "round " << round;
    EXPECT_TRUE(ml::Log::Captured().empty()) << ml::Log::Captured()[0].text;
  }
}

// The settings' override in the data folder, deeply nested but under the size cap: the game
// starts on the assets' settings with one error line, at any depth.
TEST(Settings, ADeeplyNestedOverrideFallsBackToTheDefaultsWithOneLine) {
  for (const std::size_t depth : {33u, 50000u, 150000u}) {
    mltest::TempDir dir;
    {
      std::ofstream out(dir.path() / "settings.json");
      // The object's own brace is one level, so depth 33 is 32 nested arrays inside it.
      out << R"({"productName": )" << std::string(depth - 1, '[') << std::string(depth - 1, ']')
          << "}";
    }
    ml::Settings::Reload();
    ml::Log::ClearCaptured();
    mltest::GameHarness game{mltest::HarnessOptions{.dataDir = dir.path()}};
    game.Step(3);
    EXPECT_EQ(ml::Settings::GetString("productName"), "Missing Line") << depth;
    EXPECT_EQ(ml::Settings::GetString("ads.coinUnit"), "local/rewarded/coin") << depth;
    int lines = 0;
    for (const auto& line : ml::Log::Captured())
      lines += line.level == ml::Log::Level::Error && line.text.starts_with("Settings ") &&
               line.text.find("levels deep") != std::string::npos;
    EXPECT_EQ(lines, 1) << depth;
    ml::Settings::Reload();
  }
}

}  // namespace
