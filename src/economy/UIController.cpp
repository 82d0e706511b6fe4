#include "economy/UIController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "economy/AdManager.h"
#include "economy/Wallet.h"
#include "persistence/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "rules/LevelNumbers.h"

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
  if (MusicTog) MusicTog->SetIsOnWithoutNotify(!persistence::PlayerSettings::MusicOn());
  if (SoundTog) SoundTog->SetIsOnWithoutNotify(!persistence::PlayerSettings::SoundOn());
  if (VibrateTog) VibrateTog->SetIsOnWithoutNotify(!persistence::PlayerSettings::VibrateOn());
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
      currentValue += kUpRate * dt * designedValue;
      if (currentValue >= designedValue) currentValue = designedValue;
    } else {
      currentValue -= kDownRate * dt * designedValue;
      if (currentValue <= designedValue) currentValue = designedValue;
    }
  }
  label->text = CoinLabelText(currentValue, designedValue, Wallet::Balance());
}

std::string CoinLabelText(float current, float target, int balance) {
  if (balance == 0) return "0";
  // A float holds every whole number only up to 16,777,216: a counter that stands at the
  // balance shows the balance itself, digit for digit. Standing at it means within the
  // rounding that a float's few changes can gather (about 1 in 131,072 of the balance).
  const double gap = std::fabs(static_cast<double>(target) - static_cast<double>(balance));
  if (current == target && gap <= 1.0 + std::fabs(static_cast<double>(balance)) / 131072.0)
    return std::to_string(balance);
  // Counting: the counter, rounded, never outside the balances there can be.
  const double shown = std::clamp(std::round(static_cast<double>(current)), 0.0,
                                  static_cast<double>(std::numeric_limits<int>::max()));
  return std::to_string(static_cast<long long>(shown));
}

void UIController::OpenSuggestWatchAds() {
  if (coin10) coin10->SetActive(true);
  StartRoutine(OpenWatchAds());
}

ml::Routine UIController::OpenWatchAds() {
  co_await ml::Wait{kWatchAdsDelay};
  Open(PopUpWatchAds.get());
}

void UIController::Open(ml::GameObject* popUp) {
  if (!popUp) return;
  if (popUps)
    popUps->Show(popUp);
  else
    popUp->SetActive(true);
}

void UIController::CloseDoublePanel() {
  if (PopUpWatchAds) PopUpWatchAds->SetActive(false);
  if (rules::EndsChapter(rules::LevelOfBuildIndex(levelNo))) OpenCompletePanel();
}

void UIController::OpenCompletePanel() {
  Open(PopUpCompleteChapter.get());
}

void UIController::CloseThisPanel() {
  if (nextLevel) nextLevel();
}

void UIController::OnClickSound() {
  persistence::PlayerSettings::SetSound(!persistence::PlayerSettings::SoundOn());
}

void UIController::OnClickMusic() {
  persistence::PlayerSettings::SetMusic(!persistence::PlayerSettings::MusicOn());
  // The music plays on the advert manager's object in every scene, so a settings panel
  // anywhere changes it, with or without a level's GameManager.
  if (const auto& ads = AdManager::instance) ads->ApplyMusicSetting();
}

void UIController::OnClickVibrate() {
  persistence::PlayerSettings::SetVibrate(!persistence::PlayerSettings::VibrateOn());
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
