#include "screens/level/LevelScreen.h"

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

void LevelScreen::Awake() {
  levelNo = engine().activeSceneIndex();
}

std::string HintBoughtKey(int level) {
  return "HintBoughtLevel" + std::to_string(level);
}

void LevelScreen::Start() {
  // Paid for on an earlier visit of this level and not yet used up by a win.
  if (hintImage && ml::Prefs::GetInt(HintBoughtKey(rules::LevelOfBuildIndex(levelNo)), 0) == 1) {
    ShowHint();
    if (hintButton) hintButton->gameObject().SetActive(false);
  }
}

void LevelScreen::Update() {
  const float volume = persistence::PlayerSettings::SoundOn() ? 1.0f : 0.0f;
  if (fiveLevelAudio) fiveLevelAudio->volume = volume;
  if (chapterCompleteAudio) chapterCompleteAudio->volume = volume;
}

void LevelScreen::OpenSettings() {
  if (!settingButton) return;
  if (hud) hud->PauseGame();
  settingButton->SetActive(true);
}

void LevelScreen::NextLevel() {
  // One move per visit: a second press inside the wait would raise levelNo again and jump
  // over a level nobody played.
  if (loadPending_) return;
  loadPending_ = true;
  const int from = levelNo;
  levelNo = rules::NextBuildIndex(levelNo);
  StartRoutine(LoadNext(from));
}

ml::Routine LevelScreen::LoadNext(int from) {
  // A routine ends early when the screen's object is hidden: then the move never happened,
  // and Next (and the pop-ups that move on through it) must work again, one level on, not two.
  struct Pending {
    ml::Ref<LevelScreen> screen;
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

void LevelScreen::RestartLevel() {
  engine().LoadScene(levelNo);
}

void LevelScreen::ShowHint() {
  if (hintImage) hintImage->SetActive(true);
}

void LevelScreen::OpenHint() {
  if (economy::Wallet::CanSpend(rules::kHintPrice)) {
    ShowHint();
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

void LevelScreen::ForgetBoughtHint() {
  const std::string key = HintBoughtKey(rules::LevelOfBuildIndex(levelNo));
  if (ml::Prefs::HasKey(key)) ml::Prefs::DeleteKey(key);
}

void LevelScreen::LevelWon() {
  if (hintImage) hintImage->SetActive(false);
  ForgetBoughtHint();
}

void LevelScreen::HideButtonsAtWin() {
  if (hintButton) hintButton->gameObject().SetActive(false);
  if (addRewardedCoin) addRewardedCoin->gameObject().SetActive(false);
}

void LevelScreen::ShowVideo(int rewardKind) {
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

void LevelScreen::WatchCoinVideo() {
  ShowVideo(1);
}
void LevelScreen::WatchGiftVideo() {
  ShowVideo(2);
}
void LevelScreen::WatchChapterVideo() {
  ShowVideo(3);
}
void LevelScreen::WatchSkipVideo() {
  ShowVideo(4);
}

void LevelScreen::RequestAllAds() {
  if (const auto& ads = economy::AdManager::instance) StartRoutine(ads->FailToEarnReward());
}

void LevelScreen::Skip() {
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
