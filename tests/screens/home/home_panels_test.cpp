// The home screen's panels, played through taps: the decor shop shows every item uncovered with
// its price under it and the balance, and answers a tap it cannot take; the level picker marks
// won, newest and locked levels; the chapter slides take the back key after a slide was opened
// and look locked before their chapter is reached; a locked ink colour says what unlocks it;
// the calendar's controls are big enough for a finger.
//
// ML_TEST_SHOTS=folder writes the panels there as PNGs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "decor/InkColours.h"
#include "economy/NewDailyReward.h"
#include "gameplay/LevelFixture.h"
#include "platform/Prefs.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/ScrollSnapRect.h"
#include "screens/picker/ControlSlider.h"

namespace {

class HomePanels : public ::testing::Test {
 protected:
  void Open(int coins, std::vector<int> playable, ml::Size size = {540, 960}) {
    h.reset();  // one engine at a time
    h = std::make_unique<mltest::GameHarness>(mltest::HarnessOptions{
        .size = size, .loadScene = false, .playAspect = ml::kPortraitAspect});
    h->WriteSave({.savedInt = coins, .savedList = std::move(playable)});
    // Today's daily reward is claimed, so its calendar does not open over the home screen.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h->engine().LoadSceneNow(rules::kHomeBuildIndex);
    h->Step(2);
  }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("ML_TEST_SHOTS"))
      h->SaveCapture(std::string(dir) + "/" + name + ".png");
  }
  // A tap, and the time a tap takes to act and to free its place for the next one.
  void Tap(std::string_view path) {
    ASSERT_TRUE(h->TapObject(path)) << path;
    h->StepSeconds(0.6f);
  }
  ml::Rect Bounds(std::string_view path) {
    return h->Find(path)->GetComponent<ml::RectTransform>()->screenBounds();
  }
  std::string Text(std::string_view path) { return h->Find(path)->GetComponent<ml::Text>()->text; }

  std::unique_ptr<mltest::GameHarness> h;
};

const char* const kPieces[] = {"Wall", "Floor", "Window", "Carpet", "Sofa"};

TEST_F(HomePanels, TheShopShowsEachItemWithItsPriceUnderItAndTheBalance) {
  Open(150, {1, 2});
  Tap("DecorShopButton");
  Shot("shop");
  EXPECT_EQ(Text("ShopCoinText"), "150");
  for (const char* piece : kPieces)
    for (int i = 1; i < 4; ++i) {
      const std::string item =
          fmt::format("Canvas/homeDecorPanel/homeDecorList/{0}Row/{0}Item{1}", piece, i);
      SCOPED_TRACE(item);
      // Nothing is drawn over the picture: the buy button is clear and the price stands under it.
      EXPECT_EQ(h->Find(item + "/Buy")->GetComponent<ml::Image>()->drawnColor().a, 0.0f);
      const ml::Rect look = Bounds(item + "/Look"), price = Bounds(item + "/Buy/Price");
      EXPECT_LE(price.y + price.h, look.y + 0.5f) << "the price is under the picture";
      EXPECT_EQ(Text(item + "/Buy/Price/PriceText"), "100");
    }
  // Bought: the balance follows and the price goes.
  Tap("Canvas/homeDecorPanel/homeDecorList/SofaRow/SofaItem2/Buy");
  EXPECT_EQ(Text("ShopCoinText"), "50");
  EXPECT_EQ(h->Find("Canvas/homeDecorPanel/homeDecorList/SofaRow/SofaItem2/Buy"), nullptr);
  // One the player cannot afford answers with the pop-up over the shop, saying why.
  Tap("Canvas/homeDecorPanel/homeDecorList/WallRow/WallItem3/Buy");
  ASSERT_TRUE(h->Shown("PopUpNoMoney"));
  const ml::Rect card = Bounds("Canvas/PopUpNoMoney/Card");
  const ml::GameObject* top =
      ml::EventSystem::current().Raycast({card.x + card.w / 2, card.y + card.h / 2});
  ASSERT_TRUE(top);
  EXPECT_NE(top->name.find("Card"), std::string::npos) << "the pop-up is on top: " << top->name;
  EXPECT_NE(Text("Canvas/PopUpNoMoney/Card/Text").find("You have 50 coins"), std::string::npos);
  Shot("shop-no-money");
}

