// The home scene, played through taps: Play opens the newest level, the level picker opens
// the playable levels and refuses the locked ones, the videos set their reward, the level
// screen leads home, every pop-up and panel takes the touches meant for the controls under it,
// the claim button's word goes with it, the room keeps its shape on a tall phone, and every
// scene load is logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "economy/AdManager.h"
#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "persistence/SaveSystem.h"
#include "platform/Downloads.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/ScrollSnapRect.h"

namespace {

class Home : public ::testing::Test {
 protected:
  void Open(int coins, std::vector<int> playable) {
    h.WriteSave({.savedInt = coins, .savedList = std::move(playable)});
    // Today's daily reward is claimed, so its calendar does not open over the home screen.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
  }
  // Shows the picker on the page of `level` and waits for the glide to end.
  void PickerOn(int level) {
    ASSERT_TRUE(h.TapObject("LevelsButton"));
    h.Step();
    auto* pages = h.Find("LevelPages")->GetComponent<levels::ScrollSnapRect>();
    pages->SetPage((level - 1) / 10);
    h.Step();
  }
  std::string Text(std::string_view path) { return h.Find(path)->GetComponent<ml::Text>()->text; }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(Home, PlayOpensTheNewestLevelAndSaysWhichOne) {
  Open(0, {1, 2, 3});
  EXPECT_TRUE(mltest::GameHarness::Logged("Scene 1: home"));
  EXPECT_EQ(Text("Canvas/PlayButton/Level"), "Level 3");
  ASSERT_TRUE(h.TapObject("PlayButton"));
  h.StepSeconds(0.1f);  // Play acts a tenth after the press
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::LevelBuildIndex(3));
  EXPECT_TRUE(mltest::GameHarness::Logged("Scene 4: Level 3"));
}

TEST_F(Home, ThePickerOpensPlayableLevelsAndRefusesLockedOnes) {
  Open(35, {1, 2, 3});
  PickerOn(1);
  EXPECT_EQ(Text("PickerCoinText"), "35");
  ASSERT_TRUE(h.TapObject("Level4")) << "a locked level's button is still there";
  h.Step(2);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex) << "level 4 is locked";
  ASSERT_TRUE(h.TapObject("Level2"));
  h.StepSeconds(0.1f);  // a level button acts a tenth after the tap
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::LevelBuildIndex(2));
}

TEST_F(Home, ClosingThePickerMovesItOffTheScreen) {
  Open(0, {1});
  PickerOn(1);
  ASSERT_TRUE(h.ScreenPointOf("Level1"));
  ASSERT_TRUE(h.TapObject("CloseLevels"));
  h.Step();
  EXPECT_GT(h.ScreenPointOf("Level1")->x, static_cast<float>(h.size().w))
      << "the picker is off to the right";
  EXPECT_TRUE(h.TapObject("PlayButton"));
}

TEST_F(Home, TheVideoButtonsAskForTheirRewards) {
  Open(0, {1});
  const struct {
    const char* button;
    int kind;
  } cases[] = {{"CoinVideoButton", 1}, {"GiftVideoButton", 2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(h.TapObject(c.button)) << c.button;
    h.StepSeconds(0.1f);  // a video button acts a tenth after the press
    h.Step();
    EXPECT_EQ(economy::AdManager::instance->rewardedAdsIndex, c.kind) << c.button;
    // A video still loading: the no-video pop-up; its OK closes it.
    if (h.Shown("PopUpNoReward")) {
      ASSERT_TRUE(h.TapObject("Canvas/PopUpNoReward/Card/Close"));
      h.Step();
    }
    // A video that had loaded plays at once over the screen: close it, as a player would,
    // before the next button (on a fast machine the videos are ready before the first tap).
    for (int i = 0; i < 600 && h.Find("RewardedAdOverlay"); ++i) {
      h.StepSeconds(0.1f);
      h.TapObject("RewardedAdOverlay/Close");
    }
    ASSERT_EQ(h.Find("RewardedAdOverlay"), nullptr) << c.button;
  }
}

// Whether `obj` is `root` or inside it.
bool Within(const ml::GameObject* obj, const ml::GameObject* root) {
  for (; obj; obj = obj->parent())
    if (obj == root) return true;
  return false;
}

TEST_F(Home, WithSettingsOpenPlayStaysPut) {
  Open(0, {1, 2});
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  ASSERT_TRUE(h.Shown("SettingsPanel"));
  ASSERT_TRUE(h.TapObject("PlayButton"));
  h.Step(10);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex) << "Play under the veil";
  EXPECT_TRUE(h.Shown("SettingsPanel"));
  ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/Close"));
  h.Step();
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  ASSERT_TRUE(h.TapObject("PlayButton"));
  h.Step(10);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::LevelBuildIndex(2));
}

