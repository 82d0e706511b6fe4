#pragma once
// UIController: the coin counter and the heads-up parts of a scene: the pop-ups the economy
// opens, the pause flag that stops drawing while one is open, the settings toggles and the
// rating pop-up.
//
// The balance is the save record's coins, changed only through the wallet (Wallet.h),
// which also drives this counter; the counter (currentValue -> designedValue) only follows
// the balance on screen. Each frame the counter moves 0.4 x designedValue per second up,
// or 0.5 x designedValue per second down, towards its target (a step proportional to the
// target, so a count down to 0 stands still); the label shows it as a whole number, and "0"
// whenever the balance is 0. Once the counter stands at the balance the label shows the
// balance's own digits (a float cannot hold 16,777,217).
//
// Rating pop-up, RatePopUP(n), alpha of stars 0..4 and whether GotoRate opens the store:
//   0: 0 255 255 255 255 no   1: 0 50 255 255 255 no   2: 0 0 0 255 255 no
//   3: 0 0 0 0 255 yes        4: 0 0 0 0 0 yes         anything else: unchanged

#include <array>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/PopUpStack.h"

namespace economy {

// The coin label's text for a counter at `current` moving to `target`, over `balance`.
std::string CoinLabelText(float current, float target, int balance);

class UIController : public ml::Component {
 public:
  // The UIController of the running scene.
  static ml::Ref<UIController> instance;

  // Coins shown now.
  float currentValue = 0.0f;
  // Coins the counter moves to.
  float designedValue = 0.0f;
  // The counter's value at its latest change (kept for the record, read by nothing).
  float initValue = 0.0f;
  // The scene's coin label (may be absent).
  ml::Ref<ml::Text> coinText;
  // Settings toggles; each shows "on" while its setting is off.
  ml::Ref<ml::Toggle> SoundTog;
  ml::Ref<ml::Toggle> MusicTog;
  ml::Ref<ml::Toggle> VibrateTog;
  // Pop-ups: no video ready, not enough coins, watch a video for more, chapter complete.
  ml::Ref<ml::GameObject> PopUpNoReward;
  ml::Ref<ml::GameObject> PopUpNoMoney;
  ml::Ref<ml::GameObject> PopUpWatchAds;
  ml::Ref<ml::GameObject> PopUpCompleteChapter;
  // The coin-bonus display.
  ml::Ref<ml::GameObject> coin10;
  // The level screen's move to the next level, which the chapter pop-up's close makes (handed
  // over by the level screen's builder; empty elsewhere, where it does nothing).
  std::function<void()> nextLevel;
  // Keeps the pop-ups that open after a win apart, one at a time (may be absent: they then
  // open as asked).
  ml::Ref<shell::PopUpQueue> popUps;
  // The rating pop-up's stars, first star at index 0.
  std::array<ml::Ref<ml::Image>, 5> starImgs;
  // Whether GotoRate opens the store page.
  bool gotoStore = true;
  // Build index of the scene this started in.
  int levelNo = 0;
  // While true, stroke drawing ignores input and a lost stroke does not vibrate.
  bool isPause = false;

  // The counter's moves; they never change the balance (earn and spend through Wallet).
  void AddCoin(float value);
  void Substract(float value);
  // Waits 1 s, then counts up; the caller starts it on its own component.
  ml::Routine AddCoinIE(float value);
  // Advances the counter by one frame and writes it into `label`.
  void UpdateCoinText(ml::Text* label);
  // After a 10-coin bonus: shows coin10, and the watch-video pop-up 1.5 s later.
  void OpenSuggestWatchAds();
  void CloseDoublePanel();
  void OpenCompletePanel();
  void CloseThisPanel();
  void PauseGame() { isPause = true; }
  void ResumeGame() { isPause = false; }
  void OnClickSound();
  void OnClickMusic();
  void OnClickVibrate();
  void RatePopUP(int number);
  void GotoRate();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  ml::Routine OpenWatchAds();
  // Opens a pop-up, through the queue when there is one.
  void Open(ml::GameObject* popUp);
};

// Delay between a coin bonus and the watch-video pop-up, seconds of game time.
inline constexpr float kWatchAdsDelay = 1.5f;
// Delay of AddCoinIE, seconds of game time.
inline constexpr float kAddCoinDelay = 1.0f;

}  // namespace economy
