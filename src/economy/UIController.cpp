/*
 * Runs the coin counter and answers the scene's pop-up, settings and rating controls. Start sets
 * the counter to the wallet's balance; from then on Wallet uses AddCoin, AddCoinIE or Substract to
 * move designedValue, and Update brings currentValue towards it frame by frame. The counter and
 * the balance are separate numbers, and nothing here changes the balance.
 */
#include "economy/UIController.h"

#include <cmath>
#include <string>

#include "economy/AdManager.h"
#include "economy/Wallet.h"
#include "levels/LevelNumbers.h"
#include "levels/canvasmanager.h"
#include "persistence/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"

namespace economy {
namespace {

constexpr float kUpRate = 0.4f;    // x designedValue per second
constexpr float kDownRate = 0.5f;  // x designedValue per second

}  // namespace

ml::Ref<UIController> UIController::instance;

void UIController::Awake() {
  if (!instance) instance = this;
}

void UIController::Start() {
  isPause = false;
  levelNo = engine().activeSceneIndex();
  // Display only: setting a toggle here must not flip the setting it shows.
  if (MusicTog) MusicTog->SetIsOnWithoutNotify(!persistence::PlayerSettings::isMusic());
  if (SoundTog) SoundTog->SetIsOnWithoutNotify(!persistence::PlayerSettings::isSound());
  if (VibrateTog) VibrateTog->SetIsOnWithoutNotify(!persistence::PlayerSettings::isVibrate());
  // Both are equal from the start, so the counter stands still until the first change.
  currentValue = designedValue = static_cast<float>(Wallet::Balance());
}

void UIController::Update() {
  if (coinText) UpdateCoinText(coinText.get());
}

void UIController::AddCoin(float value) {
  initValue = currentValue;
  designedValue += value;
}

void UIController::Substract(float value) {
  initValue = currentValue;
  designedValue -= value;
}

ml::Routine UIController::AddCoinIE(float value) {
  // The routine runs on the caller's component, so this UIController may be destroyed during the
  // wait; self is then empty and nothing is counted.
  ml::Ref<UIController> self(this);
  co_await ml::Wait{kAddCoinDelay};
  if (self) AddCoin(value);
}

void UIController::UpdateCoinText(ml::Text* label) {
  if (!label) return;
  if (currentValue != designedValue) {
    const float dt = engine().time().deltaTime;
    if (currentValue < designedValue) {
      // From 100 to a target of 120 the rate is 0.4 x 120 = 48 coins a second, about 0.42 s in
      // all. The clamp after the step matters: past the target, the next frame would count back
      // the other way.
      currentValue += kUpRate * dt * designedValue;
      if (currentValue >= designedValue) currentValue = designedValue;
    } else {
      currentValue -= kDownRate * dt * designedValue;
      if (currentValue <= designedValue) currentValue = designedValue;
    }
  }
  label->text = Wallet::Balance() == 0 ? "0" : std::to_string(std::lround(currentValue));
}

void UIController::OpenSuggestWatchAds() {
  if (coin10) coin10->SetActive(true);
  StartRoutine(OpenWatchAds());
}

ml::Routine UIController::OpenWatchAds() {
  co_await ml::Wait{kWatchAdsDelay};
  if (PopUpWatchAds) PopUpWatchAds->SetActive(true);
}

void UIController::CloseDoublePanel() {
  if (PopUpWatchAds) PopUpWatchAds->SetActive(false);
  // levelNo is a scene's build index, so it is turned into a level number before the chapter test.
  if (levels::EndsChapter(levels::LevelOfBuildIndex(levelNo))) OpenCompletePanel();
}

void UIController::OpenCompletePanel() {
  if (PopUpCompleteChapter) PopUpCompleteChapter->SetActive(true);
}

void UIController::CloseThisPanel() {
  if (const auto& screen = levels::canvasmanager::instance) screen->NextLevel();
}

void UIController::OnClickSound() {
  persistence::PlayerSettings::setSound(!persistence::PlayerSettings::isSound());
}

void UIController::OnClickMusic() {
  persistence::PlayerSettings::setMusic(!persistence::PlayerSettings::isMusic());
  // The music plays on the advert manager's object in every scene, so a settings panel
  // anywhere changes it, with or without a level's GameManager.
  if (const auto& ads = AdManager::instance) ads->ApplyMusicSetting();
}

void UIController::OnClickVibrate() {
  persistence::PlayerSettings::setVibrate(!persistence::PlayerSettings::isVibrate());
}

void UIController::RatePopUP(int number) {
  // Indexed by number, then by star, so its five columns match the size of starImgs.
  static constexpr int kAlpha[5][5] = {
      {0, 255, 255, 255, 255}, {0, 50, 255, 255, 255}, {0, 0, 0, 255, 255},
      {0, 0, 0, 0, 255},       {0, 0, 0, 0, 0},
  };
  if (number < 0 || number > 4) return;
  for (size_t i = 0; i < starImgs.size(); ++i)
    if (const auto& star = starImgs[i])
      star->color = {1.0f, 1.0f, 1.0f, static_cast<float>(kAlpha[number][i]) / 255.0f};
  gotoStore = number >= 3;
}

void UIController::GotoRate() {
  // Recorded whether or not the store opens.
  ml::Prefs::SetInt("Rated", 1);
  if (gotoStore) engine().OpenURL(ml::Settings::GetString("store.link"));
}

}  // namespace economy
