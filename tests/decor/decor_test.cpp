// The decor room and its shop on the home screen, played through taps: what a first run and
// an owned list show, buying with enough and too few coins, the price colours, the panels'
// slides, the ink colours, and owned or chosen items from a hand-edited save.

#include <gtest/gtest.h>

#include <string>

#include "decor/HomeDecor.h"
#include "decor/InkColours.h"
#include "economy/NewDailyReward.h"
#include "persistence/SaveSystem.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rules/LevelNumbers.h"
#include "support/GameHarness.h"

namespace {

using decor::HomeDecor;

// Runs the home screen's decor panels from prepared save records. Each test writes a record, loads
// the home scene so the room and shop build themselves from it, then taps objects by name or path
// and steps time forward for the delayed presses and slides. Results are read back from the live
// scene objects, the save on disk, the preferences or the captured log. Loading the scene again
// without writing a record stands for a restart, so whatever shows then was kept by the game
// itself.
constexpr const char* kPieces[] = {"Wall", "Floor", "Window", "Sofa", "Carpet"};

class Decor : public ::testing::Test {
 protected:
  // An empty savedList is filled with 1, so a test can name just the fields it cares about. The
  // record must be written before the scene loads, as the room takes its look from it.
  void Open(persistence::SaveData record) {
    if (record.savedList.empty()) record.savedList = {1};
    h.WriteSave(record);
    Reopen();
  }
  // Writes no save, so when called alone it shows what the last visit left on disk.
  void Reopen() {
    // Today's daily reward is claimed, so its calendar stays closed.
    ml::Prefs::SetInt(economy::kLastClaimKey, economy::NewDailyReward::Today());
    h.engine().LoadSceneNow(rules::kHomeBuildIndex);
    h.Step(2);
  }
  // Half a second covers the tenth the list waits and its slide, so items can be tapped on return.
  // A failed ASSERT here leaves this helper but not the test that called it.
  void OpenShop() {
    ASSERT_TRUE(h.TapObject("DecorShopButton"));
    h.StepSeconds(0.5f);
  }
  // Item("Window", 2) gives Canvas/homeDecorPanel/homeDecorList/WindowRow/WindowItem2; adding
  // "/Buy" reaches that item's button.
  static std::string Item(const char* piece, int i) {
    return std::string("Canvas/homeDecorPanel/homeDecorList/") + piece + "Row/" + piece + "Item" +
           std::to_string(i);
  }
  // False also results when the item itself is not found, so a mistyped piece or index reads as an
  // item without a button.
  bool HasBuyButton(const char* piece, int i) { return h.Find(Item(piece, i) + "/Buy") != nullptr; }
  bool ToggleOn(const char* piece, int i) {
    return h.Find(Item(piece, i))->GetComponent<ml::Toggle>()->isOn();
  }
  // Takes the lower-case name, unlike Item: "wall" looks up wallObj and returns the path of the
  // sprite it shows.
  std::string RoomLook(const char* file) {
    return h.Find(std::string(file) + "Obj")->GetComponent<ml::Image>()->sprite.path;
  }
  HomeDecor& Room() { return *h.Find("HomeDecor")->GetComponent<HomeDecor>(); }
  ml::Color PriceColour() { return Room().priceList.front()->color; }

