// The frame-rate label: a steady 60 frames a second shows "FPS: 60" once the smoothing has
// settled, and more at first while the smoothed duration climbs from 0.

#include <gtest/gtest.h>

#include <fstream>

#include "gameplay/LevelFixture.h"
#include "platform/Settings.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "shell/ShowFps.h"

namespace {

// A missing label comes back as text, so a failed lookup shows up in the comparison instead of as
// a null dereference.
std::string Label(mltest::GameHarness& h) {
  ml::GameObject* label = h.Find("FpsCounter/FpsLabel");
  return label ? label->GetComponent<ml::Text>()->text : "(no label)";
}

// The flag is static and outlives a test; the destructor clears it even when an ASSERT returns
// early.
struct FlagOn {
  FlagOn() { shell::ShowFps::requestedByFlag = true; }
  ~FlagOn() { shell::ShowFps::requestedByFlag = false; }
};

TEST(ShowFps, ASteadySixtyShowsSixtyOnceSettledAndMoreAtFirst) {
  FlagOn flag;
  mltest::GameHarness h(mltest::HarnessOptions{.loadScene = false});
  ASSERT_NE(shell::ShowFps::AddIfRequested(h.engine()), nullptr);
  h.Step(1, 1.0f / 60.0f);
  // One frame of 1/60 s moves the smoothed duration from 0 to 1/600 s, whose inverse is 600.
  EXPECT_EQ(Label(h), "FPS: 600") << "a tenth of the way from 0";
  h.Step(4, 1.0f / 60.0f);
  EXPECT_NE(Label(h), "FPS: 60");
  h.Step(200, 1.0f / 60.0f);
  EXPECT_EQ(Label(h), "FPS: 60");
  h.Step(200, 1.0f / 30.0f);
  EXPECT_EQ(Label(h), "FPS: 30");

  // It stays over the scenes, once.
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.Step(2, 1.0f / 30.0f);
  EXPECT_EQ(h.engine().FindAll<shell::ShowFps>().size(), 1u);
  EXPECT_EQ(Label(h), "FPS: 30");
}

TEST(ShowFps, AFrameOfNoTimeShowsNoRateRatherThanADivisionByZero) {
  EXPECT_EQ(shell::ShowFps::Rate(0.0f), 0);
  // The inverse, about 1e30, does not fit an int, so the largest int is expected.
  EXPECT_EQ(shell::ShowFps::Rate(1e-30f), std::numeric_limits<int>::max());
  EXPECT_EQ(shell::ShowFps::Rate(1.0f / 59.5f), 60);
}

TEST(ShowFps, OnlyWhenTheFlagOrTheSettingAsks) {
  {
    // The inner scope destroys this harness before the next one sets the process-wide data folder.
    mltest::GameHarness h(rules::kHomeBuildIndex);
    h.Step(2);
    EXPECT_EQ(h.Find("FpsCounter"), nullptr);
  }
  mltest::GameHarness h(mltest::HarnessOptions{.loadScene = false});
  std::ofstream(h.dataDir() / "settings.json") << R"({"debug": {"showFps": 1}})";
  // The file must be written before this reload, and the reload must precede the scene load.
  ml::Settings::Reload();
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.Step(2);
  EXPECT_NE(h.Find("FpsCounter"), nullptr);
  // Removing the file before reloading keeps showFps out of later tests.
  std::filesystem::remove(h.dataDir() / "settings.json");
  ml::Settings::Reload();
}

}  // namespace
