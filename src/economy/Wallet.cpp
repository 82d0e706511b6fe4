/*
 * Changes the coin balance in the save record and then moves the on-screen counter by the same
 * amount. Both ways of earning go through Credit; spending checks the balance first. Without a
 * save record the balance reads 0 and every change is refused.
 */
#include "economy/Wallet.h"

#include <cassert>

#include "economy/UIController.h"
#include "persistence/SaveSystem.h"
#include "platform/Component.h"
#include "rules/Coins.h"

namespace economy {

int Wallet::Balance() {
  const auto& save = persistence::SaveSystem::instance;
  return save ? rules::SpendableCoins(save->coins) : 0;
}

bool Wallet::CanSpend(int coins) {
  const auto& save = persistence::SaveSystem::instance;
  return save && rules::EnoughToSpend(save->coins, coins);
}

// Returns the coins really added, measured on the balance, so the counter cannot drift from it; -1
// means no save record, since 0 is a valid result.
int Wallet::Credit(int coins, Saving saving) {
  assert(coins >= 0 && "earning takes a number of coins, spending goes through Spend");
  const auto& save = persistence::SaveSystem::instance;
  if (!save) return -1;
  const int before = rules::SpendableCoins(save->coins);
  const int after = rules::BalanceAfterEarning(save->coins, coins);
  save->coins = after;
  if (saving == Saving::Now) save->SaveGame();
  return after - before;
}

bool Wallet::Earn(int coins, Saving saving) {
  const int added = Credit(coins, saving);
  if (added < 0) return false;
  if (const auto& hud = UIController::instance) hud->AddCoin(static_cast<float>(added));
  return true;
}

bool Wallet::EarnLater(ml::Component& owner, int coins) {
  // Saving at once also writes what the caller has just set in the record, such as the daily
  // claim's claimedDays.
  const int added = Credit(coins, Saving::Now);
  if (added < 0) return false;
  if (const auto& hud = UIController::instance)
    owner.StartRoutine(hud->AddCoinIE(static_cast<float>(added)));
  return true;
}

bool Wallet::Spend(int coins) {
  assert(coins >= 0 && "spending takes a number of coins");
  // Also false without a save record, so `save` below is not null.
  if (!CanSpend(coins)) return false;
  const auto& save = persistence::SaveSystem::instance;
  save->coins = rules::BalanceAfterSpending(save->coins, coins);
  save->SaveGame();
  if (const auto& hud = UIController::instance) hud->Substract(static_cast<float>(coins));
  return true;
}

}  // namespace economy
