/*
 * Runs the room and its shop against the save record. Start copies the chosen items out of the
 * record, removes the buy buttons of owned items and switches on the chosen toggles. From then on
 * Choose shows an item's look and records it, while Buy records the item, pays through the wallet
 * and then switches on its toggle. A toggle switched on is expected to lead back to Choose, which
 * is why Start and Buy prepare their state before touching one. Without a record Choose can still
 * change the looks, but nothing is kept.
 */
#include "decor/HomeDecor.h"

#include <algorithm>

#include "economy/Wallet.h"
#include "persistence/PlayerSettings.h"
#include "persistence/SaveSystem.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "rules/Coins.h"
#include "rules/Prices.h"

namespace decor {
namespace {

using persistence::SaveSystem;

// Each piece's owned list and chosen item in the save record, and its name in log lines, by
// Piece.
struct SavedPiece {
  std::vector<int> SaveSystem::*owned;
  int SaveSystem::*chosen;
  const char* name;
};

// Rows must stand in the order of Piece, since IndexOf(piece) picks the row: sofa is 3, after
// window at 2.
constexpr SavedPiece kSaved[kPieceCount] = {
    {&SaveSystem::myWallList, &SaveSystem::myWallChoosed, "wall"},
    {&SaveSystem::myFloorList, &SaveSystem::myFloorChoosed, "floor"},
    {&SaveSystem::myWindowList, &SaveSystem::myWindowChoosed, "window"},
    {&SaveSystem::mySofarList, &SaveSystem::mySofarChoosed, "sofa"},
    {&SaveSystem::myCarpetList, &SaveSystem::myCarpetChoosed, "carpet"},
};

template <class T>
bool InRange(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size());
}

}  // namespace

void HomeDecor::Start() {
  StartRoutine(TurnOnAudio());
  const auto& save = SaveSystem::instance;
  if (!save) {
    ml::Log::Error("The decor room found no save record: it shows the first item of every piece");
  } else {
    for (size_t p = 0; p < pieces.size(); ++p) pieces[p].chosen = (*save).*kSaved[p].chosen;
  }
  for (Piece p : {Piece::Wall, Piece::Floor, Piece::Sofa, Piece::Window, Piece::Carpet})
    RemoveOwnedButtons(p);
  // Showing the chosen items changes nothing, unless a chosen item had to be put right: then
  // one save for all of them.
  showingChosen_ = true;
  for (Piece p : {Piece::Wall, Piece::Floor, Piece::Window, Piece::Sofa, Piece::Carpet})
    SwitchOnChosen(p);
  showingChosen_ = false;
  // Set by Choose when the item shown differs from the record; a record that was in order is not
  // written at start.
  if (putRight_ && save) save->SaveGame();
  putRight_ = false;
}

void HomeDecor::RemoveOwnedButtons(Piece p) {
  const auto& save = SaveSystem::instance;
  if (!save) return;
  const SavedPiece& saved = kSaved[IndexOf(p)];
  auto& buttons = parts(p).buyButtons;
  for (int k : (*save).*saved.owned) {
    // Item k is bought with button k - 1; an entry naming no such button is skipped (k < 1
    // first, so that -2147483648 in an edited save cannot overflow).
    if (k < 1 || !InRange(buttons, k - 1)) {
      ml::Log::Error(
          "MyGameSaveData.dat: the {} list names item {}, which the shop does not have: skipped",
          saved.name, k);
      continue;
    }
    // Item 3 goes with button 2; an empty reference is passed over.
    if (auto& b = buttons[static_cast<size_t>(k - 1)]) engine().Destroy(&b->gameObject());
  }
}

void HomeDecor::SwitchOnChosen(Piece p) {
  PieceParts& piece = parts(p);
  int chosen = piece.chosen;
  // Both lists are checked, as the toggle and the look are indexed by the same number. A chosen 99
  // becomes 0, and Choose then finds 0 unlike the record's 99 and marks it for saving.
  if (!InRange(piece.toggles, chosen) || !InRange(piece.looks, chosen)) {
    ml::Log::Error(
        "MyGameSaveData.dat: the chosen {} {} is not an item of the shop: the room shows item 0",
        kSaved[IndexOf(p)].name, chosen);
    chosen = 0;
    piece.chosen = 0;
  }
  // Item 0 itself is missing when the piece has no toggles.
  if (!InRange(piece.toggles, chosen)) return;
  if (auto& t = piece.toggles[static_cast<size_t>(chosen)]) t->SetIsOn(true);
}

