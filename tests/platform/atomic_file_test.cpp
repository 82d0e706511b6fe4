// The write observer: a storage that must copy each finished file further (the browser's)
// hears of every atomic write, the preference store's among them, failures included.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Prefs.h"
#include "support/GameHarness.h"

namespace {

// Checks what a write observer is told by installing a listener that copies each report into one
// global list. The fixture empties the list and installs the listener before each test, then
// uninstalls it afterwards, so reports do not carry over between tests. The tests write through
// WriteFileAtomically or Prefs and then compare the list with the file path, the result and the
// error text.
struct Heard {
  std::string path;
  bool ok;
  std::string error;
};
std::vector<Heard> g_heard;

void Listen(const std::filesystem::path& path, bool ok, const std::string& error) {
  g_heard.push_back({path.string(), ok, error});
}

class WriteObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    ml::SetWriteObserver(Listen);
  }
  void TearDown() override { ml::SetWriteObserver(nullptr); }
  mltest::TempDir dir;
};

TEST_F(WriteObserverTest, HearsEachWriteOnceItIsInPlace) {
  std::string error;
  auto file = dir.path() / "a.txt";
  ASSERT_TRUE(ml::WriteFileAtomically(file, std::string_view("one"), error)) << error;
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
  // The parent folder is missing, so the write fails at its temporary file, which is why the
  // reason names a.txt.tmp and not a.txt alone.
  auto file = dir.path() / "no such folder" / "a.txt";
  EXPECT_FALSE(ml::WriteFileAtomically(file, std::string_view("one"), error));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_FALSE(g_heard[0].ok);
  EXPECT_EQ(g_heard[0].error, error);
  EXPECT_NE(error.find("a.txt.tmp"), std::string::npos) << error;
}

TEST_F(WriteObserverTest, HearsThePreferenceStore) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false, .dataDir = dir.path()}};
  // Drops anything heard while the harness started, so what is found below comes from SetInt.
  g_heard.clear();
  ml::Prefs::SetInt("isMusic", 0);
  ASSERT_FALSE(g_heard.empty());
  // Looks at the last report only, so the test holds however many writes one SetInt causes.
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
