// The screen kit: every picture the screens ask for exists (the icons are files now, so a
// renamed one would leave a hole and an error line), painted cards do not share a cached
// picture, and the game's advert carries the game's name.

#include <gtest/gtest.h>

#include <fstream>

#include "economy/AdManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "rules/LevelNumbers.h"
#include "screens/gallery/Gallery.h"
#include "screens/kit/Kit.h"

namespace {

namespace kit = scenes::kit;

// Whether an error line said a picture could not be loaded or drawn.
bool PictureFailed() {
  for (const ml::Log::Line& line : ml::Log::Captured())
    if (line.level == ml::Log::Level::Error && (line.text.starts_with("Cannot load the picture") ||
                                                line.text.starts_with("Cannot draw the picture")))
      return true;
  return false;
}

TEST(ScreenKit, EveryPictureOfEveryScreenLoads) {
  // The check itself: a missing icon is noticed.
  {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    kit::Screen ui = kit::MakeScreen(h.engine());
    kit::MakeIcon(ui.canvas,
                  {.place = {.size = {100, 100}}, .sprite = kit::UiIcon("no-such-icon")});
    h.Step();
    EXPECT_TRUE(PictureFailed());
  }
  // The level screen with every pop-up open at once, over a real level.
  {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    h.WriteSave({.savedInt = 100, .savedList = {1}});
    h.engine().LoadSceneNow(rules::LevelBuildIndex(2));
    h.Step(2);
    for (const char* pop : {"SettingsPanel", "PopUpNoMoney", "PopUpNoReward", "PopUpWatchAds",
                            "PopUpCompleteChapter", "coin10", "rateUs", "NextLevel"}) {
      ml::GameObject* g = h.Find(pop);
      ASSERT_NE(g, nullptr) << pop;
      g->SetActive(true);
    }
    h.Step(2);
    EXPECT_FALSE(PictureFailed()) << "the level screen";
  }
  // The gallery, the end scene, the doodle pad and the advert.
  {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    scenes::BuildGallery(h.engine());
    h.Step(2);
    h.engine().LoadSceneNow(rules::kAfterLastLevelBuildIndex);
    h.Step(2);
    h.engine().LoadSceneNow(rules::kDoodleBuildIndex);
    h.Step(2);
    ml::RewardedAdOverlay::Open(h.engine(), "local/rewarded/coin", 5.0f, kit::AdvertLook());
    h.Step(2);
    EXPECT_FALSE(PictureFailed()) << "the gallery, the end scene, the doodle pad or the advert";
  }
}

TEST(ScreenKit, CardsOfDifferentPaintAreDifferentPictures) {
  // Pictures are cached by key: two cards that share a key would both show the first one.
  const ml::Sprite cards[] = {
      kit::CardSprite(560, 150, 40),
      kit::CardSprite(560, 150, 40, kit::kOutline, kit::colour::kGreen),
      kit::CardSprite(560, 150, 40, kit::kOutline, kit::colour::kPink),
      kit::CardSprite(560, 150, 34),
      kit::CardSprite(560, 150, 40, 4),
  };
  for (size_t i = 0; i < std::size(cards); ++i)
    for (size_t j = i + 1; j < std::size(cards); ++j) {
      EXPECT_NE(cards[i].key, cards[j].key) << i << " and " << j;
      EXPECT_NE(*cards[i].svg, *cards[j].svg) << i << " and " << j;
    }
  EXPECT_NE(cards[1].svg->find("fill='#7FCB8F'"), std::string::npos) << *cards[1].svg;
  EXPECT_NE(cards[0].svg->find("stroke='#3B2A4A'"), std::string::npos) << "the plum outline";
}

TEST(ScreenKit, TheGamesAdvertCarriesTheGamesName) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  std::ofstream(h.dataDir() / "settings.json") << R"({"ads": {"loadSeconds": 0.02}})";
  ml::Settings::Reload();
  h.engine().LoadSceneNow(rules::LevelBuildIndex(1));
  h.StepUntil([] {
    return economy::AdManager::CurrentVideo(economy::Video::Coins) &&
           economy::AdManager::CurrentVideo(economy::Video::Coins)->IsLoaded();
  });
  ml::Settings::Reload();
  ASSERT_TRUE(h.TapObject("Canvas/CoinVideoButton"));
  h.StepSeconds(0.1f);  // the video button acts a tenth after the press
  ml::GameObject* title = h.Find("RewardedAdOverlay/Picture/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<ml::Text>()->text, "Missing Line");
}

}  // namespace
