// The level screen and its HUD, played through taps: moving on, the hint, the skip, the coin
// counter, the rating pop-up and the settings toggles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "gameplay/LevelFixture.h"
#include "persistence/PlayerSettings.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/services/RewardedAdOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/level/LevelScreen.h"

namespace {

using fixture::Hud;
using fixture::Save;

bool Has(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
std::string CoinLabel(mltest::GameHarness& h) {
  return h.Find("CoinText")->GetComponent<ml::Text>()->text;
}

class LevelScreen : public ::testing::Test {
 protected:
  // Levels are the fixture at every index from 2 to 12, so that moving on lands in one.
  void Boot(int buildIndex, int coins = 0, std::vector<int> playable = {1}) {
    h.WriteSave({.savedInt = coins, .savedList = std::move(playable)});
    for (int i = 2; i <= 12; ++i)
      if (i != buildIndex) fixture::Boot(h, i);
    fixture::Boot(h, buildIndex);
  }
  levels::LevelScreen& Screen() { return fixture::LevelScreen(h); }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(LevelScreen, NextLevelWaitsHalfASecondAndADoubleTapMovesOnOnce) {
  Boot(4);
  fixture::DrawSolution(h);
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.TapObject("NextLevel"));
  // A second tap 0.2 s later, while the first load is pending.
  h.StepSeconds(0.2f);
  ASSERT_TRUE(h.TapObject("NextLevel"));
  EXPECT_EQ(h.engine().activeSceneIndex(), 4) << "still here before 0.5 s";
  h.StepSeconds(0.4f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 5) << "one level on, not two";
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 5);
}

TEST_F(LevelScreen, AMoveCutShortByHidingTheScreenLeavesNextWorkingOneLevelOn) {
  Boot(4);
  fixture::DrawSolution(h);
  h.StepSeconds(1.0f);
  ASSERT_TRUE(h.TapObject("NextLevel"));
  // The screen's object is hidden inside the wait, which ends its load routine.
  ml::GameObject& screen = Screen().gameObject();
  h.StepSeconds(0.2f);
  screen.SetActive(false);
  h.Step();
  screen.SetActive(true);
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 4) << "the cut-short move loaded nothing";
  EXPECT_EQ(Screen().levelNo, 4);
  ASSERT_TRUE(h.TapObject("NextLevel"));
  h.StepSeconds(0.6f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 5) << "one level on, not two";
}

TEST_F(LevelScreen, AfterAWinABigCentredNextAndNothingThatCanNoLongerAct) {
  Boot(4, 50);
  EXPECT_EQ(h.Find("Eraser"), nullptr) << "no eraser on the level screen";
  for (const char* control : {"HintButton", "CoinVideoButton", "SkipVideoButton"})
    EXPECT_TRUE(h.Shown(control)) << control;
  fixture::DrawSolution(h);
  ASSERT_TRUE(h.WaitUntilShown("NextLevel", 1.0f));
  for (const char* control : {"HintButton", "CoinVideoButton", "SkipVideoButton"}) {
    EXPECT_FALSE(h.Shown(control)) << control;
    EXPECT_FALSE(h.TapObject(control)) << control;
  }
  EXPECT_EQ(Save().coins, 50) << "nothing bought by a tap where the hint was";
  // Centred across the screen, and wider than a third of it.
  const ml::Vec2 at = *h.ScreenPointOf("NextLevel");
  EXPECT_NEAR(at.x, static_cast<float>(h.size().w) * 0.5f, 1.0f);
  auto* rect = h.Find("NextLevel")->GetComponent<ml::RectTransform>();
  EXPECT_GT(rect->sizeDelta.x, 1080.0f / 3.0f);
  EXPECT_TRUE(h.Shown("RestartButton")) << "playing it again still works";
  if (std::getenv("ML_TEST_SCREENSHOTS")) h.SaveCapture("level-won-next.png");
}

TEST_F(LevelScreen, RestartReloadsTheSameLevel) {
  Boot(4);
  ASSERT_TRUE(h.TapObject("RestartButton"));
  h.Step();
  EXPECT_EQ(h.engine().activeSceneIndex(), 4);
  EXPECT_FALSE(fixture::Collector(h).IsChange);
}

