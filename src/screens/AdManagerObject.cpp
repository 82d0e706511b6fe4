#include "screens/AdManagerObject.h"

#include "economy/AdManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/audio/AudioSource.h"
#include "screens/kit/Kit.h"

namespace scenes {

economy::AdManager* AddAdManager(ml::Engine& engine,
                                 std::shared_ptr<ml::RewardedAdService> service) {
  ml::Engine::BuildScope scope(engine);
  ml::GameObject* obj = engine.CreateObject("AdManager");
  auto* music = obj->AddComponent<ml::AudioSource>();
  music->clip = ml::AudioClip::Stream("sounds/music.ogg");
  music->music = true;
  music->loop = true;
  auto* ads = obj->AddComponent<economy::AdManager>();
  ads->rewardCoinId = ml::Settings::GetString("ads.coinUnit");
  ads->rewardGiftId = ml::Settings::GetString("ads.giftUnit");
  ads->rewardChapterId = ml::Settings::GetString("ads.chapterUnit");
  ads->rewardNextLevelId = ml::Settings::GetString("ads.skipUnit");
  ads->service = std::move(service);
  ads->advertLook = kit::AdvertLook();
  return ads;
}

}  // namespace scenes
