#pragma once
// RewardedAdLocalService: rewarded videos with no network, for the desktop game and tests.
//
//   LoadAd        after `loadSeconds` of the game's clock the worker answers: an ad unit that
//                 is not one of `adUnits` fails ("unknown ad unit"), a known one fills with
//                 the chance `fillRate` and otherwise fails ("no fill")
//   Show          a loaded video opens RewardedAdOverlay for `videoSeconds`; watched to the
//                 end it raises the reward (`reward`), and the close control raises closed
// Every event is raised on the worker and posted to the main thread (Engine::Post), so
// handlers run at the start of a frame, like a real service's. The worker is a thread of its
// own, or main-loop work where the build has no threads (`work`, ServiceWork.h). Its clock is
// the game's (the unscaled time the engine's frames have stepped, which the game's loop feeds
// with real time), so the time passes only as frames run, and a test steps it.
//
// The service must not outlive its engine; its destructor stops the worker and takes an
// open overlay down. A video dropped while loading never answers; one on screen still
// reports its reward and close.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/RewardedAdOverlay.h"
#include "platform/services/RewardedAdService.h"
#include "platform/services/ServiceWork.h"

namespace ml {

class Engine;
class RewardedAdLocalService : public RewardedAdService {
 public:
  struct Config {
    float loadSeconds = 1.5f;                // seconds from LoadAd to its answer
    double fillRate = 1.0;                   // chance, 0 to 1, that a known ad unit fills
    float videoSeconds = 5.0f;               // seconds a video plays before its reward
    std::vector<std::string> adUnits;        // ad units served; any other fails to load
    AdReward reward{"coins", 20.0};          // what each ad unit reports as its reward
    unsigned seed = 0;                       // of the fill draw; 0 draws a random seed
    RewardedAdOverlay::Look look;            // of the video on screen
    ServiceWork work = kDefaultServiceWork;  // where the worker's jobs run
  };

  // The service's own "ads" keys of settings.json (loadSeconds, fillRate, videoSeconds,
  // rewardType, rewardAmount), serving `adUnits`, the caller's, without the empty ones. A
  // value out of range logs an error line naming the key and keeps the default.
  static Config ConfigFromSettings(std::vector<std::string> adUnits);

  RewardedAdLocalService(Engine& engine, Config config);
  ~RewardedAdLocalService() override;

  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

  const Config& config() const { return config_; }
  // The video on screen now, or nullptr.
  RewardedAdOverlay* overlay() const;

  class Core;

 private:
  Config config_;
  std::shared_ptr<Core> core_;
};

}  // namespace ml
