#pragma once
// RewardedAdScriptedService: the advert service of tests. It keeps every video it made, with
// what the game did to it (loads, the request, shows), and raises a video's events only when
// the test says so. Raised events are posted to the engine as the real service's are, so
// they reach the handlers at the start of the next frame.
//
//   service.autoLoad = true;            // every load answers "loaded" in the next frame
//   auto coin = service.Latest("coin"); // the newest video of that ad unit
//   service.RaiseReward(*coin);         // then closed, as a video watched to the end
//   service.RaiseClosed(*coin);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/RewardedAdService.h"

namespace ml {

class Engine;

class RewardedAdScriptedService : public RewardedAdService {
 public:
  // One video, as the test sees it.
  struct Video {
    std::string adUnitId;
    int loads = 0;                             // LoadAd calls
    int shows = 0;                             // Show calls that found it loaded
    int showsNotLoaded = 0;                    // Show calls that found it not loaded
    std::optional<RewardedAdRequest> request;  // of the last LoadAd
    bool loaded = false;                       // what IsLoaded answers; a show clears it
    bool dropped = false;                      // the game let go of it
    RewardedAd::Handler onLoaded;
    RewardedAd::FailHandler onFailedToLoad;
    RewardedAd::RewardHandler onEarned;
    RewardedAd::Handler onClosed;
  };

  explicit RewardedAdScriptedService(Engine& engine) : engine_(engine) {}

  // Every LoadAd answers "loaded" by itself (posted like RaiseLoaded).
  bool autoLoad = false;

  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

  // Every video made, oldest first.
  const std::vector<std::shared_ptr<Video>>& videos() const { return videos_; }
  // The newest video of an ad unit, or nullptr.
  std::shared_ptr<Video> Latest(const std::string& adUnitId) const;
  // How many videos of an ad unit were made.
  int Count(const std::string& adUnitId) const;

  // Posted: each reaches its handler at the start of the next frame.
  void RaiseLoaded(const std::shared_ptr<Video>& video);
  void RaiseFailedToLoad(const std::shared_ptr<Video>& video, const std::string& reason);
  void RaiseReward(const std::shared_ptr<Video>& video, AdReward reward = {"coins", 20.0});
  void RaiseClosed(const std::shared_ptr<Video>& video);

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<Video>> videos_;
};

}  // namespace ml
