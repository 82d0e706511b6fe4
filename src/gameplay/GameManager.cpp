/*
 * Shows the level number and runs the timed celebration of a win. GameCompleteMethod is a
 * coroutine that shows its effects in steps, with waits between them. Since the manager can be
 * destroyed during a wait, the routine holds a Ref to it and checks that after each one before
 * touching a member again.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <string>

#include "economy/AdManager.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "rules/LevelNumbers.h"

namespace gameplay {

void GameManager::Awake() {
  levelNo = rules::LevelOfBuildIndex(engine().activeSceneIndex());
  if (levelText) levelText->text = std::to_string(levelNo);
}

void GameManager::HideTutorial() {
  if (tutorial && Hand) Hand->SetActive(false);
}

void GameManager::OpenMusic() {
  if (const auto& ads = economy::AdManager::instance) ads->ApplyMusicSetting();
}

ml::Routine GameManager::GameCompleteMethod() {
  // The routine runs on the checkpoint collector; this manager may go first.
  ml::Ref<GameManager> self(this);
  // Without the callback this gives false, and the longer wait is skipped.
  const auto fifthLevel = [self] { return self->playingFifthLevel && self->playingFifthLevel(); };

  HideTutorial();
  if (maleAnim) maleAnim->SetTrigger("Done");
  if (femaleAnim) femaleAnim->SetTrigger("Done2");
  if (vicarAnim) vicarAnim->SetTrigger("Done3");
  if (HitEffect) HitEffect->SetActive(true);
  if (hideLevelButtons) hideLevelButtons();
  co_await ml::Wait{0.5f};
  if (!self) co_return;

  if (const auto& save = persistence::SaveSystem::instance) save->SaveGame();
  if (FinalEffect) FinalEffect->SetActive(true);
  if (tick) {
    // Set before the tick is shown, because showing it is what starts the sound.
    if (auto* sound = tick->GetComponent<ml::AudioSource>()) sound->playOnShow = SoundOn();
    tick->SetActive(true);
  }
  const int buildIndex = engine().activeSceneIndex();
  if (!ml::Prefs::HasKey("Rated") && rateUs &&
      std::find(std::begin(kRatingBuildIndices), std::end(kRatingBuildIndices), buildIndex) !=
          std::end(kRatingBuildIndices))
    rateUs->SetActive(true);
  co_await ml::Wait{0.3f};
  if (!self) co_return;

  // A fifth level waits 0.5 + 0.3 + 1.2 = 2.0 s in all before the next-level control appears.
  if (fifthLevel()) {
    co_await ml::Wait{1.2f};
    if (!self) co_return;
  }
  if (NextLevel) NextLevel->SetActive(true);
}

}  // namespace gameplay
