#pragma once
// NewDailyReward: the calendar of seven daily rewards on the home screen (its rules, which day
// is due and what it gives, are rules/Calendar.h).
//
// On a day with no claim yet the panel opens by itself (unless the player chose not to see it
// again: then the calendar control of the home screen opens it, its mark shown while a claim is
// due). The claim button grants the coins of the next calendar position; missed days cost
// nothing. After the seventh claim the calendar is complete and stays closed.
//
//   claimed days   the save record's claimedDays, read through ClaimedDays (0 to 7)
//   last claim     preference "_myTimer", the day number of the claim; -1 (absent): never
//   day number     whole days from 1 January 1998, 00:00, to the local clock now
//
// A claim first writes "_myTimer", then changes the balance, the claimed days and the save file
// in one save: a game killed halfway has granted the claim or lost it, never left it to be
// claimed twice. A claim dated after today (made with the clock set forward) counts as made
// today once the clock is behind it. The clock is read at creation, when the panel opens, at
// the claim and once a second while the screen is open, so a new day offers its claim at once.

#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "shell/NormalButton.h"

namespace economy {

class NewDailyReward : public ml::Component {
 public:
  ml::Ref<shell::NormalButton> timerButton;
  ml::Ref<ml::Image> containerDaily;
  ml::Ref<ml::GameObject> dailyPanel;
  int index = 0;
  std::vector<int> rewardToEarn;
  std::vector<ml::Ref<ml::Image>> canGetEffect;
  std::vector<ml::Ref<ml::Image>> canGetEffect2;
  std::vector<ml::Ref<ml::Image>> days;
  std::vector<ml::Ref<ml::Image>> ticks;
  ml::Ref<ml::GameObject> coinDaily;
  int currentDay = 0;
  int day = -1;
  bool dontShowThis = false;
  // The home screen's mark on the calendar control, shown while a claim is due (may be absent).
  ml::Ref<ml::GameObject> dueMark;

  void RewardClicked();
  void ClaimReward(int x);
  void OpenPanel();
  void ClosePanel();
  void ClosePanel2();
  void EnableButton();
  void DisableButton();
  void OpenDailySound();
  void DontShowThisBtn();
  void ShowThisBtn();
  // Whether a claim is due now (not yet claimed today, calendar not complete).
  bool ClaimDue() const { return due_; }

  static double GetCurrentTimeInDays();
  // Today's day number by the current clock.
  static int Today();
  void GetCurrentDay();

 protected:
  void Start() override;
  void Update() override;

 private:
  ml::Routine ClosePanelLater();
  void SetDue(bool due);
  // The stored day of the last claim, a future one made today's (and stored so).
  static int LastClaimDay(int today);
  // Takes `today` as the day number and offers its claim when one is due.
  void RefreshDay(int today);
  bool due_ = false;
  float sinceClockRead_ = 0.0f;
};

// Preference keys: the day of the last claim, and the player's "don't show this again".
inline constexpr std::string_view kLastClaimKey = "_myTimer";
inline constexpr std::string_view kDontShowDailyKey = "dontShowDaily";
inline constexpr float kDailyPanelTween = 0.4f;
inline constexpr float kDailyCloseDelay = 1.0f;
// Seconds of real time between two readings of the clock while the screen is open.
inline constexpr float kClockReadInterval = 1.0f;
// Day images and highlights by state.
inline constexpr ml::Color kClaimedDay{177 / 255.0f, 177 / 255.0f, 177 / 255.0f, 1.0f};
inline constexpr ml::Color kClaimableDay{1.0f, 175 / 255.0f, 45 / 255.0f, 1.0f};
inline constexpr ml::Color kClaimShown{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ml::Color kClaimHidden{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace economy
