// The doodle pad, played through touches: opened from the settings panel, it names a drawn
// V, W and 8 and shows their codes, keeps the last shape when a stroke fits nothing, and
// leads back to the scene it was opened from, by its control or the back key.

#include <gtest/gtest.h>

#include "economy/NewDailyReward.h"
#include "gameplay/Doodles.h"
#include "levels/LevelNumbers.h"
#include "platform/LineRenderer.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

class Doodle : public ::testing::Test {
 protected:
  void Boot(int buildIndex) {
    h.WriteSave({.savedInt = 0, .savedList = {1, 2}});
    // Today's daily reward is claimed, so its calendar does not open over the home screen.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(buildIndex);
    h.Step(3);
  }
  // Opens the settings and taps the pencil in their corner.
  void OpenFromSettings() {
    ASSERT_TRUE(h.TapObject("SettingsButton"));
    h.Step();
    ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/Doodle"));
    h.Step(2);
    ASSERT_EQ(h.engine().activeSceneIndex(), levels::kDoodleBuildIndex);
  }
  std::string Text(std::string_view path) { return h.Find(path)->GetComponent<ml::Text>()->text; }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(Doodle, NamesADrawnVWAndEight) {
  Boot(levels::kHomeBuildIndex);
  OpenFromSettings();
  EXPECT_TRUE(mltest::GameHarness::Logged("Scene 104: doodle"));
  struct Case {
    doodles::Path path;
    const char* name;
    const char* pattern;
  };
  const Case cases[] = {{doodles::V(), "V", "4 1 "},
                        {doodles::W(), "W", "4 1 4 1 "},
                        {doodles::Eight(), "8", "2 3 4 3 2 1 2 "}};
  for (const Case& c : cases) {
    doodles::Draw(h, c.path);
    h.Step();
    EXPECT_EQ(Text("ShapeName"), c.name);
    EXPECT_EQ(Text("Pattern"), c.pattern) << c.name;
    EXPECT_EQ(Text("Note"), "") << c.name;
  }
  // The ink of the last stroke stays on the paper.
  EXPECT_GT(h.Find("DoodleInk")->GetComponent<ml::LineRenderer>()->positionCount(), 100);

  // Straight across fits nothing: the 8 stays, and the pad says why.
  doodles::Draw(h, doodles::Horizontal());
  h.Step();
  EXPECT_EQ(Text("ShapeName"), "8");
  EXPECT_EQ(Text("Note"), "No shape fits that stroke; the last one stays.");

  ASSERT_TRUE(h.TapObject("Back"));
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), levels::kHomeBuildIndex);
}

TEST_F(Doodle, FromALevelAgainStartsAfreshAndTheBackKeyLeadsBackToTheLevel) {
  const int level = levels::LevelBuildIndex(2);
  Boot(level);
  OpenFromSettings();
  doodles::Draw(h, doodles::V());
  h.Step();
  ASSERT_EQ(Text("ShapeName"), "V");

  // Nothing comes after the pad: Next is greyed out and a tap on it stays.
  auto* next = h.Find("Next")->GetComponent<ml::Button>();
  EXPECT_FALSE(next->interactable);
  h.TapObject("Next");
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), levels::kDoodleBuildIndex);
  EXPECT_EQ(Text("ShapeName"), "V");

  ASSERT_TRUE(h.TapObject("Again"));
  h.Step(2);
  EXPECT_EQ(h.engine().activeSceneIndex(), levels::kDoodleBuildIndex);
  EXPECT_EQ(Text("ShapeName"), "?");
  EXPECT_EQ(Text("Pattern"), "");

  h.Key(ml::Key::Escape);
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), level);
}

}  // namespace
