#pragma once
// RewardedAd: one rewarded video of the advert service, for one ad-unit identifier.
//
//   attach handlers -> LoadAd(request) -> loaded (or failed to load) -> Show() ->
//   earned reward (only when watched to the end) -> closed
//
// Handlers run on the main thread, at the start of a frame: the service raises its events
// on a thread of its own and posts them to the engine (Engine::Post). A video is shown at
// most once; showing it again, or before it is loaded, does nothing but log a line.
// Dropping the object drops nothing already on its way: a video on screen still reports
// its reward and its close to the handlers attached when it was shown.

#include <functional>
#include <string>

#include "platform/services/RewardedAdRequest.h"

namespace ml {

// What a watched video grants, as the advert unit is set up on the service.
struct AdReward {
  std::string type;     // e.g. "coins"
  double amount = 0.0;  // of `type`
};

class RewardedAd {
 public:
  using Handler = std::function<void()>;
  using RewardHandler = std::function<void(const AdReward&)>;
  using FailHandler = std::function<void(const std::string& reason)>;

  virtual ~RewardedAd() = default;

  virtual const std::string& adUnitId() const = 0;

  // Each replaces the handler of its event; attach before LoadAd.
  virtual void OnAdLoaded(Handler handler) = 0;
  virtual void OnAdFailedToLoad(FailHandler handler) = 0;
  virtual void OnUserEarnedReward(RewardHandler handler) = 0;
  virtual void OnAdClosed(Handler handler) = 0;

  // Starts loading; the answer comes later as loaded or failed to load.
  virtual void LoadAd(const RewardedAdRequest& request) = 0;
  // Loaded and not shown yet.
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

}  // namespace ml
