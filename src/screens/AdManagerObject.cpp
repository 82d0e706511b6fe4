/*
 * Puts the background music and the rewarded videos on one object, so that both last as long as it
 * does. The ad units come from the settings by name, and the caller gets the manager back to work
 * with further.
 */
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
  using economy::IndexOf;
  using economy::Video;
  // The slot comes from IndexOf, so the order of these lines doesn't matter.
  ads->adUnitIds[IndexOf(Video::Coins)] = ml::Settings::GetString("ads.coinUnit");
  ads->adUnitIds[IndexOf(Video::Gift)] = ml::Settings::GetString("ads.giftUnit");
  ads->adUnitIds[IndexOf(Video::Chapter)] = ml::Settings::GetString("ads.chapterUnit");
  ads->adUnitIds[IndexOf(Video::Skip)] = ml::Settings::GetString("ads.skipUnit");
  // A null service is passed on as it is; nothing here replaces it.
  ads->service = std::move(service);
  ads->advertLook = kit::AdvertLook();
  return ads;
}

}  // namespace scenes