TEST(LevelScreenHint, AHintCostsTwentyCoins) {
  for (auto [coins, bought] : {std::pair{20, true}, {19, false}}) {
    mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
    game.WriteSave({.savedInt = coins, .savedList = {1}});
    fixture::Boot(game, 3);
    ASSERT_TRUE(game.TapObject("HintButton"));
    game.StepSeconds(0.1f);  // the hint acts a tenth after the press
    game.Step();
    EXPECT_EQ(game.Shown("hintImage"), bought) << coins;
    EXPECT_EQ(game.Shown("HintButton"), !bought) << coins;
    EXPECT_EQ(game.Shown("PopUpNoMoney"), !bought) << coins;
    EXPECT_EQ(Hud().isPause, !bought) << coins;
    EXPECT_EQ(Save().coins, bought ? 0 : 19) << coins;
    auto saved = game.ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->savedInt, bought ? 0 : 19) << "the balance on disk";
    // The label shows "0" at once at a balance of 0, though the counter has not moved.
    EXPECT_EQ(CoinLabel(game), bought ? "0" : "19") << coins;
  }
  // A level with no hint picture offers no hint to pay for.
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  game.WriteSave({.savedInt = 40, .savedList = {1}});
  fixture::Boot(game, 3, {.hint = false});
  EXPECT_FALSE(game.Shown("HintButton"));
  EXPECT_FALSE(game.TapObject("HintButton"));
  EXPECT_EQ(Save().coins, 40);
}

TEST_F(LevelScreen, ABoughtHintStaysBoughtForItsLevelUntilItIsWon) {
  Boot(3, 50);
  ASSERT_TRUE(h.TapObject("HintButton"));
  h.StepSeconds(0.2f);
  ASSERT_TRUE(h.Shown("hintImage"));
  EXPECT_EQ(Save().coins, 30);
  EXPECT_EQ(ml::Prefs::GetInt("HintBoughtLevel2", 0), 1);
  // Restarted, and left for another level and come back: shown at once, nothing charged.
  ASSERT_TRUE(h.TapObject("RestartButton"));
  h.Step(2);
  EXPECT_TRUE(h.Shown("hintImage"));
  EXPECT_FALSE(h.Shown("HintButton"));
  h.engine().LoadSceneNow(4);
  h.Step(2);
  EXPECT_FALSE(h.Shown("hintImage")) << "bought for level 2 only";
  EXPECT_TRUE(h.Shown("HintButton"));
  h.engine().LoadSceneNow(3);
  h.Step(2);
  EXPECT_TRUE(h.Shown("hintImage"));
  EXPECT_FALSE(h.Shown("HintButton"));
  EXPECT_EQ(Save().coins, 30);
  // A win uses it up: the next visit sells it again.
  fixture::DrawSolution(h);
  EXPECT_FALSE(ml::Prefs::HasKey("HintBoughtLevel2"));
  ASSERT_TRUE(h.TapObject("RestartButton"));
  h.Step(2);
  EXPECT_FALSE(h.Shown("hintImage"));
  EXPECT_TRUE(h.Shown("HintButton"));
  EXPECT_EQ(Save().coins, 30);
}

TEST(LevelScreenSkip, RecordsTheLevelAndMovesOnExceptAtTheTenthLevel) {
  struct Case {
    int buildIndex;
    std::vector<int> playable;
    int coins;       // after the skip
    int sceneAfter;  // build index right after the skip
  };
  const Case cases[] = {
      {5, {1, 5}, 0, 6},  // already completed: nothing granted, next level at once
      {6, {1}, 0, 7},     // level 5 the first time: recorded, no coins, next level at once
      {11, {1}, 10, 11},  // level 10 the first time: 10 coins, stays for the pop-ups
  };
  for (const Case& c : cases) {
    mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
    game.WriteSave({.savedInt = 0, .savedList = c.playable});
    for (int i = 2; i <= 12; ++i) fixture::Boot(game, i);
    game.engine().LoadSceneNow(c.buildIndex);
    game.Step(2);
    fixture::LevelScreen(game).Skip();
    game.Step();
    EXPECT_EQ(Save().coins, c.coins) << c.buildIndex;
    EXPECT_TRUE(Has(Save().playableLevelList, c.buildIndex)) << c.buildIndex;
    EXPECT_EQ(game.engine().activeSceneIndex(), c.sceneAfter) << c.buildIndex;
    if (c.buildIndex == 11) {
      EXPECT_TRUE(game.Shown("coin10"));
      game.StepSeconds(1.6f);
      EXPECT_TRUE(game.Shown("PopUpWatchAds"));
      // Closing the suggestion at the tenth level opens the chapter-complete pop-up, whose
      // Continue moves on.
      ASSERT_TRUE(game.TapObject("Canvas/PopUpWatchAds/Card/NoThanks"));
      EXPECT_TRUE(game.Shown("PopUpCompleteChapter"));
      ASSERT_TRUE(game.TapObject("Canvas/PopUpCompleteChapter/Card/Continue"));
      game.StepSeconds(0.6f);
      EXPECT_EQ(game.engine().activeSceneIndex(), 12);
    }
  }
}

