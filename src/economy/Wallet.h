#pragma once
// Wallet: the coin rules of the whole game, the one place that changes the balance.
//
// The balance is the save record's coins; the HUD counter of UIController only follows
// it on screen. Every coin the game grants or takes goes through here:
//
//   Earn(n)               balance + n, saved, counter counts up by n now
//   Earn(n, ByCaller)     balance + n, counter counts up now; the caller saves the record
//                         with its own changes (one save for a win and its bonus)
//   EarnLater(owner, n)   balance + n, saved; the counter starts a second later, in a
//                         routine on `owner` that ends with it
//   Spend(n)              only with at least n coins: balance - n, saved, counter counts
//                         down by n; with fewer nothing changes and the caller opens its
//                         no-money pop-up
//
// The balance stops at the largest int rather than wrapping round, and a negative balance
// (a save file edited by hand) counts as no coins at all: nothing to spend, and the next
// earning starts from 0 (the arithmetic is rules/Coins.h). The stored number is left as it is
// until that next change. The counter moves by what the balance really changed, so it never
// runs past the cap.
//
// With no save record in the scene there is nothing to change: Earn, EarnLater and Spend
// return false and change nothing; callers log what was lost.

namespace ml {
class Component;
}

namespace economy {

class Wallet {
 public:
  enum class Saving {
    Now,       // the wallet saves the record
    ByCaller,  // the caller saves it, with its own changes
  };

  // Coins the player has: never below 0, and 0 with no save record.
  static int Balance();
  // Whether `coins` can be spent now.
  static bool CanSpend(int coins);
  static bool Earn(int coins, Saving saving = Saving::Now);
  static bool EarnLater(ml::Component& owner, int coins);
  static bool Spend(int coins);

 private:
  // Adds up to `coins` to the record's balance; the coins really added, or -1 with no record.
  static int Credit(int coins, Saving saving);
};

}  // namespace economy
