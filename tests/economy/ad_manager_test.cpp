// AdManager and the video buttons, played on real level scenes with the scripted advert
// service: the player presses the buttons, the test raises the service's events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/AdManager.h"
#include "economy/UIController.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/RewardedAdLocalService.h"
#include "platform/services/RewardedAdOverlay.h"
#include "platform/services/RewardedAdScriptedService.h"
#include "screens/AdManagerObject.h"
#include "screens/home/HomeScreen.h"
#include "screens/level/LevelScreen.h"
#include "support/GameHarness.h"

namespace {

using economy::AdManager;
using Video = ml::RewardedAdScriptedService::Video;

// Count and Latest look videos up by these strings, so they must equal the ad units the manager is
// given at start; a mismatch would show as counts of 0 in the start test.
const std::string kCoin = "local/rewarded/coin";
const std::string kGift = "local/rewarded/gift";
const std::string kChapter = "local/rewarded/chapter";
const std::string kSkip = "local/rewarded/skip";

// A run whose first scene holds the AdManager (on the scripted service), then a level.
class Ads : public ::testing::Test {
 protected:
  // Order matters: autoLoad has to be set before the manager starts, because the manager asks for
  // its videos at start, and the manager has to exist before the level loads. With autoLoad false
  // the four videos are made but never become ready. A failed ASSERT in here leaves Boot alone,
  // and the calling test runs on.
  void Boot(int buildIndex, bool autoLoad = true) {
    service->autoLoad = autoLoad;
    scenes::AddAdManager(h.engine(), service);
    h.engine().LoadSceneNow(buildIndex);
    h.Step(2);
    ASSERT_TRUE(AdManager::instance);
    ASSERT_TRUE(persistence::SaveSystem::instance);
  }

  int Balance() const { return persistence::SaveSystem::instance->coins; }
  // Reads the save file, not the live balance that Balance gives. -1 stands for no readable save,
  // so that case can't pass for a saved balance of 0.
  int SavedBalance() const {
    auto saved = h.ReadSave();
    return saved ? saved->savedInt : -1;
  }
  bool Shown(std::string_view path) const { return h.Shown(path); }
  economy::UIController& Hud() const { return *economy::UIController::instance; }
  // The videos of every kind made so far.
  std::array<int, 4> Counts() const {
    // The order follows the reward kinds 1 to 4 (coin, gift, chapter, skip), which differs from
    // the order the manager loads them in. The numbers count videos made, not videos ready, so a
    // replacement shows as +1 in its place.
    return {service->Count(kCoin), service->Count(kGift), service->Count(kChapter),
            service->Count(kSkip)};
  }
  // Taps a control; it must be on screen.
  void Tap(std::string_view path) { ASSERT_TRUE(h.TapObject(path)) << path; }
  // Taps a press button (hint, video buttons) and waits the tenth it takes to act.
  void Press(std::string_view path) {
    // A failed ASSERT inside Tap returns from Tap, so the wait below still runs and the test goes
    // on with its failure recorded.
    Tap(path);
    h.StepSeconds(0.1f);
  }
  // The events of a video watched to the end.
  void Watch(const std::shared_ptr<Video>& video) {
    // Reward comes before close. Both start their own delayed work in the manager: a reload 0.1 s
    // after the close, the grant and another reload 0.3 s after the reward. Tests of an early
    // close raise RaiseClosed alone.
    service->RaiseReward(video);
    service->RaiseClosed(video);
  }

