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

struct SavedPiece {
  std::vector<int> SaveSystem::*owned;
  int SaveSystem::*chosen;
  const char* name;
};

constexpr SavedPiece kSaved[] = {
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

ml::Ref<HomeDecor> HomeDecor::instance;

void HomeDecor::Awake() {
  if (!instance) instance = this;
}

void HomeDecor::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

HomeDecor::PieceParts HomeDecor::Parts(Piece p) {
  switch (p) {
    case Wall:
      return {&wallObj, &wallList, &wallBtnList, &wallToggleList, &wallChoosed};
    case Floor:
      return {&floorObj, &floorList, &floorBtnList, &floorToggleList, &floorChoosed};
    case Window:
      return {&windowObj, &windowList, &windowBtnList, &windowToggleList, &windowChoosed};
    case Sofa:
      return {&sofaObj, &sofaList, &sofarBtnList, &sofarToggleList, &sofarChoosed};
    case Carpet:
      break;
  }
  return {&carpetObj, &carpetList, &carpetBtnList, &carpetToggleList, &carpetChoosed};
}

void HomeDecor::Start() {
  StartRoutine(TurnOnAudio());
  const auto& save = SaveSystem::instance;
  if (!save) {
    ml::Log::Error("The decor room found no save record: it shows the first item of every piece");
  } else {
    wallChoosed = save->myWallChoosed;
    floorChoosed = save->myFloorChoosed;
    windowChoosed = save->myWindowChoosed;
    sofarChoosed = save->mySofarChoosed;
    carpetChoosed = save->myCarpetChoosed;
  }
  for (Piece p : {Wall, Floor, Sofa, Window, Carpet}) RemoveOwnedButtons(p);
  // Showing the chosen items changes nothing, unless a chosen item had to be put right: then
  // one save for all of them.
  showingChosen_ = true;
  for (Piece p : {Wall, Floor, Window, Sofa, Carpet}) SwitchOnChosen(p);
  showingChosen_ = false;
  if (putRight_ && save) save->SaveGame();
  putRight_ = false;
}

void HomeDecor::RemoveOwnedButtons(Piece p) {
  const auto& save = SaveSystem::instance;
  if (!save) return;
  auto& buttons = *Parts(p).buttons;
  for (int k : (*save).*kSaved[p].owned) {
    // Item k is bought with button k - 1; an entry naming no such button is skipped (k < 1
    // first, so that -2147483648 in an edited save cannot overflow).
    if (k < 1 || !InRange(buttons, k - 1)) {
      ml::Log::Error(
          "MyGameSaveData.dat: the {} list names item {}, which the shop does not have: skipped",
          kSaved[p].name, k);
      continue;
    }
    if (auto& b = buttons[static_cast<size_t>(k - 1)]) engine().Destroy(&b->gameObject());
  }
}

void HomeDecor::SwitchOnChosen(Piece p) {
  PieceParts parts = Parts(p);
  int chosen = *parts.choosed;
  if (!InRange(*parts.toggles, chosen) || !InRange(*parts.looks, chosen)) {
    ml::Log::Error(
        "MyGameSaveData.dat: the chosen {} {} is not an item of the shop: the room shows item 0",
        kSaved[p].name, chosen);
    chosen = 0;
    *parts.choosed = 0;
  }
  if (!InRange(*parts.toggles, chosen)) return;
  if (auto& t = (*parts.toggles)[static_cast<size_t>(chosen)]) t->SetIsOn(true);
}

ml::Routine HomeDecor::TurnOnAudio() {
  co_await ml::Wait{kChooseVolumeDelay};
  if (chooseAudio) chooseAudio->volume = 1.0f;
}

void HomeDecor::Update() {
  const auto& save = SaveSystem::instance;
  const ml::Color c = save && rules::EnoughToSpend(save->intToSave, rules::kDecorItemPrice)
                          ? kPriceAffordable
                          : kPriceTooDear;
  for (auto& label : priceList)
    if (label) label->color = c;
}

void HomeDecor::Change(Piece p, int value) {
  PieceParts parts = Parts(p);
  if (!InRange(*parts.looks, value)) {
    ml::Log::Error("There is no {} item {} to choose", kSaved[p].name, value);
    return;
  }
  if (persistence::PlayerSettings::isSound() && chooseAudio) {
    chooseAudio->clip = chooseClip;
    chooseAudio->Play();
  }
  if (*parts.obj) (*parts.obj)->sprite = (*parts.looks)[static_cast<size_t>(value)];
  const auto& save = SaveSystem::instance;
  if (!save) return;
  // A choice that is already the record's (the room shown at start) is no change to save.
  if ((*save).*kSaved[p].chosen == value) return;
  (*save).*kSaved[p].chosen = value;
  if (showingChosen_) {
    putRight_ = true;
    return;
  }
  save->SaveGame();
}

void HomeDecor::Buy(Piece p, int k) {
  PieceParts parts = Parts(p);
  if (!InRange(*parts.buttons, k - 1)) {
    ml::Log::Error("There is no {} item {} to buy", kSaved[p].name, k);
    return;
  }
  if (!economy::Wallet::CanSpend(rules::kDecorItemPrice)) {
    if (PopUpNoMoney) PopUpNoMoney->SetActive(true);
    return;
  }
  // The item and the coins change in one save: the wallet's.
  const auto& save = SaveSystem::instance;
  auto& owned = (*save).*kSaved[p].owned;
  if (std::find(owned.begin(), owned.end(), k) == owned.end()) owned.push_back(k);
  (*save).*kSaved[p].chosen = k;
  economy::Wallet::Spend(rules::kDecorItemPrice);
  if (auto& b = (*parts.buttons)[static_cast<size_t>(k - 1)]) engine().Destroy(&b->gameObject());
  if (InRange(*parts.toggles, k))
    if (auto& t = (*parts.toggles)[static_cast<size_t>(k)]) t->SetIsOn(true);
}

void HomeDecor::ChangeWall(int v) {
  Change(Wall, v);
}
void HomeDecor::ChangeFloor(int v) {
  Change(Floor, v);
}
void HomeDecor::ChangeWindow(int v) {
  Change(Window, v);
}
void HomeDecor::ChangeSofa(int v) {
  Change(Sofa, v);
}
void HomeDecor::ChangeCarpet(int v) {
  Change(Carpet, v);
}
void HomeDecor::WallBuyButton(int k) {
  Buy(Wall, k);
}
void HomeDecor::FloorBuyButton(int k) {
  Buy(Floor, k);
}
void HomeDecor::WindowBuyButton(int k) {
  Buy(Window, k);
}
void HomeDecor::SofarBuyButton(int k) {
  Buy(Sofa, k);
}
void HomeDecor::CarpetBuyButton(int k) {
  Buy(Carpet, k);
}

void HomeDecor::OpenHomeDecorPanel() {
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
