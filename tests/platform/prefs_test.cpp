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
#include "support/GameHarness.h"

namespace {

// The key pairs go through two games that share one data directory, so the second game can know
// them only from what the first left on disk.
TEST(Prefs, ValuesSurviveARestart) {
  mltest::TempDir dir;
  {
    mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false, .dataDir = dir.path()}};
    ml::Prefs::SetInt("isMusic", 0);
    // The stored text is line based, as the damaged file in the next test shows, so a key holding
    // a space, a newline and a percent sign must come back unchanged.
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
  // Clearing after Reload leaves only what the first GetInt logs, so both expected lines prove
  // that the file is read on demand and only once for the two keys.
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
  // A good value exists before the first kill, so reading -1 later can only mean that the counter
  // was lost.
  ml::Prefs::SetInt("counter", 0);
  std::mt19937 rng(42);
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, which keeps the child from returning into the test runner; SIGKILL
      // is what ends it.
      for (int i = 1;; ++i) {
        ml::Prefs::SetInt("counter", i);
        ml::Prefs::SetInt("padding" + std::to_string(i % 50), i);
      }
    }
    usleep(1000 + rng() % 20000);
    kill(child, SIGKILL);
    // The child must be gone before the parent reads. Reload is needed too, because after fork the
    // parent's memory knows nothing of the child's writes.
    waitpid(child, nullptr, 0);
    ml::Prefs::Reload();
    ml::Log::ClearCaptured();
    int counter = ml::Prefs::GetInt("counter", -1);
    EXPECT_GE(counter, 0) << "round " << round;
    EXPECT_TRUE(ml::Log::Captured().empty()) << ml::Log::Captured()[0].text;
  }
}

}  // namespace