  // Must stay declared before the service, whose initialiser uses h.engine(): members are built in
  // order of declaration. No scene is loaded here, so that Boot can put the manager in first.
  mltest::GameHarness h{{.loadScene = false}};
  std::shared_ptr<ml::RewardedAdScriptedService> service =
      std::make_shared<ml::RewardedAdScriptedService>(h.engine());
};

TEST_F(Ads, StartLoadsOneVideoOfEachKindWithTheRequestFromSettings) {
  Boot(2);
  EXPECT_EQ(Counts(), (std::array<int, 4>{1, 1, 1, 1}));
  ASSERT_EQ(service->videos().size(), 4u);
  // Coin, gift, skip, chapter: the order the manager loads them in.
  std::vector<std::string> order;
  for (const auto& video : service->videos()) order.push_back(video->adUnitId);
  EXPECT_EQ(order, (std::vector<std::string>{kCoin, kGift, kSkip, kChapter}));
  EXPECT_EQ(h.Find("AdManager")->survivesSceneChange(), true);

  const ml::RewardedAdRequest& r = *service->Latest(kCoin)->request;
  // One emulator entry at index 0 and 18 identifiers after it. The loop starts at 1 because the
  // emulator entry doesn't have the 32-digit form checked there.
  ASSERT_EQ(r.testDevices().size(), 19u);
  EXPECT_EQ(r.testDevices()[0], ml::RewardedAdRequest::kEmulator);
  int repeated = 0;
  for (size_t i = 1; i < r.testDevices().size(); ++i) {
    const std::string& id = r.testDevices()[i];
    EXPECT_EQ(id.size(), 32u) << id;
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) {
      return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
    })) << id;
    // Adds 1 for every entry that has a twin, not for every pair: one identifier listed twice
    // gives 2, listed three times it would give 3.
    repeated += std::count(r.testDevices().begin() + 1, r.testDevices().end(), id) > 1;
  }
  EXPECT_EQ(repeated, 2) << "one identifier occurs twice";
  EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
  EXPECT_EQ(r.childDirected(), std::optional<bool>(false));
  EXPECT_EQ(r.extras(), (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
  EXPECT_TRUE(h.Logged("HandleRewardedAdLoaded event received"));
}

TEST_F(Ads, CoinVideoWhenOutOfCoinsGrantsTwentyAfterThreeTenthsOfASecond) {
  Boot(2);
  ASSERT_EQ(Balance(), 0);
  // With a balance of 0 the hint can't be paid for, which is what brings up the out-of-coins
  // pop-up and pauses the level.
  Press("Canvas/HintButton");
  ASSERT_TRUE(Shown("PopUpNoMoney"));
  ASSERT_TRUE(Hud().isPause);
  Press("Canvas/PopUpNoMoney/Card/Watch");
  std::shared_ptr<Video> coin = service->Latest(kCoin);
  ASSERT_EQ(coin->shows, 1);
  EXPECT_EQ(AdManager::instance->rewardedAdsIndex, economy::kRewardCoins);

  service->RaiseReward(coin, {"coins", 20});
  h.Step();
  EXPECT_TRUE(h.Logged("HandleRewardedAdRewarded event received for 20 coins"));
  // The grant is due 0.3 s after the reward event. This brings the time to just over 0.25 s and
  // the next wait to just over 0.35 s, so the two checks stand on either side of it.
  h.StepSeconds(0.25f);
  EXPECT_EQ(Balance(), 0) << "not before 0.3 s";
  h.StepSeconds(0.1f);
  EXPECT_EQ(Balance(), 20);
  EXPECT_EQ(SavedBalance(), 20);
  // designedValue is the number the counter is heading for; it jumps to 20 at the grant, while the
  // text on screen climbs towards it.
  EXPECT_EQ(Hud().designedValue, 20.0f);
  EXPECT_FALSE(Shown("PopUpNoMoney"));
  EXPECT_FALSE(Hud().isPause);
  EXPECT_TRUE(h.Logged("Added coin reward when out of coin"));
  // The counter counts up on screen: 0.4 x 20 coins a second.
  h.StepSeconds(2.6f);
  EXPECT_EQ(h.Find("CoinText")->GetComponent<ml::Text>()->text, "20");
}

TEST_F(Ads, WatchedVideoIsReplacedTwiceAndAnEarlyCloseOnceAfterATenth) {
  Boot(2);
  Press("Canvas/CoinVideoButton");
  std::shared_ptr<Video> watched = service->Latest(kCoin);
  Watch(watched);
  h.Step();
  // Lands between the two reloads: past the 0.1 s of the close, short of the 0.3 s of the reward.
  // The next 0.2 s carries the time past 0.3 s.
  h.StepSeconds(0.12f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{2, 1, 1, 1})) << "the close reloads after 0.1 s";
  h.StepSeconds(0.2f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{3, 1, 1, 1})) << "the reward replaces it again";
  EXPECT_EQ(Balance(), 20);

  Press("Canvas/CoinVideoButton");
  // Closed without a reward event, so there is one reload: none yet after 0.05 s, done by 0.15 s.
  // The full second that follows leaves ample room for a grant that must not come.
  service->RaiseClosed(service->Latest(kCoin));
  h.Step();
  h.StepSeconds(0.05f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{3, 1, 1, 1}));
  h.StepSeconds(0.1f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{4, 1, 1, 1}));
  h.StepSeconds(1.0f);
  EXPECT_EQ(Balance(), 20) << "no coins without the reward event";
}

