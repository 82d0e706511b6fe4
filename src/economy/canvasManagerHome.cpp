/*
 * Turns four reward buttons into requests for AdManager's videos. Each button handler passes its
 * own reward kind to Ask, which starts the matching video and then hands the manager that same
 * kind. The manager is looked up afresh on every press, so a press without one only logs an error.
 */
#include "economy/canvasManagerHome.h"

#include "economy/AdManager.h"
#include "platform/Log.h"

namespace economy {

ml::Ref<canvasManagerHome> canvasManagerHome::instance;

void canvasManagerHome::Awake() {
  // A second object waking while the first exists does not replace it.
  if (!instance) instance = this;
}

void canvasManagerHome::Ask(int rewardKind) {
  const auto& ads = AdManager::instance;
  if (!ads) {
    ml::Log::Error("No AdManager is running: the video of reward kind {} cannot be shown",
                   rewardKind);
    return;
  }
  switch (rewardKind) {
    case kRewardCoins: ads->showRewardVideo_Coin(); break;
    case kRewardGift: ads->showRewardVideo_Gift(); break;
    case kRewardChapter: ads->showRewardVideo_Chapter(); break;
    case kRewardSkip: ads->showRewardVideo_NextLevel(); break;
    // An unknown kind leaves before setRewardIndex, so the manager's index stays as it was.
    default: return;
  }
  ads->setRewardIndex(rewardKind);
}

void canvasManagerHome::AdsCoin_Button() { Ask(kRewardCoins); }
void canvasManagerHome::AdsGift_Button() { Ask(kRewardGift); }
void canvasManagerHome::AdsChapter_Button() { Ask(kRewardChapter); }
void canvasManagerHome::AdsSkip_Button() { Ask(kRewardSkip); }

void canvasManagerHome::RequestAllAds() {
  if (const auto& ads = AdManager::instance) StartRoutine(ads->FailToEarnReward());
}

}  // namespace economy