TEST_F(HomePanels, ALockedInkColourSaysWhatUnlocksItAndChoosingOneSoundsTheChoice) {
  // Levels 1 to 12 won: chapter 1 is finished, the second colour is open.
  Open(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  Tap("DecorShopButton");
  Tap("InkButton");
  EXPECT_EQ(Text("Canvas/skinPanel/skinList/Ink1/Name"), "Ocean");
  EXPECT_EQ(Text("Canvas/skinPanel/skinList/Ink2/Name"), "Finish chapter 2");
  EXPECT_EQ(Text("Canvas/skinPanel/skinList/Ink5/Name"), "Finish chapter 5");
  Tap("Canvas/skinPanel/skinList/Ink3");
  ASSERT_TRUE(h->Shown("InkNote")) << "a tap on a locked colour is answered";
  EXPECT_EQ(Text("InkNote"), "Finish chapter 3 to use Berry.");
  Shot("ink-locked");
  EXPECT_EQ(decor::ChosenInk(), 0) << "and chooses nothing";
  auto* sound = h->Find("Canvas/skinPanel/skinList")->GetComponent<ml::AudioSource>();
  ASSERT_TRUE(sound);
  EXPECT_FALSE(sound->isPlaying());
  ASSERT_TRUE(h->TapObject("Canvas/skinPanel/skinList/Ink1"));
  h->Step();
  EXPECT_EQ(decor::ChosenInk(), 1);
  EXPECT_TRUE(sound->isPlaying()) << "the choose sound";
}

TEST_F(HomePanels, ThePickerMarksWonNewestAndLockedLevels) {
  Open(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  Tap("LevelsButton");
  Shot("picker");
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE(level);
    const std::string b = fmt::format("Level{}", level);
    const bool won = level <= 12, newest = level == 13;
    EXPECT_EQ(h->Find(b)->Find("Star")->activeSelf(), won) << "a won level's star";
    EXPECT_EQ(h->Find(b)->Find(levels::kNewestMarkerName)->activeSelf(), newest);
    EXPECT_EQ(h->Find(b)->GetComponent<ml::Image>()->sprite.path,
              won      ? "art/home/level-done.svg"
              : newest ? "art/home/level-newest.svg"
                       : "art/home/level-locked.svg");
    EXPECT_EQ(h->Find(b)->GetComponent<ml::Animator>() != nullptr, newest) << "the newest beats";
  }
}

TEST_F(HomePanels, TheChapterSlidesTakeTheBackKeyAfterASlideWasOpenedAndLookLockedAhead) {
  Open(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  auto at = [&](const char* panel) {
    return h->Find(panel)->GetComponent<ml::RectTransform>()->anchoredPosition.x;
  };
  Tap("ChaptersButton");
  const std::string slides = "Canvas/ChapterPanel/ChapterView/Slides/";
  EXPECT_FALSE(h->Shown(slides + "Chapter2/Picture/Padlock"));
  EXPECT_TRUE(h->Shown(slides + "Chapter3/Picture/Padlock"));
  EXPECT_EQ(Text(slides + "Chapter3/Levels"), "Finish chapter 2 to open it");
  EXPECT_EQ(Text(slides + "Chapter2/Levels"), "Levels 11 to 20");
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "close control");
    if (at("ChapterPanel") > 1.0f) Tap("ChaptersButton");
    Tap(slides + "Chapter2");
    ASSERT_LT(at("levelPicker"), 1.0f) << "the slide opened the picker";
    // The picker is over the slides: its close control is what a tap there reaches.
    const ml::Rect close = Bounds("CloseLevels");
    EXPECT_EQ(ml::EventSystem::current().Raycast({close.x + close.w / 2, close.y + close.h / 2}),
              h->Find("CloseLevels"));
    if (byKey) {
      h->Key(ml::Key::Escape);
      h->StepSeconds(0.5f);
    } else {
      Tap("CloseLevels");
    }
    EXPECT_GT(at("levelPicker"), 1.0f) << "the picker closed";
    EXPECT_LT(at("ChapterPanel"), 1.0f) << "the slides are still there";
    h->Key(ml::Key::Escape);
    h->StepSeconds(0.5f);
    EXPECT_GT(at("ChapterPanel"), 1.0f) << "the next back closes the slides";
    EXPECT_FALSE(h->Shown("QuitPrompt"));
  }
}

// Every control a finger uses on the home screen, its panels and a level is at least about
// 9 mm: 48 pixels on a 540-wide phone.
TEST_F(HomePanels, EveryControlIsBigEnoughForAFinger) {
  std::vector<std::string> small;
  auto check = [&](const std::string& where) {
    for (ml::Selectable* c : h->engine().FindAll<ml::Selectable>()) {
      if (!c->gameObject().activeInHierarchy() || dynamic_cast<ml::Scrollbar*>(c)) continue;
      const ml::Rect b = c->gameObject().GetComponent<ml::RectTransform>()->screenBounds();
      // A panel shrunk to nothing while closed (the calendar) shows no control.
      if (b.w <= 0.0f || b.h <= 0.0f) continue;
      if (b.w < 47.5f || b.h < 47.5f)
        small.push_back(
            fmt::format("{}: {} is {:.0f} x {:.0f}", where, c->gameObject().name, b.w, b.h));
    }
  };
  // A claim is due: the calendar opens by itself over the home screen.
  h.reset();
  h = std::make_unique<mltest::GameHarness>(mltest::HarnessOptions{.loadScene = false});
  h->WriteSave({.savedInt = 0, .savedList = {1, 2}});
  h->engine().LoadSceneNow(rules::kHomeBuildIndex);
  h->StepSeconds(0.6f);
  ASSERT_TRUE(h->Shown("DailyReward"));
  check("calendar");
  Open(0, {1, 2});
  check("home");
  for (const char* panel : {"DecorShopButton", "InkButton"}) {
    Tap(panel);
    check(panel);
  }
  Open(0, {1, 2});
  Tap("SettingsButton");
  check("settings");
  Open(0, {1, 2});
  Tap("ChaptersButton");
  check("chapters");
  h->engine().LoadSceneNow(rules::LevelBuildIndex(2));
  h->Step(2);
  check("level");
  EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);
}

}  // namespace