TEST_F(Ads, ButtonWithNoVideoReadyShowsThePopUpAndStillSetsTheKind) {
  Boot(2, /*autoLoad=*/false);
  // The first coin video exists but isn't ready, so the press shows nothing, makes a second one
  // and asks it to load. That is why Latest below has no shows and one load.
  Press("Canvas/CoinVideoButton");
  EXPECT_TRUE(Shown("PopUpNoReward"));
  EXPECT_TRUE(Hud().isPause);
  EXPECT_EQ(service->Latest(kCoin)->shows, 0);
  EXPECT_EQ(Counts(), (std::array<int, 4>{2, 1, 1, 1})) << "a new coin video is loading";
  EXPECT_EQ(service->Latest(kCoin)->loads, 1);
  EXPECT_EQ(AdManager::instance->rewardedAdsIndex, economy::kRewardCoins);

  // A reward that comes later from another video grants the pending kind.
  service->RaiseReward(service->Latest(kGift));
  h.Step();
  h.StepSeconds(0.35f);
  EXPECT_EQ(Balance(), 20);
  EXPECT_TRUE(h.Logged("Added coin reward when out of coin"));
}

TEST_F(Ads, RewardWithNoButtonPressedGrantsNothing) {
  Boot(2);
  service->RaiseReward(service->Latest(kCoin));
  h.Step();
  h.StepSeconds(1.0f);
  // 0 means no kind is pending. The manager then drops the reward whole: no coins, and no
  // replacement video either, as the unchanged counts show.
  EXPECT_EQ(AdManager::instance->rewardedAdsIndex, 0);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Counts(), (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(Ads, GiftRewardAtLevelTenOpensTheChapterPopUp) {
  // Scene indices run one ahead of level numbers: level 1 is scene 2, so level 10 is scene 11.
  Boot(11);
  Hud().OpenSuggestWatchAds();
  // Gives the suggestion time to come on screen; Press fails on a button that isn't shown yet.
  h.StepSeconds(1.6f);
  Press("Canvas/PopUpWatchAds/Card/Watch");
  Watch(service->Latest(kGift));
  h.Step();
  h.StepSeconds(0.35f);
  EXPECT_EQ(Balance(), 20);
  EXPECT_FALSE(Shown("PopUpWatchAds"));
  EXPECT_TRUE(Shown("PopUpCompleteChapter"));
  EXPECT_TRUE(h.Logged("Added 5 levels reward"));
}

TEST_F(Ads, ChapterRewardLoadsTheNextLevelHalfASecondLater) {
  Boot(11);
  Hud().OpenCompletePanel();
  h.Step();
  Press("Canvas/PopUpCompleteChapter/Card/Watch");
  Watch(service->Latest(kChapter));
  h.Step();
  h.StepSeconds(0.35f);
  EXPECT_EQ(Balance(), 20);
  EXPECT_TRUE(h.Logged("Added complete chapter reward"));
  // The grant falls at 0.3 s and the scene change 0.5 s later, at 0.8 s. This wait ends at about
  // 0.75 s, still on scene 11, and the next at about 0.9 s, on scene 12.
  h.StepSeconds(0.4f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 11);
  h.StepSeconds(0.15f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 12);
}

TEST_F(Ads, SkipRewardRecordsTheLevelAndMovesOnWithoutCoins) {
  Boot(3);
  Press("Canvas/SkipVideoButton");
  // The service reports its 20 coins for every video; the log says what was granted.
  service->RaiseReward(service->Latest(kSkip), {"coins", 20});
  service->RaiseClosed(service->Latest(kSkip));
  h.Step();
  // The wording follows the pending kind, not the reward the service reports, so the log doesn't
  // claim 20 coins for a skip that grants none.
  EXPECT_TRUE(h.Logged("HandleRewardedAdRewarded event received for a level skip"));
  EXPECT_FALSE(h.Logged("HandleRewardedAdRewarded event received for 20 coins"));
  // The skip changes the scene together with the grant at 0.3 s, without the extra half second
  // that the chapter reward takes.
  h.StepSeconds(0.35f);
  EXPECT_EQ(h.engine().activeSceneIndex(), 4);
  const auto& levels = persistence::SaveSystem::instance->playableLevelList;
  EXPECT_NE(std::find(levels.begin(), levels.end(), 3), levels.end());
  EXPECT_EQ(Balance(), 0);
  EXPECT_TRUE(h.Logged("Skip reward"));
}

TEST_F(Ads, LaterScenesKeepTheFirstManagerAndItsPendingReward) {
  Boot(2);
  ml::Ref<AdManager> first = AdManager::instance;
  Press("Canvas/CoinVideoButton");
  service->RaiseReward(service->Latest(kCoin));
  // Lets the reward event reach the manager, so that its 0.3 s wait is already running when the
  // restart is tapped.
  h.Step();
  // The scene changes inside the 0.3 s wait; the new scene brings its own copy.
  Tap("Canvas/RestartButton");
  h.StepSeconds(0.35f);
  EXPECT_EQ(Balance(), 20);
  EXPECT_EQ(SavedBalance(), 20);

  h.engine().LoadScene(3);
  h.Step(2);
  EXPECT_TRUE(first);
  EXPECT_EQ(AdManager::instance, first);
  EXPECT_EQ(h.engine().FindAll<AdManager>(true).size(), 1u);
  // The second coin video is the replacement made by the reward. No close was raised, so there is
  // no third, and a copy that loaded videos would have raised all four numbers.
  EXPECT_EQ(Counts(), (std::array<int, 4>{2, 1, 1, 1})) << "a copy loads nothing";
}

TEST_F(Ads, RequestAllAdsReloadsOnlyThePendingKindAndEndsWithItsScreen) {
  Boot(2);
  ml::GameObject* home = h.engine().CreateObject("HomeCanvas");
  auto* buttons = home->AddComponent<economy::HomeScreen>();
  // RequestAllAds goes by the pending kind, so gift is chosen here without pressing a button or
  // showing a video. The reload comes after 0.1 s: nothing at 0.05 s, one new gift video by 0.15
  // s.
  AdManager::instance->SetPendingReward(economy::kRewardGift);
  buttons->RequestAllAds();
  h.StepSeconds(0.05f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{1, 1, 1, 1}));
  h.StepSeconds(0.1f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{1, 2, 1, 1}));

  buttons->RequestAllAds();
  // The delayed request belongs to the home screen's object, not to the manager that outlives
  // scenes, so destroying the object within the 0.1 s cancels it.
  h.engine().Destroy(home);
  h.StepSeconds(0.3f);
  EXPECT_EQ(Counts(), (std::array<int, 4>{1, 2, 1, 1}));
}

