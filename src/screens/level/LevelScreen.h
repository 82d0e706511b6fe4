#pragma once
// LevelScreen: the level screen. It knows which level runs, moves on to the next one,
// sells the hint picture, hands the video buttons to the advert service, performs a skip
// once a skip video was watched, and opens the settings panel, which is what the back key does
// on a bare level (shell/BackKey.h).
//
//   NextLevel       levelNo + 1, then that scene loads 0.5 s later (a second press while
//                   the load is pending changes nothing, so a double tap cannot skip a level;
//                   a wait cut short by hiding the screen undoes the move)
//   RestartLevel       loads levelNo at once (the restart control)
//   OpenHint        20 coins or more: shows the hint, -20 coins (Wallet), hides the hint button
//                   and keeps it bought for the level (HintBoughtKey) until the level is won;
//                   fewer: the no-money pop-up and the pause flag
//   first frame     a hint still bought for this level shows at once, free
//   Skip      records the level; at levels 10, 20, 30... a first skip gives 10 coins
//                   and stays for the pop-ups; otherwise the next level loads at once
//   OpenSettings    shows the settings panel and holds the game (the gear control, and back
//                   when nothing is open on top)
//   every frame     the two reward sounds follow the sound setting

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/audio/AudioSource.h"
#include "shell/NormalButton.h"

namespace economy {
class UIController;
}

namespace levels {

class LevelScreen : public ml::Component {
 public:
  // Build index of the level being played (level k is build index k + 1).
  int levelNo = 0;
  // The level's HUD: its pause flag and pop-ups (set by the builder; may be absent).
  ml::Ref<economy::UIController> hud;
  // Hidden once the hint is bought.
  ml::Ref<shell::NormalButton> hintButton;
  // A coin-video button; hidden when the level is won.
  ml::Ref<shell::NormalButton> addRewardedCoin;
  // The hint picture, hidden until bought (may be absent).
  ml::Ref<ml::GameObject> hintImage;
  // The settings panel the back key opens when nothing else is open (may be absent).
  ml::Ref<ml::GameObject> settingButton;
  // The five-level and chapter-complete reward sounds, kept in step with the sound setting.
  ml::Ref<ml::AudioSource> fiveLevelAudio;
  ml::Ref<ml::AudioSource> chapterCompleteAudio;

  void NextLevel();
  // Loads levelNo after the wait; a wait cut short puts levelNo back to `from`.
  ml::Routine LoadNext(int from);
  void RestartLevel();
  void OpenSettings();
  void OpenHint();
  // The level is won: a hint bought for it is used up.
  void ForgetBoughtHint();
  // The level is won: the hint picture goes and a bought hint is used up.
  void LevelWon();
  // The level is won: the hint and coin-video buttons go.
  void HideButtonsAtWin();
  void ShowHint();
  void WatchCoinVideo();
  void WatchGiftVideo();
  void WatchChapterVideo();
  void WatchSkipVideo();
  void Skip();
  void RequestAllAds();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowVideo(int rewardKind);
  bool loadPending_ = false;
};

// The preference that keeps a hint bought for a level (by the number the player sees) until
// that level is won: "HintBoughtLevel7" for level 7.
std::string HintBoughtKey(int level);
// Seconds between the next-level control and the next level's scene.
inline constexpr float kNextLevelDelay = 0.5f;

}  // namespace levels
