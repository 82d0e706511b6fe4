#include "economy/AdManager.h"

#include <fmt/format.h>

#include "economy/UIController.h"
#include "economy/Wallet.h"
#include "persistence/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/RewardedAdLocalService.h"
#include "rules/Prices.h"
#include "screens/level/canvasmanager.h"

namespace economy {
namespace {

// A coin video's reward into the save record, saved, and counted up on screen.
void GrantVideoCoins() {
  if (!Wallet::Earn(rules::kVideoRewardCoins))
    ml::Log::Error("A video reward of {} coins found no save record to keep them in",
                   rules::kVideoRewardCoins);
}

}  // namespace

std::string GrantOf(int kind) {
  switch (kind) {
    case kRewardCoins:
    case kRewardGift:
    case kRewardChapter:
      return fmt::format("{} coins", rules::kVideoRewardCoins);
    case kRewardSkip:
      return "a level skip";
    default:
      return "nothing (no reward is pending)";
  }
}

ml::Ref<AdManager> AdManager::instance;
std::unique_ptr<ml::RewardedAd> AdManager::rewardedAd_Coin;
std::unique_ptr<ml::RewardedAd> AdManager::rewardedAd_Gift;
std::unique_ptr<ml::RewardedAd> AdManager::rewardedAd_NextLevel;
std::unique_ptr<ml::RewardedAd> AdManager::rewardedAd_Chapter;

void AdManager::Awake() {
  if (instance) {
    engine().Destroy(&gameObject());
    return;
  }
  engine().DontDestroyOnLoad(&gameObject());
  instance = this;
}

void AdManager::Start() {
  ApplyMusicSetting();
  // Played here rather than on show: a copy that removes itself must not take the music
  // stream over and stop it on its way out.
  if (ml::AudioSource* music = musicSource(); music && !music->isPlaying()) music->Play();
  gameObject().name = "AdManager";
  rewardedAd_Coin = CreateAndLoadRewardedAd(rewardCoinId);
  rewardedAd_Gift = CreateAndLoadRewardedAd(rewardGiftId);
  rewardedAd_NextLevel = CreateAndLoadRewardedAd(rewardNextLevelId);
  rewardedAd_Chapter = CreateAndLoadRewardedAd(rewardChapterId);
}

void AdManager::OnDestroy() {
  if (instance.get() != this) return;
  // The videos first: they may point into the service.
  rewardedAd_Coin.reset();
  rewardedAd_Gift.reset();
  rewardedAd_NextLevel.reset();
  rewardedAd_Chapter.reset();
  service.reset();
}

ml::AudioSource* AdManager::musicSource() const {
  return gameObject().GetComponent<ml::AudioSource>();
}

void AdManager::ApplyMusicSetting() {
  if (ml::AudioSource* music = musicSource())
    music->volume = persistence::PlayerSettings::isMusic() ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- videos

ml::RewardedAdRequest AdManager::CreateAdRequest() {
  ml::RewardedAdRequest request;
  for (std::string& device : ml::Settings::GetStringList("ads.testDevices"))
    request.AddTestDevice(std::move(device));
  if (std::string keyword = ml::Settings::GetString("ads.keyword"); !keyword.empty())
    request.AddKeyword(std::move(keyword));
  request.TagForChildDirectedTreatment(ml::Settings::GetNumber("ads.childDirected", 0.0) != 0.0);
  if (std::string key = ml::Settings::GetString("ads.extraKey"); !key.empty())
    request.AddExtra(std::move(key), ml::Settings::GetString("ads.extraValue"));
  return request;
}

std::unique_ptr<ml::RewardedAd> AdManager::CreateAndLoadRewardedAd(const std::string& adUnitId) {
  if (!service) {
    auto config = ml::RewardedAdLocalService::ConfigFromSettings(
        {rewardCoinId, rewardGiftId, rewardChapterId, rewardNextLevelId});
    config.look = advertLook;
    service = std::make_shared<ml::RewardedAdLocalService>(engine(), std::move(config));
  }
  std::unique_ptr<ml::RewardedAd> video = service->CreateRewardedAd(adUnitId);
  // The events may arrive after this component is gone (a test's engine shutting down).
  ml::Ref<AdManager> self(this);
  video->OnAdLoaded([self] {
    if (self) self->HandleRewardedAdLoaded();
  });
  video->OnUserEarnedReward([self](const ml::AdReward& reward) {
    if (self) self->HandleUserEarnedReward(reward.type, reward.amount);
  });
  video->OnAdClosed([self] {
    if (self) self->HandleRewardedAdClosed();
  });
  video->LoadAd(CreateAdRequest());
  return video;
}

void AdManager::ShowVideo(std::unique_ptr<ml::RewardedAd>& video, const std::string& adUnitId) {
  if (video && video->IsLoaded()) {
    video->Show();
    return;
  }
  if (const auto& hud = UIController::instance) {
    if (hud->PopUpNoReward) hud->PopUpNoReward->SetActive(true);
    hud->isPause = true;
  }
  video = CreateAndLoadRewardedAd(adUnitId);
}

void AdManager::showRewardVideo_Coin() {
  ShowVideo(rewardedAd_Coin, rewardCoinId);
}
void AdManager::showRewardVideo_Gift() {
  ShowVideo(rewardedAd_Gift, rewardGiftId);
}
void AdManager::showRewardVideo_Chapter() {
  ShowVideo(rewardedAd_Chapter, rewardChapterId);
}
void AdManager::showRewardVideo_NextLevel() {
  ShowVideo(rewardedAd_NextLevel, rewardNextLevelId);
}

void AdManager::ShowRewardVideo(int rewardKind) {
  switch (rewardKind) {
    case kRewardCoins:
      showRewardVideo_Coin();
      break;
    case kRewardGift:
      showRewardVideo_Gift();
      break;
    case kRewardChapter:
      showRewardVideo_Chapter();
      break;
    case kRewardSkip:
      showRewardVideo_NextLevel();
      break;
    default:
      return;
  }
  setRewardIndex(rewardKind);
}

void AdManager::ReplaceVideo(int kind) {
  switch (kind) {
    case kRewardCoins:
      rewardedAd_Coin = CreateAndLoadRewardedAd(rewardCoinId);
      break;
    case kRewardGift:
      rewardedAd_Gift = CreateAndLoadRewardedAd(rewardGiftId);
      break;
    case kRewardChapter:
      rewardedAd_Chapter = CreateAndLoadRewardedAd(rewardChapterId);
      break;
    case kRewardSkip:
      rewardedAd_NextLevel = CreateAndLoadRewardedAd(rewardNextLevelId);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- events and routines

void AdManager::HandleRewardedAdLoaded() {
  ml::Log::Info("HandleRewardedAdLoaded event received");
}

void AdManager::HandleUserEarnedReward(const std::string& type, double amount) {
  // The line names what the pending kind grants: the service reports the amount it was set up
  // with (20 coins) even for a video that skips a level.
  (void)type;
  (void)amount;
  ml::Log::Info("HandleRewardedAdRewarded event received for {}", GrantOf(rewardedAdsIndex));
  StartRoutine(EarnReward());
}

void AdManager::HandleRewardedAdClosed() {
  ml::Log::Info("HandleRewardedAdClosed event received");
  StartRoutine(FailToEarnReward());
}

ml::Routine AdManager::EarnReward() {
  co_await ml::Wait{kRewardDelay};
  const auto& hud = UIController::instance;
  switch (rewardedAdsIndex) {
    case kRewardCoins:
      ReplaceVideo(kRewardCoins);
      GrantVideoCoins();
      if (hud) {
        if (hud->PopUpNoMoney) hud->PopUpNoMoney->SetActive(false);
        hud->isPause = false;
      }
      ml::Log::Info("Added coin reward when out of coin");
      break;
    case kRewardGift:
      ReplaceVideo(kRewardGift);
      GrantVideoCoins();
      if (hud) hud->CloseDoublePanel();
      ml::Log::Info("Added 5 levels reward");
      break;
    case kRewardChapter:
      ReplaceVideo(kRewardChapter);
      GrantVideoCoins();
      if (hud) hud->CloseThisPanel();
      ml::Log::Info("Added complete chapter reward");
      break;
    case kRewardSkip:
      ReplaceVideo(kRewardSkip);
      if (const auto& screen = levels::canvasmanager::instance)
        screen->skipMethod();
      else
        ml::Log::Info("A skip video was watched with no level on screen: nothing to skip");
      ml::Log::Info("Skip reward");
      break;
    default:
      break;
  }
}

ml::Routine AdManager::FailToEarnReward() {
  // Usually started on another component (RequestAllAds), which may outlive this one.
  ml::Ref<AdManager> self(this);
  co_await ml::Wait{kReloadDelay};
  if (self) ReplaceVideo(rewardedAdsIndex);
}

}  // namespace economy