// Each pop-up and panel of the home screen, once open, is what a touch on any home control
// reaches.
TEST_F(Home, EveryOpenPanelCoversTheHomeControls) {
  const char* controls[] = {"SettingsButton",  "DailyButton",     "ShareSlot",
                            "CoinVideoButton", "GiftVideoButton", "DecorShopButton",
                            "PlayButton",      "LevelsButton",    "ChaptersButton"};
  const struct {
    const char* panel;
    std::vector<const char*> taps;  // empty: the back key
  } cases[] = {
      {"SettingsPanel", {"SettingsButton"}},
      {"DailyReward", {"DailyButton"}},
      {"homeDecorPanel", {"DecorShopButton"}},
      {"skinPanel", {"DecorShopButton", "InkButton"}},
      {"levelPicker", {"LevelsButton"}},
      {"ChapterPanel", {"ChaptersButton"}},
      {"QuitPrompt", {}},
  };
  for (const auto& c : cases) {
    Open(0, {1, 2});
    std::vector<ml::Vec2> points;
    for (const char* control : controls) {
      auto p = h.ScreenPointOf(control);
      ASSERT_TRUE(p) << control;
      points.push_back(*p);
    }
    if (c.taps.empty()) h.Key(ml::Key::Escape);
    for (const char* tap : c.taps) {
      ASSERT_TRUE(h.TapObject(tap)) << c.panel << " via " << tap;
      h.StepSeconds(0.6f);  // the slides and the daily reward's growth end
    }
    h.Step();
    const ml::GameObject* panel = h.Find(c.panel);
    ASSERT_TRUE(panel && panel->activeInHierarchy()) << c.panel;
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_TRUE(Within(ml::EventSystem::current().Raycast(points[i]), panel))
          << controls[i] << " is live over " << c.panel;
  }
}

// The claim button's word goes with its button: on the card after a claim, while the panel
// closes, and when it is opened again the same day, no "Claim" is drawn without its button.
TEST_F(Home, TheClaimWordGoesWithItsButton) {
  h.WriteSave({.savedList = {1}});
  h.engine().LoadSceneNow(rules::kHomeBuildIndex);
  h.StepSeconds(0.6f);  // a claim is due: the calendar opens by itself
  const ml::Image& button = *h.Find("ClaimButton")->GetComponent<ml::Image>();
  const ml::Text& word =
      *h.Find("Canvas/DailyReward/dailyPanel/ClaimButton/Caption")->GetComponent<ml::Text>();
  ASSERT_GT(button.drawnColor().a, 0.5f);
  EXPECT_GT(word.drawnColor().a, 0.5f);
  ASSERT_TRUE(h.TapObject("ClaimButton"));
  for (int frame = 0; frame < 100; ++frame) {  // the claim, the coins, the panel closing
    h.Step();
    EXPECT_LE(word.drawnColor().a, button.drawnColor().a + 0.01f) << "frame " << frame;
  }
  ASSERT_TRUE(h.TapObject("DailyButton"));
  h.StepSeconds(0.6f);
  EXPECT_EQ(button.drawnColor().a, 0.0f) << "claimed today";
  EXPECT_EQ(word.drawnColor().a, 0.0f);
}

TEST_F(Home, TheLevelScreenSettingsLeadHome) {
  Open(0, {1});
  ASSERT_TRUE(h.TapObject("PlayButton"));
  h.StepSeconds(0.1f);  // Play acts a tenth after the press
  h.Step(3);
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  h.Step();
  ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/Home"));
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kHomeBuildIndex);
}

