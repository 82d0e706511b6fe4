#pragma once
// AdManager: the rewarded videos of the whole run. It keeps one video of each kind loaded
// or loading, shows the one a button asks for, and grants the pending reward kind once the
// advert service reports that the player earned it. Its object survives scene changes and
// also carries the music source, whose volume follows the music setting.
//
//   kind  video            button              grant, 0.3 s after the reward event
//   0     -                -                   nothing (the start value)
//   1     Video::Coins     WatchCoinVideo      +20 coins, no-money pop-up hidden, resumed
//   2     Video::Gift      WatchGiftVideo      +20 coins, CloseDoublePanel
//   3     Video::Chapter   WatchChapterVideo   +20 coins, CloseThisPanel (next level)
//   4     Video::Skip      WatchSkipVideo      the level screen's Skip
// The granted kind is the one pending when the grant runs, whichever video was watched.
//
// A show that finds its video not loaded opens the no-video pop-up, pauses drawing and
// starts a new video of that kind. Every close reloads the pending kind's video 0.1 s
// later, so a video watched to the end is replaced twice (after the reward and after the
// close) and one closed early once. The handlers only log and start a routine; every effect
// happens in the routines, on the main thread, on this persistent object.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/services/RewardedAd.h"
#include "platform/services/RewardedAdOverlay.h"
#include "platform/services/RewardedAdService.h"

namespace ml {
class AudioSource;
}

namespace economy {

// Pending reward kinds, as the video buttons set them.
inline constexpr int kRewardCoins = 1;
inline constexpr int kRewardGift = 2;
inline constexpr int kRewardChapter = 3;
inline constexpr int kRewardSkip = 4;

// The four kinds of video, one loaded or loading of each; a kind's index is its pending reward
// kind - 1.
enum class Video { Coins, Gift, Chapter, Skip };
inline constexpr int kVideoKinds = 4;
// The video a pending reward kind (1 to 4) shows, or nothing for any other kind.
constexpr std::optional<Video> VideoOfKind(int rewardKind) {
  if (rewardKind < kRewardCoins || rewardKind > kRewardSkip) return std::nullopt;
  return static_cast<Video>(rewardKind - kRewardCoins);
}
constexpr size_t IndexOf(Video video) {
  return static_cast<size_t>(video);
}

// Seconds of game time between the reward event and the grant.
inline constexpr float kRewardDelay = 0.3f;
// Seconds of game time between a close (or RequestAllAds) and the reload.
inline constexpr float kReloadDelay = 0.1f;

// What a watched video of pending kind `kind` grants, in words for the log ("20 coins",
// "a level skip").
std::string GrantOf(int kind);

class AdManager : public ml::Component {
 public:
  // The one live AdManager of the run.
  static ml::Ref<AdManager> instance;

  // Pending reward kind, 0 to 4 (table above); never reset.
  int rewardedAdsIndex = 0;
  // Ad-unit identifier of each kind's video, by Video (set by the scene, from settings.json).
  std::array<std::string, kVideoKinds> adUnitIds;

  // The current video of each kind, by Video; replaced, never reused, and dropped when the live
  // AdManager goes away.
  static std::array<std::unique_ptr<ml::RewardedAd>, kVideoKinds> videos;
  // The current video of `video`'s kind, or nullptr.
  static ml::RewardedAd* CurrentVideo(Video video) { return videos[IndexOf(video)].get(); }

  // Where the videos come from; when the scene sets none, the local service, serving the four
  // ad units of adUnitIds (its timings from settings.json "ads"). Made by the live AdManager only,
  // so a copy that removes itself starts nothing.
  std::shared_ptr<ml::RewardedAdService> service;
  // The look of the local service's video (set by the scene, from the game's theme).
  ml::RewardedAdOverlay::Look advertLook;
  // Skips the level on screen and says whether there was one: each level screen's builder
  // hands over its own (the skip of a level left behind finds none).
  std::function<bool()> skipLevel;

  void SetPendingReward(int value) { rewardedAdsIndex = value; }
  // What every video button does: shows the kind's video (1 to 4), then makes the kind
  // pending, so a video that is not ready still leaves it set; other kinds do nothing.
  void ShowRewardVideo(int rewardKind);

  // Reloads the pending kind's video 0.1 s later. Callers start it on their own component
  // (RequestAllAds), so it ends with theirs; it does nothing if this AdManager is gone.
  ml::Routine FailToEarnReward();
  // Grants the pending kind 0.3 s later.
  ml::Routine EarnReward();

  // A new video for the identifier with the three handlers attached, already loading.
  std::unique_ptr<ml::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
  // From settings.json: the test devices ("ads.testDevices", in order), the keyword
  // ("ads.keyword"), the child-directed tag ("ads.childDirected": 1 directed at children,
  // 0 not) and the extra parameter ("ads.extraKey", "ads.extraValue").
  static ml::RewardedAdRequest CreateAdRequest();

  void HandleRewardedAdLoaded();
  void HandleUserEarnedReward(const std::string& type, double amount);
  void HandleRewardedAdClosed();

  // The music source on this object, or nullptr.
  ml::AudioSource* musicSource() const;
  // Music volume 1 with the music setting on, 0 with it off.
  void ApplyMusicSetting();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Shows the current video of the kind, or opens the no-video pop-up and loads a new one.
  void ShowVideo(Video video);
  // Replaces the video of pending reward kind `kind`; any other kind replaces nothing.
  void ReplaceVideo(int kind);
};

}  // namespace economy
