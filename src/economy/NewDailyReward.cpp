#include "economy/NewDailyReward.h"

#include "economy/UIController.h"
#include "economy/Wallet.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveData.h"
#include "persistence/SaveSystem.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "rules/Calendar.h"

namespace economy {
namespace {

// Entry `i` of a scene-set array, or nullptr when the scene gave fewer.
template <class T>
T* At(const std::vector<ml::Ref<T>>& list, int i) {
  // Lets the scene give fewer images or none: Tint and Show ignore the nullptr.
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(i)].get();
}

void Tint(ml::Image* image, ml::Color c) {
  if (image) image->color = c;
}

void Show(ml::Graphic* g, bool on) {
  if (g) g->gameObject().SetActive(on);
}

ml::Image* ButtonImage(ml::Selectable& b) {
  if (auto* image = dynamic_cast<ml::Image*>(b.targetGraphic.get())) return image;
  return b.gameObject().GetComponent<ml::Image>();
}

}  // namespace

void NewDailyReward::Start() {
  // The player's "don't show this again" is kept between runs.
  dontShowThis = ml::Prefs::GetInt(kDontShowDailyKey, 0) != 0;
  const auto& save = persistence::SaveSystem::instance;
  index = save ? persistence::ClaimedDays(save->claimedDays) : 0;
  for (int p = 0; p < index; ++p) {
    Show(At(ticks, p), true);
    Tint(At(days, p), kClaimedDay);
  }
  SetDue(false);
  if (rules::CalendarComplete(index)) return;
  GetCurrentDay();
}

double NewDailyReward::GetCurrentTimeInDays() {
  const double days = ml::DaysSince1998(ml::ClockService::Current().Now());
  ml::Log::Info("This Time: {}", days);
  return days;
}

int NewDailyReward::Today() {
  return rules::DayNumber(GetCurrentTimeInDays());
}

int NewDailyReward::LastClaimDay(int today) {
  const int last = ml::Prefs::GetInt(kLastClaimKey, rules::kNeverClaimed);
  if (rules::CountedLastClaim(last, today) == last) return last;
  // Stored as counted, so the next claim is due tomorrow, not in 9999.
  ml::Log::Info(
      "The last daily reward was claimed on day {}, after today ({}): it counts as "
      "claimed today",
      last, today);
  ml::Prefs::SetInt(kLastClaimKey, today);
  return today;
}

void NewDailyReward::GetCurrentDay() {
  currentDay = Today();
  day = LastClaimDay(currentDay);
  if (rules::ClaimDue(index, day, currentDay)) {
    if (!dontShowThis) OpenPanel();
    EnableButton();
  }
}

void NewDailyReward::Update() {
  // The clock is read while the screen stays open, so that a new day (midnight, or the clock
  // moved) offers its claim without leaving the screen; once a second is plenty.
  if (rules::CalendarComplete(index) || due_) return;
  sinceClockRead_ += engine().time().unscaledDeltaTime;
  if (sinceClockRead_ < kClockReadInterval) return;
  sinceClockRead_ = 0.0f;
  RefreshDay(rules::DayNumber(ml::DaysSince1998(ml::ClockService::Current().Now())));
}

void NewDailyReward::RefreshDay(int today) {
  if (rules::CalendarComplete(index)) return;
  currentDay = today;
  day = LastClaimDay(today);
  if (rules::ClaimDue(index, day, currentDay) && !due_) EnableButton();
}

void NewDailyReward::OpenPanel() {
  // When the player looks: the calendar shows today's claim even if the screen has been open
  // since yesterday.
  RefreshDay(Today());
  if (containerDaily) containerDaily->SetEnabled(true);
  if (dailyPanel) ml::Tween::Scale(*dailyPanel, {1, 1}, kDailyPanelTween);
}

void NewDailyReward::ClosePanel() {
  if (dailyPanel) ml::Tween::Scale(*dailyPanel, {0, 0}, kDailyPanelTween);
  if (containerDaily) containerDaily->SetEnabled(false);
}

void NewDailyReward::ClosePanel2() {
  StartRoutine(ClosePanelLater());
}

ml::Routine NewDailyReward::ClosePanelLater() {
  co_await ml::Wait{kDailyCloseDelay};
  if (dailyPanel) ml::Tween::Scale(*dailyPanel, {0, 0}, kDailyPanelTween);
  if (coinDaily) coinDaily->SetActive(false);
  if (containerDaily) containerDaily->SetEnabled(false);
}

void NewDailyReward::EnableButton() {
  if (rules::CalendarComplete(index)) return;
  if (timerButton) {
    Tint(ButtonImage(*timerButton), kClaimShown);
    timerButton->interactable = true;
  }
  Tint(At(canGetEffect, index), kClaimShown);
  Show(At(canGetEffect2, index), true);
  Tint(At(days, index), kClaimableDay);
  SetDue(true);
}

// ClaimReward has already advanced index, so the day just claimed is at index - 1; with index 0
// there is none.
void NewDailyReward::DisableButton() {
  if (index < 1) return;
  if (timerButton) {
    Tint(ButtonImage(*timerButton), kClaimHidden);
    timerButton->interactable = false;
  }
  Tint(At(canGetEffect, index - 1), kClaimHidden);
  Show(At(canGetEffect2, index - 1), false);
  Tint(At(days, index - 1), kClaimedDay);
  Show(At(ticks, index - 1), true);
  SetDue(false);
}

void NewDailyReward::RewardClicked() {
  // One claim a day: the button is disabled after it, and a second press in the same frame
  // (or a call with the calendar complete) grants nothing.
  if (!due_ || index < 0 || rules::CalendarComplete(index)) return;
  // The day of the claim is the day of the press.
  currentDay = Today();
  day = LastClaimDay(currentDay);
  if (!rules::ClaimDue(index, day, currentDay)) {
    DisableButton();
    return;
  }
  // The claim's day is stored before anything is granted: a game killed at any point after
  // this has granted the claim or lost it, never left it to be claimed again the same day.
  if (!ml::Prefs::SetInt(kLastClaimKey, currentDay)) {
    ml::Prefs::SetInt(kLastClaimKey, day);
    ml::Log::Error("Daily reward: the day of the claim cannot be stored, so nothing is claimed");
    return;
  }
  ClaimReward(rules::DayReward(rewardToEarn, index));
}

void NewDailyReward::ClaimReward(int x) {
  const auto& save = persistence::SaveSystem::instance;
  if (!save) {
    ml::Log::Error("Daily reward: no save record, the {} coins of day {} are not granted", x,
                   index + 1);
    return;
  }
  index += 1;
  save->claimedDays = static_cast<float>(index);
  // The coins and the claimed day go into the one save the wallet makes; the counter counts
  // up a second later.
  Wallet::EarnLater(*this, x < 0 ? 0 : x);
  if (coinDaily) coinDaily->SetActive(true);
  DisableButton();
}

void NewDailyReward::OpenDailySound() {
  if (!persistence::PlayerSettings::SoundOn()) return;
  if (auto* source = gameObject().GetComponent<ml::AudioSource>()) {
    source->SetEnabled(true);
  }
}

void NewDailyReward::DontShowThisBtn() {
  dontShowThis = true;
  ml::Prefs::SetInt(kDontShowDailyKey, 1);
}

void NewDailyReward::ShowThisBtn() {
  dontShowThis = false;
  ml::Prefs::SetInt(kDontShowDailyKey, 0);
}

void NewDailyReward::SetDue(bool due) {
  due_ = due;
  if (dueMark) dueMark->SetActive(due);
}

}  // namespace economy
