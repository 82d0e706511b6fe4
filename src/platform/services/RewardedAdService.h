#pragma once
// RewardedAdService: the advert service that makes rewarded videos. Implementations:
//   RewardedAdLocalService     works with no network: loads take a while and may fail, a
//                              shown video is a full-screen overlay in the game
//   RewardedAdScriptedService  for tests: events come when the test raises them

#include <memory>
#include <string>

#include "platform/services/RewardedAd.h"

namespace ml {

class RewardedAdService {
 public:
  virtual ~RewardedAdService() = default;
  // A new video for `adUnitId`, not loading yet.
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace ml
