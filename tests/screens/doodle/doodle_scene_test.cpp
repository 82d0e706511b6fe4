// The doodle pad, played through touches: opened from the settings panel, it names each shape
// it suggests (V, W, M and 8) drawn from either end, quickly or slowly, with a finger's
// tremble, on a small and a tall phone; it shows names only, keeps the last shape when a stroke
// fits nothing, has no control that does nothing, and leads back to the scene it was opened
// from, by its control or the back key.

#include <gtest/gtest.h>

#include "economy/NewDailyReward.h"
#include "gameplay/Doodles.h"
#include "platform/LineRenderer.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"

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
    ASSERT_EQ(h.engine().activeSceneIndex(), rules::kDoodleBuildIndex);
  }
  std::string Text(std::string_view path) { return h.Find(path)->GetComponent<ml::Text>()->text; }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(Doodle, NamesEachShapeItSuggestsDrawnAsAFingerDrawsIt) {
  Boot(rules::kHomeBuildIndex);
  OpenFromSettings();
  EXPECT_TRUE(mltest::GameHarness::Logged("Scene 104: doodle"));
  for (const char* guide : {"GuideV", "GuideW", "GuideM", "Guide8"})
    EXPECT_TRUE(h.Shown(guide)) << guide;
  struct Case {
    const char* what;
    doodles::Path path;
    const char* name;
  };
  using doodles::Reversed;
  const Case cases[] = {
      {"V", doodles::V(), "V"},
      {"V from the right", Reversed(doodles::V()), "V"},
      {"W", doodles::W(), "W"},
      {"W from the right", Reversed(doodles::W()), "W"},
      {"M", doodles::M(), "M"},
      {"M from the right", Reversed(doodles::M()), "M"},
      {"8 from the top, to the left", doodles::EightFromTop(true), "8"},
      {"8 from the top, to the right", doodles::EightFromTop(false), "8"},
      {"8 from the top right", doodles::Eight(), "8"},
      {"quick 8", doodles::EightFromTop(true, 40), "8"},
      {"slow 8", doodles::EightFromTop(true, 400), "8"},
      {"slow V", doodles::Polyline({{100, 600}, {200, 400}, {300, 600}}, 80), "V"},
  };
  for (const Case& c : cases)
    for (bool tremble : {false, true}) {
      // Something else first, so that each case shows its own name.
      doodles::Draw(h, doodles::Diagonal());
      doodles::Draw(h, tremble ? doodles::Trembling(c.path) : c.path);
      h.Step();
      EXPECT_EQ(Text("ShapeName"), c.name) << c.what << (tremble ? ", trembling" : "");
      EXPECT_EQ(Text("Note"), "") << c.what;
    }
  EXPECT_EQ(h.Find("Pattern"), nullptr) << "no direction digits on the pad";
  // The ink of the last stroke stays on the paper.
  EXPECT_GT(h.Find("DoodleInk")->GetComponent<ml::LineRenderer>()->positionCount(), 50);

  // Straight across fits nothing: the last shape stays, and the pad says why.
  doodles::Draw(h, doodles::Horizontal());
  h.Step();
  EXPECT_EQ(Text("ShapeName"), "V");
  EXPECT_EQ(Text("Note"), "No shape fits that stroke; the last one stays.");
  // A zig-zag up the paper fits a pattern without a name: no digits, a question mark and a word
  // why.
  doodles::Draw(h, doodles::Polyline({{200, 340}, {300, 440}, {200, 540}, {300, 640}, {200, 740}}));
  h.Step();
  EXPECT_EQ(Text("ShapeName"), "?");
  EXPECT_EQ(Text("Note"), "That one has no name. Try a V, a W, an M or an 8.");

  ASSERT_TRUE(h.TapObject("Back"));
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex);
}

// On a tall phone the same shapes, drawn twice as large, read the same.
TEST(DoodleTall, NamesTheSuggestedShapesOnATallPhone) {
  mltest::GameHarness h{mltest::HarnessOptions{.size = {1080, 2340}, .loadScene = false}};
  h.engine().LoadSceneNow(rules::kDoodleBuildIndex);
  h.Step(3);
  auto doubled = [](doodles::Path p) {
    for (ml::Vec2& v : p) v = v * 2.0f + ml::Vec2{0, 200};
    return doodles::Trembling(p, 3.0f);
  };
  for (auto [path, name] : {std::pair{doodles::W(), "W"},
                            {doodles::M(), "M"},
                            {doodles::EightFromTop(true), "8"},
                            {doodles::V(), "V"}}) {
    doodles::Draw(h, doubled(path));
    h.Step();
    EXPECT_EQ(h.Find("ShapeName")->GetComponent<ml::Text>()->text, name);
  }
}

TEST_F(Doodle, FromALevelAgainStartsAfreshAndTheBackKeyLeadsBackToTheLevel) {
  const int level = rules::LevelBuildIndex(2);
  Boot(level);
  OpenFromSettings();
  doodles::Draw(h, doodles::V());
  h.Step();
  ASSERT_EQ(Text("ShapeName"), "V");

  // Nothing comes after the pad: there is no Next to tap.
  EXPECT_EQ(h.Find("Next"), nullptr);

  ASSERT_TRUE(h.TapObject("Again"));
  h.Step(2);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kDoodleBuildIndex);
  EXPECT_EQ(Text("ShapeName"), "?");

  h.Key(ml::Key::Escape);
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), level);
}

}  // namespace
