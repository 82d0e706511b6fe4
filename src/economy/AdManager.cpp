/*
 * Loads a rewarded video for each kind and pays out when one is watched. One instance lives across
 * scenes; its Start loads the videos through a service made on first use. ShowRewardVideo shows a
 * video and notes the pending kind, and the video's events then start EarnReward or
 * FailToEarnReward. Those routines wait, read rewardedAdsIndex to learn what was pending, and load
 * a fresh video in place of the used one.
 */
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
std::array<std::unique_ptr<ml::RewardedAd>, kVideoKinds> AdManager::videos;

namespace {

// The order in which the videos are first loaded and dropped.
constexpr Video kLoadOrder[] = {Video::Coins, Video::Gift, Video::Skip, Video::Chapter};

}  // namespace

void AdManager::Awake() {
  // The first AdManager to wake stays; one that arrives with a later scene removes its own object.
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
  for (Video video : kLoadOrder)
    videos[IndexOf(video)] = CreateAndLoadRewardedAd(adUnitIds[IndexOf(video)]);
}

void AdManager::OnDestroy() {
  // A copy that Awake turned away must not drop the videos, which are static and in use by the
  // registered instance.
  if (instance.get() != this) return;
  // The videos first: they may point into the service.
  for (Video video : kLoadOrder) videos[IndexOf(video)].reset();
  service.reset();
}

ml::AudioSource* AdManager::musicSource() const {
  return gameObject().GetComponent<ml::AudioSource>();
}

void AdManager::ApplyMusicSetting() {
  // Volume alone changes; the source keeps playing while music is off.
  if (ml::AudioSource* music = musicSource())
    music->volume = persistence::PlayerSettings::MusicOn() ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- videos

ml::RewardedAdRequest AdManager::CreateAdRequest() {
  ml::RewardedAdRequest request;
  for (std::string& device : ml::Settings::GetStringList("ads.testDevices"))
    request.AddTestDevice(std::move(device));
  if (std::string keyword = ml::Settings::GetString("ads.keyword"); !keyword.empty())
    request.AddKeyword(std::move(keyword));
  // The setting is a number: a missing one reads as 0 and leaves the tag false, and a value other
  // than 0 sets it.
  request.TagForChildDirectedTreatment(ml::Settings::GetNumber("ads.childDirected", 0.0) != 0.0);
  if (std::string key = ml::Settings::GetString("ads.extraKey"); !key.empty())
    request.AddExtra(std::move(key), ml::Settings::GetString("ads.extraValue"));
  return request;
}

std::unique_ptr<ml::RewardedAd> AdManager::CreateAndLoadRewardedAd(const std::string& adUnitId) {
  // Made with the first video and given all ad unit ids at once, then reused by later videos.
  if (!service) {
    auto config =
        ml::RewardedAdLocalService::ConfigFromSettings({adUnitIds.begin(), adUnitIds.end()});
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
  // Loading starts after the handlers are attached, so no event can come before there is someone
  // to take it.
  video->LoadAd(CreateAdRequest());
  return video;
}

void AdManager::ShowVideo(Video kind) {
  std::unique_ptr<ml::RewardedAd>& video = videos[IndexOf(kind)];
  if (video && video->IsLoaded()) {
    video->Show();
    return;
  }
  if (const auto& hud = UIController::instance) {
    if (hud->PopUpNoReward) hud->PopUpNoReward->SetActive(true);
    hud->isPause = true;
  }
  // The unready video is dropped for a new request, so a failed load gets another try when the
  // player asks again.
  video = CreateAndLoadRewardedAd(adUnitIds[IndexOf(kind)]);
}

void AdManager::ShowRewardVideo(int rewardKind) {
  const std::optional<Video> video = VideoOfKind(rewardKind);
  if (!video) return;
  ShowVideo(*video);
  // The kind is kept aside because the handlers do not learn which video fired; the reward
  // routines go by the pending kind.
  SetPendingReward(rewardKind);
}

void AdManager::ReplaceVideo(int kind) {
  // A kind with no video changes nothing. Otherwise the assignment destroys the previous video
  // once its successor exists.
  if (const std::optional<Video> video = VideoOfKind(kind))
    videos[IndexOf(*video)] = CreateAndLoadRewardedAd(adUnitIds[IndexOf(*video)]);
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
  // The kind and the HUD are looked up after the wait, so they are the ones in force at payout,
  // not when the event came.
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
      // An empty skipLevel is caught before the call; a call that returns false counts as nothing
      // skipped.
      if (!skipLevel || !skipLevel())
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
  // The kind is read after the wait here too; a reference to a destroyed component turns empty,
  // which skips the reload.
  if (self) ReplaceVideo(rewardedAdsIndex);
}

}  // namespace economy
