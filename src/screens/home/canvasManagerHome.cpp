/*
 * Offers one handler per reward video; they share Ask, so a missing AdManager is logged there and
 * the press does nothing more.
 */
#include "screens/home/canvasManagerHome.h"

#include "economy/AdManager.h"
#include "platform/Log.h"

namespace economy {

void canvasManagerHome::Ask(int rewardKind) {
  const auto& ads = AdManager::instance;
  if (!ads) {
    ml::Log::Error("No AdManager is running: the video of reward kind {} cannot be shown",
                   rewardKind);
    return;
  }
  ads->ShowRewardVideo(rewardKind);
}

void canvasManagerHome::AdsCoin_Button() {
  Ask(kRewardCoins);
}
void canvasManagerHome::AdsGift_Button() {
  Ask(kRewardGift);
}
void canvasManagerHome::AdsChapter_Button() {
  Ask(kRewardChapter);
}
void canvasManagerHome::AdsSkip_Button() {
  Ask(kRewardSkip);
}

void canvasManagerHome::RequestAllAds() {
  // The routine runs on this component, not on the AdManager; with no AdManager none is started.
  if (const auto& ads = AdManager::instance) StartRoutine(ads->FailToEarnReward());
}

}  // namespace economy