// Where the host offers downloads (the web page, where the player cannot open the data
// folder), a save the game could not read is kept aside and offered in the settings; the
// download hands over the kept bytes. A host without downloads (the desktop) offers nothing.
TEST_F(Home, TheSettingsOfferAKeptDamagedSaveWhereTheHostDownloads) {
  const std::string damaged = "not a save at all";
  for (const bool downloads : {false, true}) {
    SCOPED_TRACE(downloads ? "a host with downloads" : "a host without");
    for (const auto& kept : ml::KeptCopies(h.dataDir())) std::filesystem::remove(kept);
    { std::ofstream(persistence::SaveSystem::SavePath(), std::ios::binary) << damaged; }
    std::vector<std::pair<std::string, std::string>> handed;
    if (downloads)
      h.engine().Add<ml::FileDownloads>().download = [&](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        handed.emplace_back(file.filename().string(),
                            std::string(std::istreambuf_iterator<char>(in), {}));
        return true;
      };
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kStartBuildIndex);
    h.StepSeconds(0.5f);
    ASSERT_EQ(ml::KeptCopies(h.dataDir()).size(), 1u) << "the damaged save is kept aside";
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    ASSERT_TRUE(h.TapObject("SettingsButton"));
    h.Step();
    EXPECT_EQ(h.Shown("Canvas/SettingsPanel/Card/DownloadKept"), downloads);
    if (!downloads) continue;
    if (std::getenv("ML_TEST_SCREENSHOTS")) h.SaveCapture("settings-download-kept.png");
    ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/DownloadKept"));
    h.Step();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, ml::KeptCopies(h.dataDir()).front().filename().string());
    EXPECT_EQ(handed[0].second, damaged);
  }
}

// The room's pictures keep the shape they are drawn in on a phone taller than them: the room
// stands on the bottom of the screen and the chosen wall goes on above it, up to the top.
TEST(HomeRoom, KeepsItsShapeOnATallPhoneAndTheChosenWallGoesOnAbove) {
  for (ml::Size size :
       {ml::Size{540, 960}, ml::Size{1080, 2340}, ml::Size{390, 844}, ml::Size{1170, 2532}}) {
    SCOPED_TRACE(size.h);
    mltest::GameHarness h{mltest::HarnessOptions{.size = size, .loadScene = false}};
    h.WriteSave({.savedInt = 100, .savedList = {1}});
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
    auto bounds = [&](const char* name) {
      return h.Find(name)->GetComponent<ml::RectTransform>()->screenBounds();
    };
    for (const char* piece : {"wallObj", "floorObj", "windowObj", "carpetObj", "sofaObj"}) {
      const ml::Rect b = bounds(piece);
      EXPECT_NEAR(b.h / b.w, 1920.0f / 1080.0f, 0.01f) << piece;
      EXPECT_NEAR(b.y, 0.0f, 1.0f) << piece << " stands on the bottom";
    }
    const ml::Rect wall = bounds("wallObj");
    const ml::Rect above = bounds("wallAbove");
    EXPECT_LE(above.y, wall.y + wall.h) << "the strip starts where the room ends";
    EXPECT_GE(above.y, wall.y + wall.h - 5.0f) << "or a little below, over its top edge";
    EXPECT_GE(above.y + above.h, static_cast<float>(size.h)) << "and reaches the top";
    if (size.h > 2 * size.w) {
      // Where they meet no row of the clear colour shows: down a column clear of the
      // controls, every pixel around the room's top edge is the wall's light colour.
      int w = 0, rows = 0;
      const std::vector<uint8_t> rgb = h.Capture(w, rows);
      const int seam = rows - static_cast<int>(std::lround(wall.y + wall.h));
      const int x = w * 35 / 100;
      for (int y = std::max(0, seam - 4); y <= std::min(rows - 1, seam + 4); ++y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3;
        ASSERT_GT(rgb.size(), at + 2);
        EXPECT_GT(rgb[at] + rgb[at + 1] + rgb[at + 2], 3 * 200) << "a dark row at y " << y;
      }
    }

    // Bought and chosen in the shop, another wall goes on above the room too.
    ASSERT_TRUE(h.TapObject("DecorShopButton"));
    h.StepSeconds(0.6f);
    ASSERT_TRUE(h.TapObject("Canvas/homeDecorPanel/homeDecorList/WallRow/WallItem2/Buy"));
    h.StepSeconds(0.3f);
    ASSERT_TRUE(h.TapObject("ClosehomeDecorPanel"));
    h.StepSeconds(0.6f);
    EXPECT_EQ(h.Find("wallAbove")->GetComponent<ml::Image>()->sprite.path,
              "art/room/wall-2-above.svg");
    if (size.h > 2 * size.w) {
      // The top left corner, clear of the controls, shows the wall's top colour.
      int w = 0, rows = 0;
      const std::vector<uint8_t> rgb = h.Capture(w, rows);
      const size_t at = (static_cast<size_t>(8) * static_cast<size_t>(w) + 8) * 3;
      ASSERT_GT(rgb.size(), at + 2);
      EXPECT_NEAR(rgb[at], 0xF0, 3);
      EXPECT_NEAR(rgb[at + 1], 0xEA, 3);
      EXPECT_NEAR(rgb[at + 2], 0xFA, 3);
    }
  }
}

}  // namespace
