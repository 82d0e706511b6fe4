/*
 * Lets a test play the advert network: the ad object given to the game and the service's list
 * share one Video record. The game's calls write handlers, counts and the latest request into that
 * record, and the Raise functions post closures that read it back. No event comes unless a Raise
 * function is called, by the test or through autoLoad.
 */
#include "platform/services/RewardedAdScriptedService.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace ml {
namespace {

class ScriptedRewardedAd final : public RewardedAd {
 public:
  ScriptedRewardedAd(std::shared_ptr<RewardedAdScriptedService::Video> video,
                     RewardedAdScriptedService& service)
      : video_(std::move(video)), service_(service) {}
  // The service keeps its own pointer to the record, so a test can still read it after the game
  // lets go.
  ~ScriptedRewardedAd() override { video_->dropped = true; }

  const std::string& adUnitId() const override { return video_->adUnitId; }
  void OnAdLoaded(Handler h) override { video_->onLoaded = std::move(h); }
  void OnAdFailedToLoad(FailHandler h) override { video_->onFailedToLoad = std::move(h); }
  void OnUserEarnedReward(RewardHandler h) override { video_->onEarned = std::move(h); }
  void OnAdClosed(Handler h) override { video_->onClosed = std::move(h); }
  bool IsLoaded() const override { return video_->loaded; }

  void LoadAd(const RewardedAdRequest& request) override {
    ++video_->loads;
    video_->request = request;
    // The request is stored first. RaiseLoaded only posts, so IsLoaded does not change inside this
    // call.
    if (service_.autoLoad) service_.RaiseLoaded(video_);
  }

  void Show() override {
    if (!video_->loaded) {
      ++video_->showsNotLoaded;
      Log::Error("Rewarded video {} is not loaded; nothing is shown", video_->adUnitId);
      return;
    }
    // One load pays for one show: after a load, two Show calls leave shows at 1 and showsNotLoaded
    // at 1.
    video_->loaded = false;
    ++video_->shows;
  }

 private:
  std::shared_ptr<RewardedAdScriptedService::Video> video_;
  RewardedAdScriptedService& service_;
};

}  // namespace

std::unique_ptr<RewardedAd> RewardedAdScriptedService::CreateRewardedAd(
    const std::string& adUnitId) {
  auto video = std::make_shared<Video>();
  video->adUnitId = adUnitId;
  videos_.push_back(video);
  return std::make_unique<ScriptedRewardedAd>(video, *this);
}

std::shared_ptr<RewardedAdScriptedService::Video> RewardedAdScriptedService::Latest(
    const std::string& adUnitId) const {
  // videos_ is in creation order, so the search runs from the back: of "coin", "gem", "coin" it
  // returns the third.
  for (auto it = videos_.rbegin(); it != videos_.rend(); ++it)
    if ((*it)->adUnitId == adUnitId) return *it;
  return nullptr;
}

int RewardedAdScriptedService::Count(const std::string& adUnitId) const {
  int n = 0;
  for (const auto& v : videos_) n += v->adUnitId == adUnitId ? 1 : 0;
  return n;
}

void RewardedAdScriptedService::RaiseLoaded(const std::shared_ptr<Video>& video) {
  // The closure's shared pointer keeps the record alive until it runs. The handler is looked up
  // then, not at posting, and loaded is set first so that the handler can call Show at once.
  engine_.Post([video] {
    video->loaded = true;
    if (video->onLoaded) video->onLoaded();
  });
}

void RewardedAdScriptedService::RaiseFailedToLoad(const std::shared_ptr<Video>& video,
                                                  const std::string& reason) {
  engine_.Post([video, reason] {
    video->loaded = false;
    if (video->onFailedToLoad) video->onFailedToLoad(reason);
  });
}

void RewardedAdScriptedService::RaiseReward(const std::shared_ptr<Video>& video, AdReward reward) {
  // No earlier load or show is required; the test alone decides which events come.
  engine_.Post([video, reward] {
    if (video->onEarned) video->onEarned(reward);
  });
}

void RewardedAdScriptedService::RaiseClosed(const std::shared_ptr<Video>& video) {
  engine_.Post([video] {
    if (video->onClosed) video->onClosed();
  });
}

}  // namespace ml
