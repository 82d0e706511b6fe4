/*
 * Turns a press on a video control into a reward video: the Watch methods pass their reward kind
 * to Ask, which hands it to the running AdManager.
 */
#include "screens/home/HomeScreen.h"

#include "economy/AdManager.h"
#include "platform/Log.h"

namespace economy {

void HomeScreen::Ask(int rewardKind) {
  const auto& ads = AdManager::instance;
  if (!ads) {
    ml::Log::Error("No AdManager is running: the video of reward kind {} cannot be shown",
                   rewardKind);
    return;
  }
  ads->ShowRewardVideo(rewardKind);
}

void HomeScreen::WatchCoinVideo() {
  Ask(kRewardCoins);
}
void HomeScreen::WatchGiftVideo() {
  Ask(kRewardGift);
}
void HomeScreen::WatchChapterVideo() {
  Ask(kRewardChapter);
}
void HomeScreen::WatchSkipVideo() {
  Ask(kRewardSkip);
}

void HomeScreen::RequestAllAds() {
  // Without an AdManager no routine starts and, unlike in Ask, nothing is logged.
  if (const auto& ads = AdManager::instance) StartRoutine(ads->FailToEarnReward());
}

}  // namespace economy