TEST_F(Ads, HomeButtonsAskForTheirVideoThenSetTheKind) {
  Boot(2);
  auto* buttons = h.engine().CreateObject("HomeCanvas")->AddComponent<economy::HomeScreen>();
  h.Step();
  struct Case {
    void (economy::HomeScreen::*press)();
    const std::string& unit;
    int kind;
  };
  const Case cases[] = {{&economy::HomeScreen::WatchCoinVideo, kCoin, 1},
                        {&economy::HomeScreen::WatchGiftVideo, kGift, 2},
                        {&economy::HomeScreen::WatchChapterVideo, kChapter, 3},
                        {&economy::HomeScreen::WatchSkipVideo, kSkip, 4}};
  // The calls act at once, unlike the level's buttons with their tenth of a second, so no frame is
  // stepped before the checks. Each case has a video of its own, which is why one show is expected
  // every time.
  for (const Case& c : cases) {
    (buttons->*c.press)();
    EXPECT_EQ(service->Latest(c.unit)->shows, 1) << c.unit;
    EXPECT_EQ(AdManager::instance->rewardedAdsIndex, c.kind);
  }
}

TEST_F(Ads, BalanceAtTheTopDoesNotWrapRound) {
  Boot(2);
  // Adding 20 to the largest int less 5 would go 15 past the top, which is undefined for a signed
  // int. The balance must stop at the maximum.
  persistence::SaveSystem::instance->coins = std::numeric_limits<int>::max() - 5;
  Press("Canvas/CoinVideoButton");
  service->RaiseReward(service->Latest(kCoin));
  h.Step();
  h.StepSeconds(0.35f);
  EXPECT_EQ(Balance(), std::numeric_limits<int>::max());
}

