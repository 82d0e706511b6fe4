/*
 * Paints the level picker's buttons from the saved list of playable levels and moves its panel in
 * and out of view. Start makes two passes over the save: ShowLevel unlocks each listed button,
 * then the last entry picks the one to highlight. Both passes look buttons up through ButtonAt,
 * whose nullptr means skip.
 */
#include "screens/picker/ControlSlider.h"

#include <algorithm>

#include "economy/UIController.h"
#include "persistence/SaveSystem.h"
#include "platform/GameObject.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"

namespace levels {
namespace {

void SetSprite(ml::Selectable& button, const ml::Sprite& sprite) {
  ml::Image* image = button.gameObject().GetComponent<ml::Image>();
  if (image) image->sprite = sprite;
}

}  // namespace

void ControlSlider::Start() {
  if (sliderLevel) sliderLevel->anchoredPosition = kSliderLevelStart;
  ShowLevel();
  const auto& save = persistence::SaveSystem::instance;
  if (save && !save->playableLevelList.empty())
    // -1, no button, for an entry that names no level (down to -2147483648 in an edited save).
    highestLevelComplete = std::max(save->playableLevelList.back(), 0) - 1;
  // Has to follow ShowLevel, which gives this same button playableImage[0]. Without a save or
  // entries, highestLevelComplete keeps its default 0, so the first button is highlighted.
  if (ml::Selectable* newest = ButtonAt(highestLevelComplete)) SetSprite(*newest, playableImage[1]);
}

void ControlSlider::Update() {
  if (hud) hud->UpdateCoinText(coinText.get());
}

ml::Selectable* ControlSlider::ButtonAt(int index) const {
  // Entries below 1 (an edited save) name no button, like entries beyond the last one.
  if (index < 0 || index >= static_cast<int>(listLevelButton.size())) return nullptr;
  return listLevelButton[static_cast<size_t>(index)].get();
}

void ControlSlider::ShowLevel() {
  const auto& save = persistence::SaveSystem::instance;
  if (!save) return;
  const std::vector<int>& list = save->playableLevelList;
  const int count = static_cast<int>(list.size());
  for (int v : list) {
    if (v < 1) continue;  // no level, and v - 1 could overflow
    ml::Selectable* button = ButtonAt(v - 1);
    if (!button) continue;
    button->interactable = true;
    SetSprite(*button, playableImage[0]);
    // For the list 1, 2, 3 the count is 3: buttons 0 and 1 lose the marker, button 2 keeps it.
    if (v == count) continue;
    if (ml::GameObject* marker = button->gameObject().Find(kNewestMarkerName))
      marker->SetActive(false);
  }
}

void ControlSlider::LevelPickerOn() {
  if (levelPicker) ml::Tween::AnchorPos(*levelPicker, kPickerShown, 0.0f);
}

void ControlSlider::LevelPickerOff() {
  // Hiding only moves the panel aside; its object is not deactivated here.
  if (levelPicker) ml::Tween::AnchorPos(*levelPicker, kPickerHidden, 0.0f);
}

}  // namespace levels