ml::Routine HomeDecor::TurnOnAudio() {
  co_await ml::Wait{kChooseVolumeDelay};
  if (chooseAudio) chooseAudio->volume = 1.0f;
}

void HomeDecor::Update() {
  const auto& save = SaveSystem::instance;
  // With no record the labels take the too-dear colour.
  const ml::Color c = save && rules::EnoughToSpend(save->coins, rules::kDecorItemPrice)
                          ? kPriceAffordable
                          : kPriceTooDear;
  for (auto& label : priceList)
    if (label) label->color = c;
}

void HomeDecor::Choose(Piece p, int value) {
  PieceParts& piece = parts(p);
  const SavedPiece& saved = kSaved[IndexOf(p)];
  if (!InRange(piece.looks, value)) {
    ml::Log::Error("There is no {} item {} to choose", saved.name, value);
    return;
  }
  if (persistence::PlayerSettings::SoundOn() && chooseAudio) {
    chooseAudio->clip = chooseClip;
    chooseAudio->Play();
  }
  // The look changes before the record is consulted, so at start it shows even when the choice is
  // already recorded.
  if (piece.shown) piece.shown->sprite = piece.looks[static_cast<size_t>(value)];
  const auto& save = SaveSystem::instance;
  if (!save) return;
  // A choice that is already the record's (the room shown at start) is no change to save.
  if ((*save).*saved.chosen == value) return;
  (*save).*saved.chosen = value;
  if (showingChosen_) {
    // Start is still going through the pieces, so saving is left to its end.
    putRight_ = true;
    return;
  }
  save->SaveGame();
}

void HomeDecor::Buy(Piece p, int k) {
  PieceParts& piece = parts(p);
  const SavedPiece& saved = kSaved[IndexOf(p)];
  if (!InRange(piece.buyButtons, k - 1)) {
    ml::Log::Error("There is no {} item {} to buy", saved.name, k);
    return;
  }
  if (!economy::Wallet::CanSpend(rules::kDecorItemPrice)) {
    if (PopUpNoMoney) PopUpNoMoney->SetActive(true);
    return;
  }
  // The item and the coins change in one save: the wallet's.
  const auto& save = SaveSystem::instance;
  auto& owned = (*save).*saved.owned;
  // The search keeps a repeated purchase from listing an item twice.
  if (std::find(owned.begin(), owned.end(), k) == owned.end()) owned.push_back(k);
  (*save).*saved.chosen = k;
  // Called after the list and the choice are set, so that its save carries them too.
  economy::Wallet::Spend(rules::kDecorItemPrice);
  if (auto& b = piece.buyButtons[static_cast<size_t>(k - 1)]) engine().Destroy(&b->gameObject());
  // The record already names k, so the Choose this leads to shows the look and returns without a
  // second save.
  if (InRange(piece.toggles, k))
    if (auto& t = piece.toggles[static_cast<size_t>(k)]) t->SetIsOn(true);
}

void HomeDecor::OpenHomeDecorPanel() {
  // The panel moves with a slide time of 0; the list follows after kListDelay.
  if (homeDecorPanel) ml::Tween::AnchorPos(*homeDecorPanel, kPanelOpen, 0.0f);
  StartRoutine(OpenHomeDecor2nd());
}

ml::Routine HomeDecor::OpenHomeDecor2nd() {
  co_await ml::Wait{kListDelay};
  if (homeDecorList) ml::Tween::AnchorPos(*homeDecorList, kListOpen, kListSlide);
}

void HomeDecor::CloseHomeDecorPanel() {
  if (homeDecorPanel) ml::Tween::AnchorPos(*homeDecorPanel, kShopPanelClosed, 0.0f);
  if (homeDecorList) ml::Tween::AnchorPos(*homeDecorList, kShopListClosed, kListSlide);
}

void HomeDecor::OpenSkinPanel() {
  if (skinPanel) ml::Tween::AnchorPos(*skinPanel, kPanelOpen, 0.0f);
  StartRoutine(OpenSkin2nd());
}

ml::Routine HomeDecor::OpenSkin2nd() {
  co_await ml::Wait{kListDelay};
  if (skinList) ml::Tween::AnchorPos(*skinList, kListOpen, kListSlide);
}

void HomeDecor::CloseSkinPanel() {
  if (skinPanel) ml::Tween::AnchorPos(*skinPanel, kSkinPanelClosed, 0.0f);
  if (skinList) ml::Tween::AnchorPos(*skinList, kSkinListClosed, kListSlide);
}

}  // namespace decor