TEST_F(Ads, MusicFollowsTheSettingAtStartAndThroughTheToggle) {
  // Set before Boot because the manager reads the setting when it starts. Music that is off still
  // plays, looped at volume 0, so the toggle has just the volume to change.
  persistence::PlayerSettings::SetMusic(false);
  Boot(2);
  ml::AudioSource* music = AdManager::instance->musicSource();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->music && music->loop);
  EXPECT_EQ(music->volume, 0.0f);
  EXPECT_EQ(music->playCount(), 1);
  Tap("Canvas/SettingsButton");
  Tap("Canvas/SettingsPanel/Card/MusicToggle");
  EXPECT_TRUE(persistence::PlayerSettings::MusicOn());
  EXPECT_EQ(music->volume, 1.0f);
  Tap("Canvas/SettingsPanel/Card/MusicToggle");
  EXPECT_EQ(music->volume, 0.0f);
}

TEST_F(Ads, TheMusicToggleWorksInAScreenWithNoLevelManager) {
  // A settings panel outside a level has no GameManager beside it.
  persistence::PlayerSettings::SetMusic(false);
  Boot(2);
  h.engine().Destroy(h.Find("GameManager"));
  h.Step();
  ml::AudioSource* music = AdManager::instance->musicSource();
  Tap("Canvas/SettingsButton");
  Tap("Canvas/SettingsPanel/Card/MusicToggle");
  EXPECT_TRUE(persistence::PlayerSettings::MusicOn());
  EXPECT_EQ(music->volume, 1.0f);
}

