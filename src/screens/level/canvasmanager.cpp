#include "screens/level/canvasmanager.h"

#include <algorithm>

#include "economy/AdManager.h"
#include "economy/UIController.h"
#include "economy/Wallet.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "rules/LevelNumbers.h"
#include "rules/Prices.h"
#include "shell/PopUpStack.h"

namespace levels {

void canvasmanager::Awake() {
  levelNo = engine().activeSceneIndex();
}

std::string HintBoughtKey(int level) {
  return "HintBoughtLevel" + std::to_string(level);
}

void canvasmanager::Start() {
  // Paid for on an earlier visit of this level and not yet used up by a win.
  if (hintImage && ml::Prefs::GetInt(HintBoughtKey(rules::LevelOfBuildIndex(levelNo)), 0) == 1) {
    hintMethod();
    if (hintButton) hintButton->gameObject().SetActive(false);
  }
}

void canvasmanager::Update() {
  const float volume = persistence::PlayerSettings::isSound() ? 1.0f : 0.0f;
  if (fiveLevelAudio) fiveLevelAudio->volume = volume;
  if (chapterCompleteAudio) chapterCompleteAudio->volume = volume;
}

void canvasmanager::OpenSettings() {
  if (!settingButton) return;
  if (hud) hud->PauseGame();
  settingButton->SetActive(true);
}

void canvasmanager::NextLevel() {
  // One move per visit: a second press inside the wait would raise levelNo again and jump
  // over a level nobody played.
  if (loadPending_) return;
  loadPending_ = true;
  const int from = levelNo;
  levelNo = rules::NextBuildIndex(levelNo);
  StartRoutine(LoadNext(from));
}

ml::Routine canvasmanager::LoadNext(int from) {
  // A routine ends early when the screen's object is hidden: then the move never happened,
  // and Next (and the pop-ups that move on through it) must work again, one level on, not two.
  struct Pending {
    ml::Ref<canvasmanager> screen;
    int from = 0;
    bool loaded = false;
    ~Pending() {
      if (loaded || !screen) return;
      screen->loadPending_ = false;
      screen->levelNo = from;
    }
  } pending{this, from};
  co_await ml::Wait{kNextLevelDelay};
  // levelNo is read now, after the wait.
  pending.loaded = true;
  engine().LoadScene(levelNo);
}

void canvasmanager::LoadNext1() {
  engine().LoadScene(levelNo);
}

void canvasmanager::hintMethod() {
  if (hintImage) hintImage->SetActive(true);
}

void canvasmanager::OpenHint() {
  if (economy::Wallet::CanSpend(rules::kHintPrice)) {
    hintMethod();
    // Kept before it is charged: a stop in between never loses a paid hint.
    ml::Prefs::SetInt(HintBoughtKey(rules::LevelOfBuildIndex(levelNo)), 1);
    economy::Wallet::Spend(rules::kHintPrice);
    if (hintButton) hintButton->gameObject().SetActive(false);
    return;
  }
  if (hud) {
    if (hud->PopUpNoMoney) hud->PopUpNoMoney->SetActive(true);
    hud->isPause = true;
  }
}

void canvasmanager::ForgetBoughtHint() {
  const std::string key = HintBoughtKey(rules::LevelOfBuildIndex(levelNo));
  if (ml::Prefs::HasKey(key)) ml::Prefs::DeleteKey(key);
}

void canvasmanager::LevelWon() {
  if (hintImage) hintImage->SetActive(false);
  ForgetBoughtHint();
}

void canvasmanager::HideButtonsAtWin() {
  if (hintButton) hintButton->gameObject().SetActive(false);
  if (addRewardedCoin) addRewardedCoin->gameObject().SetActive(false);
}

void canvasmanager::ShowVideo(int rewardKind) {
  const auto& ads = economy::AdManager::instance;
  if (!ads) {
    ml::Log::Error("No AdManager is running: the video of reward kind {} cannot be shown",
                   rewardKind);
    if (hud) {
      if (hud->PopUpNoReward) hud->PopUpNoReward->SetActive(true);
      hud->isPause = true;
    }
    return;
  }
  ads->ShowRewardVideo(rewardKind);
}

void canvasmanager::AdsCoin_Button() {
  ShowVideo(1);
}
void canvasmanager::AdsGift_Button() {
  ShowVideo(2);
}
void canvasmanager::AdsChapter_Button() {
  ShowVideo(3);
}
void canvasmanager::AdsSkip_Button() {
  ShowVideo(4);
}

void canvasmanager::RequestAllAds() {
  if (const auto& ads = economy::AdManager::instance) StartRoutine(ads->FailToEarnReward());
}

void canvasmanager::skipMethod() {
  const auto& save = persistence::SaveSystem::instance;
  if (save) {
    auto& list = save->playableLevelList;
    if (std::find(list.begin(), list.end(), levelNo) == list.end()) {
      list.push_back(levelNo);
      save->SaveGame();
      if (rules::EndsChapter(rules::LevelOfBuildIndex(levelNo))) {
        economy::Wallet::Earn(rules::kTenthLevelSkipBonus);
        if (hud) hud->OpenSuggestWatchAds();
        return;
      }
    }
  }
  levelNo = rules::NextBuildIndex(levelNo);
  engine().LoadScene(levelNo);
}

}  // namespace levels