  // No scene is loaded at construction, which leaves room to write the save and the daily reward
  // claim first.
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
};

TEST_F(Decor, AFirstRunShowsTheFirstItemsAndEveryBuyButton) {
  Open({});
  OpenShop();
  for (const char* piece : kPieces) {
    EXPECT_TRUE(ToggleOn(piece, 0)) << piece;
    // Starts at 1 because item 0 is the one a room shows with nothing bought or chosen.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(HasBuyButton(piece, i)) << piece << " " << i;
  }
  EXPECT_EQ(RoomLook("wall"), "art/room/wall-0.svg");
  EXPECT_EQ(RoomLook("sofa"), "art/room/sofa-0.svg");
}

// The two cases sit on either side of the price: 100 coins leave 0 and the window becomes item 2,
// while 99 stay 99 and the room keeps item 0.
TEST_F(Decor, BuyingTakesAHundredCoinsOrShowsTheNoMoneyPopUp) {
  const struct {
    int coins;
    bool buys;
  } cases[] = {{100, true}, {99, false}};
  // Each pass writes a fresh record, so the first purchase does not carry over. The 99 case must
  // stay last, because the pop-up it leaves open is closed after the loop.
  for (const auto& c : cases) {
    Open({.savedInt = c.coins});
    OpenShop();
    ASSERT_TRUE(h.TapObject(Item("Window", 2) + "/Buy")) << c.coins;
    h.StepSeconds(0.1f);  // Buy acts a tenth after the press
    h.Step(2);
    const persistence::SaveData saved = *h.ReadSave();
    EXPECT_EQ(h.Shown("PopUpNoMoney"), !c.buys) << c.coins;
    EXPECT_EQ(saved.savedInt, c.buys ? 0 : 99) << c.coins;
    EXPECT_EQ(saved.windowSavedList, c.buys ? std::vector<int>{2} : std::vector<int>{}) << c.coins;
    EXPECT_EQ(saved.windowChoosedSaved, c.buys ? 2 : 0) << c.coins;
    EXPECT_EQ(HasBuyButton("Window", 2), !c.buys) << c.coins;
    EXPECT_EQ(ToggleOn("Window", 2), c.buys) << c.coins;
    EXPECT_EQ(RoomLook("window"), c.buys ? "art/room/window-2.svg" : "art/room/window-0.svg")
        << c.coins;
    // Holds for both cases, since the purchase leaves 0 coins and the refusal leaves 99.
    EXPECT_EQ(PriceColour(), decor::kPriceTooDear) << "under 100 coins left: " << c.coins;
  }
  ASSERT_TRUE(h.TapObject("Canvas/PopUpNoMoney/Card/Close"));
  h.Step();
  EXPECT_FALSE(h.Shown("PopUpNoMoney"));
}

TEST_F(Decor, OwnedItemsLoseTheirBuyButtonsAndTheChosenOnesAreShownAfterARestart) {
  Open({.wallSavedList = {2, 3},
        .sofarSavedList = {1},
        .wallChoosedSaved = 3,
        .sofarChoosedSaved = 1});
  OpenShop();
  EXPECT_TRUE(HasBuyButton("Wall", 1));
  EXPECT_FALSE(HasBuyButton("Wall", 2));
  EXPECT_FALSE(HasBuyButton("Wall", 3));
  EXPECT_FALSE(HasBuyButton("Sofa", 1));
  EXPECT_TRUE(ToggleOn("Wall", 3));
  EXPECT_FALSE(ToggleOn("Wall", 0)) << "one item of a piece at a time";
  EXPECT_EQ(RoomLook("wall"), "art/room/wall-3.svg");
  EXPECT_EQ(RoomLook("sofa"), "art/room/sofa-1.svg");

  // Choosing another owned item, then a restart.
  ASSERT_TRUE(h.TapObject(Item("Wall", 2)));
  h.Step();
  EXPECT_EQ(RoomLook("wall"), "art/room/wall-2.svg");
  EXPECT_FALSE(ToggleOn("Wall", 3));
  // No record is written here, so wall 2 can only come from the choice saved by the tap; the
  // record at the start chose 3.
  Reopen();
  EXPECT_EQ(RoomLook("wall"), "art/room/wall-2.svg");
  EXPECT_EQ(h.ReadSave()->wallChoosedSaved, 2);
}

TEST_F(Decor, PriceLabelsFollowTheCoinsEveryFrame) {
  Open({.savedInt = 150});
  EXPECT_EQ(PriceColour(), decor::kPriceAffordable);
  const struct {
    int coins;
    // From 150 coins the expected colour flips at every step: affordable, too dear at 99,
    // affordable at 100, too dear at 0. A label that stopped updating would therefore fail at the
    // next step.
    ml::Color colour;
  } steps[] = {
      {99, decor::kPriceTooDear}, {100, decor::kPriceAffordable}, {0, decor::kPriceTooDear}};
  for (const auto& s : steps) {
    // Sets the live count directly, with no purchase or scene load, so one frame has to be enough
    // for the labels to notice.
    persistence::SaveSystem::instance->coins = s.coins;
    h.Step();
    for (const auto& label : Room().priceList)
      if (label) {
        EXPECT_EQ(label->color, s.colour) << s.coins;
      }
  }
}

TEST_F(Decor, ClosingAPanelJustAfterOpeningItSlidesTheListOutAndTheLateSlideInStillComes) {
  Open({});
  const struct {
    const char* open;
    const char* close;
    const char* list;
    ml::Vec2 closed;
  } panels[] = {{"DecorShopButton", "ClosehomeDecorPanel", "homeDecorList", decor::kShopListClosed},
                {"InkButton", "CloseskinPanel", "skinList", decor::kSkinListClosed}};
  for (const auto& p : panels) {
    // The first pass tapped the shop's close control, so the shop is opened again before the ink
    // panel is reached from it.
    if (std::string(p.open) == "InkButton") OpenShop();
    auto* list = h.Find(p.list)->GetComponent<ml::RectTransform>();
    ASSERT_TRUE(h.TapObject(p.open)) << p.open;
    h.Step(2);  // under a tenth of a second
    EXPECT_EQ(list->anchoredPosition, p.closed) << "the list waits a tenth of a second";
    ASSERT_TRUE(h.TapObject(p.close)) << p.close;
    h.Step(2);
    EXPECT_EQ(list->anchoredPosition, p.closed) << "the close stands where it began";
    // Long enough for the rest of the tenth's wait and the slide itself. The close does not cancel
    // the waiting slide-in, so the list ends at its open position.
    h.StepSeconds(0.4f);
    EXPECT_EQ(list->anchoredPosition, decor::kListOpen)
        << "the waiting slide-in still comes: " << p.list;
  }
}

TEST_F(Decor, EditedSaveEntriesThatNameNoItemAreSkipped) {
  // Items run from 0 to 3, so of the wall entries -4 and 9 name nothing and 2 must still count.
  // The chosen values try a negative, the first number past the end (4) and a huge one; each falls
  // back to item 0.
  Open({.wallSavedList = {0, -4, 9, 2},
        .floorSavedList = {1000000},
        .wallChoosedSaved = -1,
        .floorChoosedSaved = 4,
        .windowChoosedSaved = 1 << 30});
  OpenShop();
  EXPECT_FALSE(HasBuyButton("Wall", 2)) << "the good entry still counts";
  EXPECT_TRUE(HasBuyButton("Wall", 1));
  for (const char* piece : {"Wall", "Floor", "Window"}) EXPECT_TRUE(ToggleOn(piece, 0)) << piece;
  EXPECT_EQ(RoomLook("wall"), "art/room/wall-0.svg");
  EXPECT_EQ(RoomLook("floor"), "art/room/floor-0.svg");
  EXPECT_TRUE(mltest::GameHarness::Logged(
      "MyGameSaveData.dat: the chosen floor 4 is not an item of the shop: the room shows item 0",
      ml::Log::Level::Error));
}

TEST_F(Decor, AVisitToTheHomeScreenSavesOnlyWhenSomethingChanged) {
  const struct {
    const char* what;
    persistence::SaveData record;
    int saves;
  } cases[] = {
      {"chosen items the shop has", {.wallSavedList = {2}, .wallChoosedSaved = 2}, 0},
      {"a first run", {}, 0},
      {"two chosen items the shop does not have, put right in one save",
       {.floorChoosedSaved = 40, .carpetChoosedSaved = -3},
       1},
  };
  for (const auto& c : cases) {
    // Repeats the steps of Open so that the log can be cleared between writing the record and
    // loading the scene; the count then covers the visit alone.
    persistence::SaveData record = c.record;
    if (record.savedList.empty()) record.savedList = {1};
    h.WriteSave(record);
    ml::Log::ClearCaptured();
    Reopen();
    // A full second gives a late save time to appear, which matters for the cases that expect
    // none.
    h.StepSeconds(1.0f);
    EXPECT_EQ(ml::Log::Count("Game data saved!"), c.saves) << c.what;
  }
  // Reads what the last case left: 40 and -3 were both replaced by 0 on disk, not just in the
  // room.
  EXPECT_EQ(h.ReadSave()->floorChoosedSaved, 0);
  EXPECT_EQ(h.ReadSave()->carpetChoosedSaved, 0);

  // A choice in the shop is a change: one save.
  Open({.wallSavedList = {2}});
  OpenShop();
  ml::Log::ClearCaptured();
  ASSERT_TRUE(h.TapObject(Item("Wall", 2)));
  h.Step();
  EXPECT_EQ(ml::Log::Count("Game data saved!"), 1);
  EXPECT_EQ(h.ReadSave()->wallChoosedSaved, 2);
}

TEST_F(Decor, EachCompletedChapterUnlocksAnInkAndTheChosenOneDrawsTheLevelsLine) {
  // Chapters 1 and 2 won: the first three colours.
  Open({.savedList = {1, rules::LevelBuildIndex(10), rules::LevelBuildIndex(20),
                      rules::LevelBuildIndex(21)}});
  EXPECT_EQ(decor::UnlockedInks(), 3);
  OpenShop();
  ASSERT_TRUE(h.TapObject("InkButton"));
  h.StepSeconds(0.5f);
  ASSERT_TRUE(h.TapObject("Ink3"));
  h.Step();
  EXPECT_EQ(decor::ChosenInk(), 0) << "a locked colour cannot be chosen";
  ASSERT_TRUE(h.TapObject("Ink2"));
  h.Step();
  EXPECT_EQ(decor::ChosenInk(), 2);

  // Reads the preferences again, so the line's colour below rests on the stored choice and not on
  // a value still in memory.
  ml::Prefs::Reload();  // a restart
  h.engine().LoadSceneNow(rules::LevelBuildIndex(1));
  h.Step(2);
  EXPECT_EQ(h.Find("Line")->GetComponent<ml::LineRenderer>()->color, decor::kInkColours[2].color);
}

}  // namespace