// With no service given, the manager makes the local one and has it serve the ad units the
// scene read from the settings.
TEST(LocalVideo, TheManagersOwnServiceServesTheAdUnitsFromTheSettings) {
  mltest::GameHarness h({.loadScene = false});
  {
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // Reload reads it. Both must come before the scene loads, since the manager takes its ad units
    // then.
    std::ofstream(h.dataDir() / "settings.json")
        << R"({"ads": {"coinUnit": "custom/coin", "loadSeconds": 0.02}})";
    ml::Settings::Reload();
  }
  h.engine().LoadSceneNow(2);
  h.StepUntil([] {
    return AdManager::CurrentVideo(economy::Video::Coins) &&
           AdManager::CurrentVideo(economy::Video::Coins)->IsLoaded();
  });
  // Reads the settings again while the video exists: its ad unit and its loaded state must not
  // depend on the settings object it was made from.
  ml::Settings::Reload();
  ASSERT_TRUE(AdManager::CurrentVideo(economy::Video::Coins));
  EXPECT_EQ(AdManager::CurrentVideo(economy::Video::Coins)->adUnitId(), "custom/coin");
  EXPECT_TRUE(AdManager::CurrentVideo(economy::Video::Coins)->IsLoaded());
}

// The whole way with the local service: out of coins on level 1, the player taps the coin
// video, watches it to the end on the overlay, closes it and sees 20 coins counted up.
TEST(LocalVideo, WatchedOnALevelWithTapsGrantsTwentyCoins) {
  mltest::GameHarness h({.loadScene = false});
  ml::RewardedAdLocalService::Config config =
      ml::RewardedAdLocalService::ConfigFromSettings({kCoin, kGift, kChapter, kSkip});
  config.loadSeconds = 0.02f;
  config.videoSeconds = 2.0f;
  scenes::AddAdManager(h.engine(),
                       std::make_shared<ml::RewardedAdLocalService>(h.engine(), config));
  h.engine().LoadSceneNow(2);
  // Loads answer on the service's worker thread, after their time on the game's clock.
  h.StepUntil([] {
    return AdManager::CurrentVideo(economy::Video::Coins) &&
           AdManager::CurrentVideo(economy::Video::Coins)->IsLoaded();
  });
  // StepUntil's outcome isn't looked at, so this check is what stops the test if the video never
  // became ready.
  ASSERT_TRUE(AdManager::CurrentVideo(economy::Video::Coins)->IsLoaded());
  const bool shots = std::getenv("ML_TEST_SCREENSHOTS") != nullptr;
  auto* coinText = h.Find("CoinText")->GetComponent<ml::Text>();

  ASSERT_TRUE(h.TapObject("Canvas/CoinVideoButton"));
  h.StepSeconds(0.1f);  // the video button acts a tenth after the press
  ASSERT_NE(h.Find("RewardedAdOverlay"), nullptr);
  h.StepSeconds(1.0f);
  if (shots) h.SaveCapture("level-coin-video.png");
  // Together with the second above this makes 2.1 s, just past the 2 s video; the screenshot in
  // between shows it half way.
  h.StepSeconds(1.1f);
  // The reward event crosses from the worker thread; the grant waits until the video closes,
  // because the game's time stands still under the overlay.
  h.StepUntil([&] { return h.Logged("HandleRewardedAdRewarded event received for 20 coins"); });
  ASSERT_TRUE(h.Logged("HandleRewardedAdRewarded event received for 20 coins"));
  // Longer than the 0.3 s a grant takes in play, yet the balance stays 0, because that wait runs
  // on the game's time, which is stopped until the overlay closes.
  h.StepSeconds(0.5f);
  EXPECT_EQ(persistence::SaveSystem::instance->coins, 0);

  ASSERT_TRUE(h.TapObject("RewardedAdOverlay/Close"));
  h.StepSeconds(0.4f);
  EXPECT_EQ(h.Find("RewardedAdOverlay"), nullptr);
  EXPECT_EQ(persistence::SaveSystem::instance->coins, 20);
  // The grant came about 0.1 s ago and the counter climbs 8 coins a second, so it has barely
  // begun. The full 20 take 2.5 s, within the wait below.
  EXPECT_NE(coinText->text, "20") << "counting up, not jumping";
  h.StepSeconds(2.6f);
  EXPECT_EQ(coinText->text, "20");
  if (shots) h.SaveCapture("level-coins-counted.png");
}

}  // namespace