TEST_F(LevelScreen, TheCoinCounterMovesInProportionToItsTarget) {
  // 20 coins, then the first win of level 5 adds 10: the counter moves 0.4 x 30 = 12 coins a
  // second, from 20 to 30 in about 0.83 s.
  Boot(6, 20);
  EXPECT_EQ(CoinLabel(h), "20");
  fixture::DrawSolution(h);
  EXPECT_EQ(Save().coins, 30);
  h.StepSeconds(0.4f);
  EXPECT_NEAR(Hud().currentValue, 20.0f + 12.0f * 0.4f, 0.3f);
  EXPECT_EQ(CoinLabel(h), "25");
  h.StepSeconds(0.45f);
  EXPECT_FLOAT_EQ(Hud().currentValue, 30.0f);
  EXPECT_EQ(CoinLabel(h), "30");
  // A delayed count-up leaves the target alone for a whole second.
  Hud().StartRoutine(Hud().AddCoinIE(15.0f));
  h.StepSeconds(0.95f);
  EXPECT_FLOAT_EQ(Hud().designedValue, 30.0f);
  h.StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(Hud().designedValue, 45.0f);
}

TEST_F(LevelScreen, RatingStarsFollowTheTableAndSubmitOpensTheStoreLinkFromTheSettings) {
  // The store link is a setting: a data folder's settings.json overrides the shipped one.
  {
    std::ofstream(h.dataDir() / "settings.json")
        << R"({"store": {"link": "https://example.test/ml"}})";
    ml::Settings::Reload();
  }
  std::vector<std::string> opened;
  h.engine().urlOpener = [&](const std::string& url) { opened.push_back(url); };
  Boot(7);
  fixture::DrawSolution(h);
  h.StepSeconds(0.6f);
  ASSERT_TRUE(h.Shown("rateUs"));
  struct Case {
    int star;
    int alpha[5];
    bool store;
  };
  const Case cases[] = {
      {0, {0, 255, 255, 255, 255}, false}, {1, {0, 50, 255, 255, 255}, false},
      {2, {0, 0, 0, 255, 255}, false},     {3, {0, 0, 0, 0, 255}, true},
      {4, {0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(h.TapObject(fmt::format("Canvas/rateUs/Card/Star{}", c.star)));
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(Hud().starImgs[static_cast<size_t>(i)]->color.a * 255.0f, c.alpha[i], 0.01f)
          << "star " << c.star << ", image " << i;
    EXPECT_EQ(Hud().gotoStore, c.store) << c.star;
  }
  // Two stars: "Rated" is written and nothing opens.
  ASSERT_TRUE(h.TapObject("Canvas/rateUs/Card/Star2"));
  ASSERT_TRUE(h.TapObject("Canvas/rateUs/Card/Submit"));
  EXPECT_EQ(ml::Prefs::GetInt("Rated", 0), 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(h.Shown("rateUs"));
  // Four stars open the store page.
  Hud().RatePopUP(3);
  Hud().GotoRate();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/ml"});
  ml::Settings::Reload();
}

TEST_F(LevelScreen, EachTogglePressFlipsItsSettingOnceAndShowingTheStoredStateFlipsNothing) {
  persistence::PlayerSettings::SetMusic(false);
  Boot(3);
  // Shown "on" while the setting is off; starting the scene changed no setting.
  auto toggle = [&](const char* name) { return h.Find(name)->GetComponent<ml::Toggle>(); };
  EXPECT_TRUE(toggle("MusicToggle")->isOn());
  EXPECT_FALSE(toggle("SoundToggle")->isOn());
  EXPECT_FALSE(persistence::PlayerSettings::MusicOn());
  EXPECT_TRUE(persistence::PlayerSettings::SoundOn());
  ASSERT_TRUE(h.TapObject("SettingsButton"));
  EXPECT_TRUE(h.Shown("SettingsPanel"));
  EXPECT_TRUE(Hud().isPause);
  struct Press {
    const char* toggle;
    const char* key;
    int after;
  };
  const Press presses[] = {{"Canvas/SettingsPanel/Card/MusicToggle", "isMusic", 1},
                           {"Canvas/SettingsPanel/Card/SoundToggle", "isSound", 0},
                           {"Canvas/SettingsPanel/Card/VibrateToggle", "isVibrate", 0},
                           {"Canvas/SettingsPanel/Card/SoundToggle", "isSound", 1}};
  for (const Press& p : presses) {
    ASSERT_TRUE(h.TapObject(p.toggle));
    EXPECT_EQ(ml::Prefs::GetInt(p.key, -1), p.after) << p.toggle;
  }
  ASSERT_TRUE(h.TapObject("Canvas/SettingsPanel/Card/Close"));
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  EXPECT_FALSE(Hud().isPause);
  // The back key opens the panel again and holds the game; a second press closes it.
  h.Key(ml::Key::Escape);
  EXPECT_TRUE(h.Shown("SettingsPanel"));
  EXPECT_TRUE(Hud().isPause);
  h.Key(ml::Key::Escape);
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  EXPECT_FALSE(Hud().isPause);
}

// The back key closes what is open on top, one press each, and opens the settings only over
// a bare screen.
TEST_F(LevelScreen, BackClosesTheTopmostPopUpBeforeItOpensTheSettings) {
  Boot(7);  // the rating level, with no coins
  ASSERT_TRUE(h.TapObject("HintButton"));
  h.StepSeconds(0.1f);  // the hint acts a tenth after the press
  ASSERT_TRUE(h.Shown("PopUpNoMoney"));
  h.Key(ml::Key::Escape);
  EXPECT_FALSE(h.Shown("PopUpNoMoney"));
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  EXPECT_FALSE(Hud().isPause) << "closed as its Close control does";

  fixture::DrawSolution(h);
  h.StepSeconds(0.6f);
  ASSERT_TRUE(h.Shown("rateUs"));
  h.Key(ml::Key::Escape);
  EXPECT_FALSE(h.Shown("rateUs"));
  EXPECT_FALSE(h.Shown("SettingsPanel")) << "not opened behind the rating pop-up";
  h.Key(ml::Key::Escape);
  EXPECT_TRUE(h.Shown("SettingsPanel"));
  // Two open at once (the rating pop-up is drawn over the settings): the upper one first.
  h.Find("rateUs")->SetActive(true);
  h.Key(ml::Key::Escape);
  EXPECT_FALSE(h.Shown("rateUs"));
  EXPECT_TRUE(h.Shown("SettingsPanel"));
  h.Key(ml::Key::Escape);
  EXPECT_FALSE(h.Shown("SettingsPanel"));
  EXPECT_FALSE(Hud().isPause);
}

TEST_F(LevelScreen, BackOverAPlayingVideoClosesItUnrewardedAndOpensNothingBehindIt) {
  Boot(3);
  bool watched = false, closed = false;
  auto* video = ml::RewardedAdOverlay::Open(h.engine(), "test/video", 5.0f);
  video->onWatched = [&] { watched = true; };
  video->onClosed = [&] { closed = true; };
  h.StepSeconds(1.0f);
  h.Key(ml::Key::Escape);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(watched) << "a video closed early grants nothing";
  EXPECT_EQ(h.Find("RewardedAdOverlay"), nullptr);
  EXPECT_FALSE(h.Shown("SettingsPanel"));
}

}  // namespace
